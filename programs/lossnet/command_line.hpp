// lossnet's command line: the minimum loss between two impedances and,
// with --loss, the pi pad for each loss asked for.
#pragma once

namespace lossnet {

/// Runs the command line (argv as main gets it); returns the exit status.
int run_command_line(int argc, char** argv);

}  // namespace lossnet
