// The carmix dialogue: show the windows and carriers, ask for new values,
// search, write the report to CARMIX.OUT and then to the console, and offer
// another cycle. Values entered in one cycle are the defaults of the next.
#pragma once

namespace carmix {

/// The whole program, run under console::run_program.
void run_dialogue();

}  // namespace carmix
