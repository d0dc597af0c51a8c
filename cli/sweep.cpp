// Ranges are stepped in double from the typed start, so that a long range
// does not drift; each value is then rounded once to float.
#include "cli/sweep.hpp"

#include <cmath>

namespace cli {

namespace {

// Cuts option texts into values and counts or picks their combinations. parse_sweep splits at
// commas; a part with a colon goes to expand_range, which splits again and appends its steps, and
// other parts go straight to parse_value. The first error ends the work and empties the list.
// Splitting keeps empty parts, so "1,,2" yields three and the middle one is left for parse_value
// to judge. Callers check combination_count before asking combination for an index.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

/// Appends the values of one range; returns the error, or "" when good.
std::string expand_range(std::string_view text, const Quantity& quantity,
                         std::vector<Value>& values) {
  std::vector<std::string_view> parts = split(text, ':');
  if (parts.size() != 3) {
    return "range " + quoted(text) + " needs three parts, start:stop:step";
  }
  Value ends[3];
  for (int i = 0; i < 3; ++i) {
    ParsedValue parsed = parse_value(parts[i], quantity);
    if (!parsed.value) return parsed.error;
    ends[i] = *parsed.value;
  }
  const Value& start = ends[0];
  const Value& stop = ends[1];
  const Value& step = ends[2];
  // Refused before the division below.
  if (step.precise == 0) return "range " + quoted(text) + " has a step of 0";
  // Positive when the step leads towards the stop, whatever its sign: 20:6:-7 gives 2.
  double steps = (stop.precise - start.precise) / step.precise;
  constexpr double kRounding = 1e-9;
  if (steps < -kRounding) {
    return "range " + quoted(text) + " steps away from its stop; give the step the other sign";
  }
  // 0.1:0.3:0.1 comes out just below 2 in binary, and the slack lifts it over before the floor.
  // The slack grows with the number of steps, as the rounding error does. 6:21:2 gives 7.5 and so
  // 7 steps, ending at 20.
  double whole = std::floor(steps + kRounding * std::fmax(1.0, steps));
  // The start counts as a value too, and earlier parts of the list have used some of the room.
  // Testing in double, before the cast and the loop, refuses 0:1e9:1 without building anything.
  if (whole + 1 > static_cast<double>(kMaxCases) - static_cast<double>(values.size())) {
    return "range " + quoted(text) + " gives more than " + std::to_string(kMaxCases) + " values";
  }
  auto count = static_cast<std::size_t>(whole);
  // Pushed apart from the loop, so that 5:5:1 with its 0 steps still gives one value.
  values.push_back(start);
  for (std::size_t i = 1; i <= count; ++i) {
    double precise = start.precise + static_cast<double>(i) * step.precise;
    // A last step that lands on the stop takes the parsed stop itself, free of the error of the
    // multiplication.
    if (i == count && std::fabs(precise - stop.precise) <= kRounding * std::fabs(step.precise)) {
      values.push_back(stop);
      continue;
    }
    Value value;
    value.precise = precise;
    value.single = static_cast<float>(precise);
    // Rounds the double first, so that both forms hold the same whole number.
    if (quantity.integer) value.single = static_cast<float>(value.precise = std::round(precise));
    values.push_back(value);
  }
  return "";
}

}  // namespace

ParsedSweep parse_sweep(std::string_view text, const Quantity& quantity) {
  ParsedSweep sweep;
  for (std::string_view part : split(text, ',')) {
    if (part.find(':') != std::string_view::npos) {
      sweep.error = expand_range(part, quantity, sweep.values);
      if (!sweep.error.empty()) break;
      continue;
    }
    ParsedValue parsed = parse_value(part, quantity);
    if (!parsed.value) {
      sweep.error = parsed.error;
      break;
    }
    // Tested before the push, so a list may hold exactly kMaxCases values.
    if (sweep.values.size() >= kMaxCases) {
      sweep.error = "gives more than " + std::to_string(kMaxCases) + " values";
      break;
    }
    sweep.values.push_back(*parsed.value);
  }
  // Values parsed before the error must not pass for a result.
  if (!sweep.error.empty()) sweep.values.clear();
  return sweep;
}

std::size_t combination_count(const std::vector<std::size_t>& sizes) {
  // No lists give 1, the one empty combination.
  std::size_t count = 1;
  for (std::size_t size : sizes) {
    if (size == 0) return 0;
    // Dividing avoids a product that could overflow: for 1000 and 1000, 1000 exceeds 100000 / 1000
    // = 100, so the answer is 0.
    if (count > kMaxCases / size) return 0;
    count *= size;
  }
  return count;
}

std::vector<std::size_t> combination(const std::vector<std::size_t>& sizes, std::size_t index) {
  std::vector<std::size_t> indices(sizes.size());
  // Reads the index as digits with the sizes as bases, last list first. With sizes 2 and 3, index
  // 4 gives 4 % 3 = 1, then 4 / 3 = 1 and 1 % 2 = 1, so {1, 1}. The sizes must not be 0, or the
  // remainder is undefined.
  for (std::size_t i = sizes.size(); i-- > 0;) {
    indices[i] = index % sizes[i];
    index /= sizes[i];
  }
  return indices;
}

}  // namespace cli
