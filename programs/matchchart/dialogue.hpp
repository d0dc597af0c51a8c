// matchchart started without arguments: the whole dialogue, full screen in a
// terminal, or headless frames when the input or the output is not a
// terminal (scripted runs).
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/load_answers.hpp"

namespace matchchart {

/// Runs the program to its end and returns the exit status (or ends the
/// process by the signal that interrupted it, once the terminal is restored).
int run_dialogue();
/// How a run starts when the command line types answers for the user.
struct DialogueStart {
  std::vector<TypedAnswer> answers;  ///< in the order the questions come
  /// The Touchstone file the load entry's answers come from ("" for none),
  /// and its points, for the design record.
  std::string load_file;
  std::vector<LoadPoint> load;
};

/// The same with questions answered for the user, as if typed (the command
/// line's --load and --design).
int run_dialogue(const DialogueStart& start);

}  // namespace matchchart
