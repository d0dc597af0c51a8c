// Sections and values as people read them: "L = 0.00365873 uH = 3.65873 nH"
// in the table, "series-L 3.66 nH" in the chart's legend; six significant
// digits, SI prefixes chosen so that 1 to 1000 stands before the unit.
#pragma once

#include <string>

#include "programs/matchchart/fit/network.hpp"

namespace matchchart {

/// "%.6g": 50, 3.65873, 1.5e-05.
std::string general(double value);
/// "3.65873 nH", "7.31747 pF", "4.7 kohms": `value` in `unit` with its prefix.
std::string si_text(double value, const char* unit);
/// A section's values for the table: "L = 0.00365873 uH = 3.65873 nH".
std::string section_text(const NetworkSection& section);
/// The legend's short form: "series-L 3.66 nH".
std::string section_label(const NetworkSection& section);

}  // namespace matchchart
