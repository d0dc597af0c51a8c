// The matchchart dialogue: the hardware menu, the load entry and the
// section-by-section design, on the terminal or headless.
#pragma once

namespace matchchart {

/// Runs the whole program and returns its exit status; a run ended by a
/// signal raises that signal again instead of returning.
int run_dialogue();

}  // namespace matchchart
