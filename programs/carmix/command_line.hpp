// carmix's command line: the intermodulation products of one to seven
// carriers inside a frequency window up to an upper order, found and sorted
// by the dialogue's own search, as a table, CSV or JSON; or, with --hits,
// only how many there are and the lowest order among them.
#pragma once

namespace carmix {

/// Runs the command line (argv as main gets it); returns the exit status.
int run_command_line(int argc, char** argv);

}  // namespace carmix
