// Ranges are stepped on the decimal digits typed: the ith value is the
// decimal start + i*step, rounded once to float and once to double, so a
// range gives the values a person would write (0.1:2:0.1 gives 1.5, not
// 1.5000000000000002). Ends too long for exact integers, or in a unit that
// is no power of ten (mil, in), are stepped in double from the start.
#include "cli/sweep.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "number_text/number_text.hpp"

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

__extension__ typedef __int128 Wide;

/// A decimal as an integer and a power of ten: value = digits * 10^exponent.
struct Decimal {
  Wide digits = 0;
  long long exponent = 0;
};

/// The most decimal digits held exactly, with room for a step multiplied
/// by the largest count of values.
constexpr int kMaxDigits = 30;

std::optional<Decimal> decimal_of(const std::string& text) {
  Decimal d;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  int digits = 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (d.digits == 0 && text[i] == '0') {
      if (point) --d.exponent;
      continue;
    }
    if (++digits > kMaxDigits) return std::nullopt;
    d.digits = d.digits * 10 + (text[i] - '0');
    if (point) --d.exponent;
  }
  if (i < text.size()) {
    long long typed = std::stoll(text.substr(i + 1));
    d.exponent += typed;
  }
  if (negative) d.digits = -d.digits;
  return d;
}

std::string wide_text(Wide value) {
  bool negative = value < 0;
  if (negative) value = -value;
  std::string text;
  do {
    text += static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  if (negative) text += '-';
  std::reverse(text.begin(), text.end());
  return text;
}

/// The digits at a smaller exponent, or none when they would not fit.
std::optional<Wide> scaled(const Decimal& d, long long exponent) {
  Wide digits = d.digits;
  for (long long e = d.exponent; e > exponent; --e) {
    constexpr Wide kLimit = Wide(1000000000000000000) * Wide(1000000000000000);  // 1e33
    if (digits > kLimit || digits < -kLimit) return std::nullopt;
    digits *= 10;
  }
  return digits;
}

/// The range's values from its decimal ends; false when the ends cannot
/// be held exactly (the caller steps in double then).
bool decimal_range(std::string_view text, const ParsedValue ends[3],
                   std::vector<Value>& values, std::string& error) {
  std::optional<Decimal> d[3];
  for (int i = 0; i < 3; ++i) {
    if (ends[i].decimal.empty()) return false;
    d[i] = decimal_of(ends[i].decimal);
    if (!d[i]) return false;
  }
  const long long exponent = std::min({d[0]->exponent, d[1]->exponent, d[2]->exponent});
  if (exponent < -400 || std::max({d[0]->exponent, d[1]->exponent, d[2]->exponent}) - exponent > 40) return false;
  std::optional<Wide> start = scaled(*d[0], exponent), stop = scaled(*d[1], exponent),
                      step = scaled(*d[2], exponent);
  if (!start || !stop || !step) return false;
  if (*step == 0) {
    error = "range " + quoted(text) + " has a step of 0";
    return true;
  }
  const Wide span = *stop - *start;
  if ((span < 0) != (*step < 0) && span != 0) {
    error = "range " + quoted(text) + " steps away from its stop; give the step the other sign";
    return true;
  }
  const Wide count = span / *step;  // both of one sign: the whole steps
  if (count + 1 > static_cast<Wide>(kMaxCases - values.size())) {
    error = "range " + quoted(text) + " gives more than " + std::to_string(kMaxCases) + " values";
    return true;
  }
  const bool with_unit = ends[0].value->with_unit || ends[1].value->with_unit || ends[2].value->with_unit;
  const std::string power = "e" + std::to_string(exponent);
  for (Wide i = 0; i <= count; ++i) {
    const std::string decimal = wide_text(*start + i * *step) + power;
    Value value;
    number_text::parse(decimal.data(), decimal.data() + decimal.size(), value.single);
    number_text::parse(decimal.data(), decimal.data() + decimal.size(), value.precise);
    if (!std::isfinite(value.precise) || !std::isfinite(value.single)) {
      error = "range " + quoted(text) + " goes beyond the range of a 32-bit real";
      return true;
    }
    value.with_unit = with_unit;
    values.push_back(value);
  }
  return true;
}

/// Appends the values of one range; returns the error, or "" when good.
std::string expand_range(std::string_view text, const Quantity& quantity,
                         std::vector<Value>& values) {
  std::vector<std::string_view> parts = split(text, ':');
  if (parts.size() != 3) {
    return "range " + quoted(text) + " needs three parts, start:stop:step";
  }
  ParsedValue parsed[3];
  for (int i = 0; i < 3; ++i) {
    parsed[i] = parse_value(parts[i], quantity);
    if (!parsed[i].value) return parsed[i].error;
  }
  std::string error;
  if (decimal_range(text, parsed, values, error)) return error;
  const Value& start = *parsed[0].value;
  const Value& stop = *parsed[1].value;
  const Value& step = *parsed[2].value;
  if (step.precise == 0) return "range " + quoted(text) + " has a step of 0";
  double steps = (stop.precise - start.precise) / step.precise;
  constexpr double kRounding = 1e-9;
  if (steps < -kRounding) {
    return "range " + quoted(text) + " steps away from its stop; give the step the other sign";
  }
  double whole = std::floor(steps + kRounding * std::fmax(1.0, steps));
  if (whole + 1 > static_cast<double>(kMaxCases) - static_cast<double>(values.size())) {
    return "range " + quoted(text) + " gives more than " + std::to_string(kMaxCases) + " values";
  }
  auto count = static_cast<std::size_t>(whole);
  values.push_back(start);
  for (std::size_t i = 1; i <= count; ++i) {
    double precise = start.precise + static_cast<double>(i) * step.precise;
    if (i == count && std::fabs(precise - stop.precise) <= kRounding * std::fabs(step.precise)) {
      values.push_back(stop);
      continue;
    }
    Value value;
    value.precise = precise;
    value.single = static_cast<float>(precise);
    value.with_unit = start.with_unit || stop.with_unit || step.with_unit;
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
