// `twotone cascade`: the receiver-chain cascade on the command line, one
// row per stage with the stage's own figures and the chain's up to it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace twotone {

/// Runs `twotone cascade` with the arguments after the word "cascade";
/// returns the exit status.
int run_cascade_command(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err);

}  // namespace twotone
