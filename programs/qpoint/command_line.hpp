// qpoint's command line: the operating point of the RF stage with active
// bias, for every combination of the values given.
#pragma once

namespace qpoint {

/// Runs the command line (argv as main gets it); returns the exit status.
int run_command_line(int argc, char** argv);

}  // namespace qpoint
