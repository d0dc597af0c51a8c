// Fw.d, Iw and A/Aw layouts. Real fields round on the exact decimal
// expansion of the binary value (every float and double has a finite one),
// so both roundings see the true digits and round half-up on them: the
// reference layout writes that expansion out; the fast float layout gets
// the same digits from integer arithmetic.
#include "console/field_layout.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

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
  char buffer[kExactDoubleDigits + 32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                              exact_digits_needed);
  const char* end = result.ptr;
  const char* e_mark = buffer;
  while (e_mark < end && *e_mark != 'e') ++e_mark;
  int taken = 0;
  for (const char* p = buffer; p < e_mark && taken < precision + 1; ++p) {
    if (*p == '.') continue;
    digits.d[taken++] = *p;
  }
  // to_chars does not terminate its text: read the exponent within it.
  const char* exponent_text = e_mark + 1;
  if (exponent_text < end && *exponent_text == '+') ++exponent_text;
  int exponent10 = 0;
  std::from_chars(exponent_text, end, exponent10);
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


// The fast layout of a float works in integers. A float is m * 2^q with
// m < 2^24; its seven significant digits rounded half-up are
// N = floor(|x| * 10^(7-e) + 1/2), computed exactly in 128-bit integers, and
// the field's second rounding then works on N alone. Values whose exact
// products would not fit (the far ends of the float range) and fields of
// more than 18 digits are left to the exact-expansion layout above.

__extension__ typedef unsigned __int128 u128;

constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull,
                                          100000000000000000ull,
                                          1000000000000000000ull,
                                          10000000000000000000ull};

u128 power_of_ten(int n) {
  return n <= 19 ? u128{kPowersOfTen[n]} : u128{kPowersOfTen[19]} * kPowersOfTen[n - 19];
}

/// |x| = 0.D1..D7 x 10^e with D = `digits` (10^6 <= digits < 10^7), both
/// roundings of the exact binary value; false when the value is outside
/// the range the 128-bit products cover.
bool seven_digits(std::uint32_t bits, std::uint32_t& digits, int& e) {
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const std::uint32_t m = biased == 0 ? fraction : (fraction | 0x800000u);
  const int q = biased == 0 ? -149 : biased - 150;
  // |x| lies in [2^(k-1), 2^k): a first estimate of e that is never too high.
  const int k = static_cast<int>(std::bit_width(m)) + q;
  e = static_cast<int>(std::floor((k - 1) * 0.30102999566398120)) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 7 - e;  // |x| * 10^s has seven digits before the point
    u128 truncated = 0;
    u128 rounded = 0;
    if (q >= 0) {
      // An integer of at most 124 bits; s <= 0 here since |x| >= 2^23.
      if (q > 100 || s > 0) return false;
      const u128 value = u128{m} << q;
      const u128 divisor = power_of_ten(-s);
      truncated = value / divisor;
      rounded = s == 0 ? value : (value + divisor / 2) / divisor;
    } else {
      const int p = -q;
      if (p > 120) return false;
      if (s >= 0) {
        if (s > 30) return false;
        const u128 scaled = u128{m} * power_of_ten(s);
        truncated = scaled >> p;
        rounded = (scaled + (u128{1} << (p - 1))) >> p;
      } else {
        const u128 divisor = power_of_ten(-s) << p;
        truncated = u128{m} / divisor;
        rounded = (u128{m} + divisor / 2) / divisor;
      }
    }
    if (truncated >= 10000000u) {
      ++e;
      continue;
    }
    if (rounded == 10000000u) {  // 9999999.5 rounds to 1000000 x 10
      rounded = 1000000u;
      ++e;
    }
    digits = static_cast<std::uint32_t>(rounded);
    return true;
  }
  return false;
}

/// The float layout in integers; false when the value or the field is
/// outside what it covers.
bool fast_real(std::string& out, float x, int w, int d) {
  if (!std::isfinite(x) || d < 0) return false;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const bool negative = (bits >> 31) != 0;
  // `units` is the field's value in units of 10^-d, after both roundings.
  std::uint64_t units = 0;
  if ((bits & 0x7FFFFFFFu) != 0) {
    std::uint32_t digits = 0;
    int e = 0;
    if (!seven_digits(bits, digits, e)) return false;
    const long long kept = static_cast<long long>(d) + e;  // significant digits the field keeps
    if (kept > 18) {
      // Too many digits for 64 bits; a field that cannot even hold the
      // digits before the point is asterisks whatever the rounding gives.
      if ((e > 0 ? e : 0) + 1LL + d > w) {
        append_asterisks(out, w);
        return true;
      }
      return false;
    }
    if (kept >= 7) {
      units = digits * kPowersOfTen[kept - 7];
    } else if (kept >= 0) {
      const std::uint64_t divisor = kPowersOfTen[7 - kept];
      units = (digits + divisor / 2) / divisor;
    }
  }
  char text[24];
  const auto length = static_cast<int>(std::to_chars(text, text + sizeof text, units).ptr - text);
  // Digits before the point: those of `units` above its last d; a lone "0"
  // when there are none and no decimals either (units is then 0 or more).
  const int integer_digits = length > d ? length - d : 0;
  const bool sign = negative && units != 0;
  const long long field = (sign ? 1 : 0) + integer_digits + 1LL + d;
  if (field > w) {
    append_asterisks(out, w);
    return true;
  }
  out.append(static_cast<std::size_t>(w - field), ' ');
  if (sign) out += '-';
  out.append(text, static_cast<std::size_t>(integer_digits));
  out += '.';
  if (length < d) out.append(static_cast<std::size_t>(d - length), '0');
  out.append(text + integer_digits, static_cast<std::size_t>(length - integer_digits));
  return true;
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

bool append_real_fast(std::string& out, float x, int w, int d) { return fast_real(out, x, w, d); }

void append_real(std::string& out, float x, int w, int d) {
  if (!fast_real(out, x, w, d)) append_real_reference(out, x, w, d);
}

void append_real(std::string& out, double x, int w, int d) { append_real_reference(out, x, w, d); }

void append_integer(std::string& out, std::int32_t value, int w) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  auto length = static_cast<std::size_t>(result.ptr - buffer);
  if (w <= 0 || length > static_cast<std::size_t>(w)) return append_asterisks(out, w);
  std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(w), ' ');
  std::memcpy(out.data() + start + static_cast<std::size_t>(w) - length, buffer, length);
}

void append_chars(std::string& out, std::string_view text, int w) {
  if (w <= 0) {
    out += text;
  } else if (static_cast<std::size_t>(w) > text.size()) {
    out.append(static_cast<std::size_t>(w) - text.size(), ' ');
    out += text;
  } else {
    out += text.substr(0, static_cast<std::size_t>(w));
  }
}

}  // namespace detail

std::string format_real(float x, int w, int d) {
  std::string out;
  detail::append_real(out, x, w, d);
  return out;
}

std::string format_real(double x, int w, int d) {
  std::string out;
  detail::append_real(out, x, w, d);
  return out;
}

std::string format_integer(std::int32_t value, int w) {
  std::string out;
  detail::append_integer(out, value, w);
  return out;
}

std::string format_chars(std::string_view text, int w) {
  std::string out;
  detail::append_chars(out, text, w);
  return out;
}

}  // namespace console
