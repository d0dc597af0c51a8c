// The numbers of a Touchstone text's data lines, for the tests that check
// written files against hand cascades: comment and option lines are left
// out, each data line is one row.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace matchchart::test_support {

inline std::vector<std::vector<double>> data_rows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '!' || line[0] == '#') continue;
    std::istringstream numbers(line);
    std::vector<double> row;
    for (double v; numbers >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace matchchart::test_support
