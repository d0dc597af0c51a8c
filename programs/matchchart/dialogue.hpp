// matchchart started without arguments: the whole dialogue, full screen in a
// terminal, or headless frames when the input or the output is not a
// terminal (scripted runs).
#pragma once

namespace matchchart {

/// Runs the program to its end and returns the exit status (or ends the
/// process by the signal that interrupted it, once the terminal is restored).
int run_dialogue();

}  // namespace matchchart
