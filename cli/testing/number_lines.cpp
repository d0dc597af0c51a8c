// A line counts only when the whole of it reads as numbers: a heading or a
// prompt that begins with a figure stops the reading before its end.
#include "cli/testing/number_lines.hpp"

#include <sstream>

namespace cli::testing {

std::vector<std::vector<double>> number_lines(const std::string& text, std::size_t count) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<double> numbers;
    for (double number; fields >> number;) numbers.push_back(number);
    if (numbers.size() == count && fields.eof()) rows.push_back(numbers);
  }
  return rows;
}

}  // namespace cli::testing
