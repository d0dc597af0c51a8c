// twotone's command line: the intercept point, the compression estimate and
// the input level of one two-tone measurement, and the two what-ifs when
// their required figures are given; `twotone cascade` the receiver chain.
#pragma once

namespace twotone {

/// Runs the command line (argv as main gets it); returns the exit status.
int run_command_line(int argc, char** argv);

}  // namespace twotone
