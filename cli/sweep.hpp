// Sweeps: an option given as a list "1,2,5", a range "start:stop:step" or
// a list of both ("1,2,5:10:1") stands for each of its values in turn, and
// several swept options stand for every combination of their values.
// A range ends at its stop when a whole number of steps reaches it within
// rounding (0.1:0.3:0.1 gives three values, the last being 0.3 as typed).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/quantity.hpp"

namespace cli {

/// The most values one option or one combination of options may give;
/// beyond it a command line is refused rather than left to run for hours.
inline constexpr std::size_t kMaxCases = 100000;

struct ParsedSweep {
  std::vector<Value> values;
  std::string error;  ///< empty when the values are good
};

/// The values of one option's text, in the order written.
ParsedSweep parse_sweep(std::string_view text, const Quantity& quantity);

/// The number of combinations of lists of these sizes, or 0 when it would
/// exceed kMaxCases.
std::size_t combination_count(const std::vector<std::size_t>& sizes);

/// The `index`th combination: one index per list, the first list varying
/// slowest (as nested loops written in the lists' order).
std::vector<std::size_t> combination(const std::vector<std::size_t>& sizes, std::size_t index);

}  // namespace cli
