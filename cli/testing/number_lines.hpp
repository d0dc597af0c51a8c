// The rows of numbers a dialogue prints, read back from its output so that a
// test can hold them against the command line's figures for the same inputs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cli::testing {

/// The numbers of every line of `text` that holds exactly `count` numbers
/// and nothing else, in order; prompts, headings and other lines are passed over.
std::vector<std::vector<double>> number_lines(const std::string& text, std::size_t count);

}  // namespace cli::testing
