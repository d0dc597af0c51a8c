// {fmt} finds the shortest digits (Dragonbox) and the exactly rounded ones
// for a given precision; the layout of the shortest form is chosen here, by
// length, so that it does not depend on {fmt}'s own choice of when to
// switch to an exponent. fast_float reads numbers; it returns an infinity or
// a zero where the value is out of range, which is reported here as a range
// error instead, so that no caller ever sees a number it did not type.
#define FMT_HEADER_ONLY
#include "number_text/number_text.hpp"

#include <cmath>
#include <cstdlib>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace number_text {
namespace {

/// The digits of a number without leading or trailing zeros and the place
/// of the decimal point: value = 0.<digits> x 10^point.
struct Digits {
  std::string digits;
  int point = 0;
};

/// Reads {fmt}'s shortest text, fixed ("0.0001", "1000") or exponent
/// ("1.5e+300"), of a finite non-negative value.
Digits digits_of(const std::string& text) {
  Digits d;
  std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  std::size_t dot = mantissa.find('.');
  int whole = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot);
  for (char c : mantissa)
    if (c != '.') d.digits += c;
  // Leading zeros move the point; trailing zeros are not digits.
  std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 1};
  d.digits.erase(0, first);
  whole -= static_cast<int>(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.point = whole + exponent;
  return d;
}

/// `magnitude` is the finite value whose shortest digits are `d`; a whole
/// number too long for its shortest digits is written with its exact ones
/// (2^40 is "1099511627776", not "1099511600000").
std::string layout(const Digits& d, double magnitude, bool negative) {
  const int n = static_cast<int>(d.digits.size());
  const int exponent = d.point - 1;
  const int exponent_digits = std::abs(exponent) >= 100 ? 3 : 2;
  const int scientific_length = n + (n > 1 ? 1 : 0) + 2 + exponent_digits;
  const int fixed_length = d.point <= 0 ? 2 - d.point + n : d.point < n ? n + 1 : d.point;
  std::string out = negative ? "-" : "";
  if (fixed_length <= scientific_length) {
    if (d.point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-d.point), '0');
      out += d.digits;
    } else if (d.point < n) {
      out += d.digits.substr(0, static_cast<std::size_t>(d.point));
      out += '.';
      out += d.digits.substr(static_cast<std::size_t>(d.point));
    } else {
      out += fmt::format("{:.0f}", magnitude);
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  out += exponent < 0 ? "e-" : "e+";
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < 2) out += '0';
  out += e;
  return out;
}

template <typename T>
std::string shortest_text(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const bool negative = std::signbit(value);
  const T magnitude = std::fabs(value);
  return layout(digits_of(fmt::format("{}", magnitude)), static_cast<double>(magnitude), negative);
}

/// True when [first, end) holds a digit other than zero before any exponent.
bool nonzero_mantissa(const char* first, const char* end) {
  for (const char* p = first; p < end && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '1' && *p <= '9') return true;
  return false;
}

template <typename T>
ParseResult parse_number(const char* first, const char* last, T& value) {
  T parsed{};
  auto [end, error] = fast_float::from_chars(first, last, parsed);
  if (error != std::errc()) return {end, error};
  const char* p = first < last && *first == '-' ? first + 1 : first;
  const bool word = p < last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
  if (!word && (std::isinf(parsed) || (parsed == 0 && nonzero_mantissa(p, end))))
    return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

std::string special(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string shortest(float value) { return shortest_text(value); }
std::string shortest(double value) { return shortest_text(value); }

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return special(value);
  return fmt::format("{:.{}f}", value, decimals < 0 ? 0 : decimals);
}

std::string scientific(double value, int decimals) {
  if (!std::isfinite(value)) return special(value);
  return fmt::format("{:.{}e}", value, decimals < 0 ? 0 : decimals);
}

ParseResult parse(const char* first, const char* last, float& value) {
  return parse_number(first, last, value);
}

ParseResult parse(const char* first, const char* last, double& value) {
  return parse_number(first, last, value);
}

}  // namespace number_text
