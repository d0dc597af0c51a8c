// matchchart started without arguments: the whole dialogue, full screen in a
// terminal, or headless frames when the input or the output is not a
// terminal (scripted runs).
#pragma once

#include <vector>

#include "programs/matchchart/load_answers.hpp"

namespace matchchart {

/// Runs the program to its end and returns the exit status (or ends the
/// process by the signal that interrupted it, once the terminal is restored).
int run_dialogue();
/// The same with questions of the load entry answered for the user, as if
/// typed (the command line's --load).
int run_dialogue(const std::vector<TypedAnswer>& answers);

}  // namespace matchchart
