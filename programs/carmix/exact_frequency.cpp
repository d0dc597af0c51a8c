// The digits are gathered as one integer with a decimal exponent, leading
// and trailing zeros set aside, so that the value is never rounded: it is
// either a whole number of millihertz or refused.
#include "programs/carmix/exact_frequency.hpp"

#include <algorithm>

namespace carmix {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t decimal_number_length(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  while (i < text.size() && (is_digit(text[i]) || (text[i] == '.' && !point))) {
    point = point || text[i] == '.';
    digits = digits || is_digit(text[i]);
    ++i;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

ExactReading read_exact_megahertz(std::string_view number, int shift) {
  ExactReading reading;
  const std::size_t length = decimal_number_length(number);
  if (length == 0 || length != number.size()) {
    reading.error = "is not a number: '" + std::string(number) + "'";
    return reading;
  }
  std::size_t i = 0;
  bool negative = false;
  if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
  // The significant digits, and the power of ten of the last one.
  std::string digits;
  int fraction_digits = 0;
  bool in_fraction = false;
  for (; i < number.size() && (is_digit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      in_fraction = true;
      continue;
    }
    if (in_fraction) ++fraction_digits;
    if (!digits.empty() || number[i] != '0') digits += number[i];
  }
  long exponent = 0;
  if (i < number.size()) {
    // An exponent beyond a few thousand is refused below as too many digits
    // or too large, so clamping it keeps its meaning.
    const std::string_view text = number.substr(i + 1);
    bool exponent_negative = false;
    std::size_t j = 0;
    if (text[j] == '+' || text[j] == '-') exponent_negative = text[j++] == '-';
    for (; j < text.size(); ++j) exponent = std::min(exponent * 10 + (text[j] - '0'), 100000L);
    if (exponent_negative) exponent = -exponent;
  }
  // The value is digits × 10^power MHz; typed decimals as the text shows them.
  long power = exponent - fraction_digits + shift;
  const long typed_decimals = std::max(0L, static_cast<long>(fraction_digits) - exponent - shift);
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  ExactFrequency exact;
  exact.decimals = static_cast<int>(std::min<long>(typed_decimals, kMegahertzDecimals));
  if (digits.empty()) {
    reading.frequency = exact;
    return reading;
  }
  // In millihertz: digits × 10^(power + 9).
  const long scale = power + kMegahertzDecimals;
  if (scale < 0) {
    reading.error = "'" + std::string(number) + "' has more digits than a millihertz (9 decimals of a MHz) holds";
    return reading;
  }
  const std::string too_large = "'" + std::string(number) + "' is beyond the largest frequency, 10^9 MHz";
  if (static_cast<long>(digits.size()) + scale > 19) {
    reading.error = too_large;
    return reading;
  }
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  for (long k = 0; k < scale; ++k) {
    if (value > kLargestMillihertz / 10) {
      reading.error = too_large;
      return reading;
    }
    value *= 10;
  }
  if (value > kLargestMillihertz) {
    reading.error = too_large;
    return reading;
  }
  exact.millihertz = negative ? -value : value;
  reading.frequency = exact;
  return reading;
}

std::string megahertz_text(std::int64_t millihertz, int decimals) {
  std::string text;
  // The magnitude as unsigned, so that even the most negative value has one.
  std::uint64_t magnitude = millihertz < 0 ? 0 - static_cast<std::uint64_t>(millihertz)
                                           : static_cast<std::uint64_t>(millihertz);
  for (int k = decimals; k < kMegahertzDecimals; ++k) magnitude /= 10;
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  if (millihertz < 0) text += '-';
  text.append(digits, 0, digits.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) {
    text += '.';
    text.append(digits, digits.size() - static_cast<std::size_t>(decimals));
  }
  return text;
}

int decimals_needed(std::int64_t millihertz) {
  int decimals = kMegahertzDecimals;
  while (decimals > 0 && millihertz % 10 == 0) {
    millihertz /= 10;
    --decimals;
  }
  return decimals;
}

}  // namespace carmix
