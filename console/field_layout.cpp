// Fw.d layouts. Real fields round on the exact decimal
// expansion of the binary value (every float and double has a finite one),
// so both roundings see the true digits and round half-up on them: the
// reference layout writes that expansion out; the fast float layout gets
// the same digits from integer arithmetic.
#include "console/field_layout.hpp"

#include "console/fast_fields.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "number_text/number_text.hpp"

namespace console {

namespace {

// Enough significant digits to print every float (at most 112) and every
// double (at most 767) exactly, so the conversion itself never rounds.
constexpr int kExactFloatDigits = 120;
constexpr int kExactDoubleDigits = 770;

/// The decimal digits of a non-negative finite value rounded to `precision`
/// significant digits: value = 0.D1D2...Dp x 10^exponent.
struct Digits {
  std::array<char, 20> d{};  // precision <= 16, one spare for the dropped digit
  int count = 0;             // the precision
  int exponent = 0;
  bool zero = true;
};

/// Increases the first `n` digits by one unit in the last place; a carry out
/// of the first digit makes the string 1000... and raises the exponent.
void round_up(Digits& digits, int n) {
  int i = n - 1;
  while (i >= 0 && digits.d[i] == '9') {
    digits.d[i] = '0';
    --i;
  }
  if (i >= 0) {
    ++digits.d[i];
  } else {
    digits.d[0] = '1';
    for (int k = 1; k < n; ++k) digits.d[k] = '0';
    ++digits.exponent;
  }
}

/// Takes the exact digits of `magnitude` and rounds them half-up to
/// `precision` significant digits.
Digits exact_digits(double magnitude, int precision, int exact_digits_needed) {
  Digits digits;
  digits.count = precision;
  for (int i = 0; i < precision + 1; ++i) digits.d[i] = '0';
  if (magnitude == 0) {
    digits.exponent = 0;
    return digits;
  }
  // Scientific form "D.DDDD...e+XX": the first digit, the point, the rest.
  const std::string text = number_text::scientific(magnitude, exact_digits_needed);
  const char* buffer = text.c_str();
  const char* end = buffer + text.size();
  const char* e_mark = buffer;
  while (e_mark < end && *e_mark != 'e') ++e_mark;
  int taken = 0;
  for (const char* p = buffer; p < e_mark && taken < precision + 1; ++p) {
    if (*p == '.') continue;
    digits.d[taken++] = *p;
  }
  const int exponent10 = std::atoi(e_mark + 1);
  digits.exponent = exponent10 + 1;
  digits.zero = false;
  if (digits.d[precision] >= '5') round_up(digits, precision);
  digits.d[precision] = '0';
  return digits;
}

/// Rounds the digit string a second time, to `n` significant digits.
void round_to(Digits& digits, int n) {
  if (n >= digits.count) return;
  if (n < 0) {
    for (int k = 0; k < digits.count; ++k) digits.d[k] = '0';
    digits.zero = true;
    return;
  }
  bool up = digits.d[n] >= '5';
  for (int k = n; k < digits.count; ++k) digits.d[k] = '0';
  if (up) {
    if (n == 0) {
      digits.d[0] = '1';
      ++digits.exponent;
    } else {
      round_up(digits, n);
    }
  }
  bool any = false;
  for (int k = 0; k < digits.count; ++k) any = any || digits.d[k] != '0';
  digits.zero = !any;
}

void append_asterisks(std::string& out, int w) { out.append(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

void append_real_digits(std::string& out, bool negative, Digits digits, int w, int d) {
  round_to(digits, d + digits.exponent);
  if (digits.zero) digits.exponent = 0;
  // The sign goes when no non-zero digit remains.
  bool sign = negative && !digits.zero;
  int integer_digits = digits.exponent > 0 ? digits.exponent : 0;
  bool lone_zero = integer_digits == 0 && d == 0;
  long long length = (sign ? 1 : 0) + integer_digits + (lone_zero ? 1 : 0) + 1 + static_cast<long long>(d);
  if (length > w) {
    append_asterisks(out, w);
    return;
  }
  auto digit_at = [&](long long index) {
    return index >= 0 && index < digits.count ? digits.d[static_cast<std::size_t>(index)] : '0';
  };
  out.append(static_cast<std::size_t>(w - length), ' ');
  if (sign) out += '-';
  for (int i = 0; i < integer_digits; ++i) out += digit_at(i);
  if (lone_zero) out += '0';
  out += '.';
  for (int i = 1; i <= d; ++i) out += digit_at(static_cast<long long>(digits.exponent) + i - 1);
}

}  // namespace

namespace detail {

void append_real_reference(std::string& out, float x, int w, int d) {
  if (!std::isfinite(x)) return append_asterisks(out, w);
  Digits digits = exact_digits(std::fabs(static_cast<double>(x)), 7, kExactFloatDigits);
  append_real_digits(out, std::signbit(x), digits, w, d);
}

void append_real_reference(std::string& out, double x, int w, int d) {
  if (!std::isfinite(x)) return append_asterisks(out, w);
  Digits digits = exact_digits(std::fabs(x), 16, kExactDoubleDigits);
  append_real_digits(out, std::signbit(x), digits, w, d);
}

void put_real(char* out, float x, int w, int d) {
  if (w <= 0 || fast_real(out, x, w, d)) return;
  std::string field;
  append_real_reference(field, x, w, d);
  std::memcpy(out, field.data(), static_cast<std::size_t>(w));
}

void put_real(char* out, double x, int w, int d) {
  if (w <= 0) return;
  std::string field;
  append_real_reference(field, x, w, d);
  std::memcpy(out, field.data(), static_cast<std::size_t>(w));
}

}  // namespace detail

}  // namespace console
