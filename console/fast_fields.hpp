// The number fields of output statements, inline so that a statement lays
// out its fields without a call: Iw, and the Fw.d layout of a float in
// integer arithmetic. The float layout covers the values and fields programs
// print; for the rest it declines and the exact-expansion layout of
// field_layout.hpp takes over.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "number_text/float_bits.hpp"

namespace console::detail {

// The fast layout of a float works in integers. A float is m * 2^q with
// m < 2^24; its seven significant digits rounded half-up are
// N = floor(|x| * 10^(7-e) + 1/2), computed exactly in 128-bit integers, and
// the field's second rounding then works on N alone. Values whose exact
// products would not fit (the far ends of the float range) and fields of
// more than 18 digits are declined.

__extension__ typedef unsigned __int128 u128;

inline constexpr std::uint64_t kPowersOfTen[] = {1ull,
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

inline u128 power_of_ten(int n) {
  return n <= 19 ? u128{kPowersOfTen[n]} : u128{kPowersOfTen[19]} * kPowersOfTen[n - 19];
}

/// The largest power of ten a 64-bit product m * 10^s takes on the short
/// path of seven_digits: 2^24 * 10^11 plus the rounding half stays below 2^64.
inline constexpr int kShortPathPower = 11;

/// |x| = 0.D1..D7 x 10^e with D = `digits` (10^6 <= digits < 10^7), both
/// roundings of the exact binary value; false when the value is outside
/// the range the 128-bit products cover.
[[gnu::always_inline]] inline bool seven_digits(std::uint32_t bits, std::uint32_t& digits, int& e) {
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const std::uint32_t m = biased == 0 ? fraction : (fraction | 0x800000u);
  const int q = biased == 0 ? -149 : biased - 150;
  // |x| lies in [2^(k-1), 2^k): a first estimate of e that is never too high.
  const int k = static_cast<int>(std::bit_width(m)) + q;
  // 78913 / 2^18 is just below log10(2), and the shift rounds down, also
  // for negative products.
  const int estimate = (((k - 1) * 78913) >> 18) + 1;
  e = estimate;
  // The common case, values from about 1e-5 to 2^24 with a fraction: the
  // product m * 10^s and its shift fit in 64 bits.
  if (q < 0 && q >= -62) {
    const int p = -q;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int s = 7 - e;
      if (s < 0 || s > kShortPathPower) break;
      const std::uint64_t scaled = std::uint64_t{m} * kPowersOfTen[s];
      if ((scaled >> p) >= 10000000u) {
        ++e;
        continue;
      }
      std::uint64_t rounded = (scaled + (std::uint64_t{1} << (p - 1))) >> p;
      if (rounded == 10000000u) {  // 9999999.5 rounds to 1000000 x 10
        rounded = 1000000u;
        ++e;
      }
      digits = static_cast<std::uint32_t>(rounded);
      return true;
    }
    e = estimate;
  }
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

/// How many decimal digits `x` has (1 for 0).
inline int digit_count(std::uint64_t x) {
  // bit_width * 1233 / 4096 is log10 of the highest bit, rounded down.
  const int t = (static_cast<int>(std::bit_width(x | 1)) * 1233) >> 12;
  return t + 1 - ((x | 1) < kPowersOfTen[t] ? 1 : 0);
}

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// Writes the last `count` decimal digits of `value` right to left, ending
/// just before `end` (zeros once the digits run out); gives what is left of
/// `value` above them. Most values fit 32 bits, whose divisions are cheaper.
template <typename Unsigned>
inline Unsigned put_digits(char* end, Unsigned value, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (count == 1) {
    end[-1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return value;
}

/// `digits` / 10^n rounded half up, for n from 1 to 7: each divisor a
/// constant, so that the division is a multiplication.
inline std::uint64_t round_digits(std::uint32_t digits, int n) {
  switch (n) {
    case 1: return (digits + 5u) / 10u;
    case 2: return (digits + 50u) / 100u;
    case 3: return (digits + 500u) / 1000u;
    case 4: return (digits + 5000u) / 10000u;
    case 5: return (digits + 50000u) / 100000u;
    case 6: return (digits + 500000u) / 1000000u;
    default: return (digits + 5000000u) / 10000000u;
  }
}

/// The float layout in integers, into the `w` characters at `out`, which
/// the caller has already filled with blanks: only the sign, the digits and
/// the point are written, right to left. False, with nothing written, when
/// the value or the field is outside what it covers.
inline bool fast_real_on_blanks(char* out, float x, int w, int d) {
  if (!std::isfinite(x) || d < 0 || w <= 0) return false;
  const std::uint32_t bits = number_text::bits_of(x);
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
        std::memset(out, '*', static_cast<std::size_t>(w));
        return true;
      }
      return false;
    }
    if (kept >= 7) {
      units = digits * kPowersOfTen[kept - 7];
    } else if (kept >= 0) {
      units = round_digits(digits, static_cast<int>(7 - kept));
    }
  }
  const int length = digit_count(units);
  // Digits before the point: those of `units` above its last d; a lone "0"
  // when there are none and no decimals either (units is then 0 or more).
  const int integer_digits = length > d ? length - d : 0;
  const bool sign = negative && units != 0;
  const long long field = (sign ? 1 : 0) + integer_digits + 1LL + d;
  if (field > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return true;
  }
  char* at = out + w;
  // The decimals, the point, the digits before it.
  if (units <= 0xFFFFFFFFu) {
    auto narrow = static_cast<std::uint32_t>(units);
    narrow = put_digits(at, narrow, d);
    at -= d;
    *--at = '.';
    if (integer_digits == 0 && d == 0) *--at = '0';
    put_digits(at, narrow, integer_digits);
  } else {
    units = put_digits(at, units, d);
    at -= d;
    *--at = '.';
    if (integer_digits == 0 && d == 0) *--at = '0';
    put_digits(at, units, integer_digits);
  }
  at -= integer_digits;
  if (sign) *--at = '-';
  return true;
}

/// The same into exactly `w` characters at `out`, blanks included.
inline bool fast_real(char* out, float x, int w, int d) {
  if (!std::isfinite(x) || d < 0 || w <= 0) return false;
  std::memset(out, ' ', static_cast<std::size_t>(w));
  return fast_real_on_blanks(out, x, w, d);
}

/// The integers from -99 to 99 as the last three characters of four, right
/// aligned on blanks: "  -7", " 42", "-99". Their fields are a copy from
/// here, with no branch on the sign or the number of digits (the signs of
/// the programs' coefficients follow no pattern a branch could learn).
inline constexpr int kSmallestTabled = -99;
inline constexpr int kLargestTabled = 99;
struct SmallIntegers {
  char text[kLargestTabled - kSmallestTabled + 1][4];
};
constexpr SmallIntegers make_small_integers() {
  SmallIntegers table{};
  for (int value = kSmallestTabled; value <= kLargestTabled; ++value) {
    char* entry = table.text[value - kSmallestTabled];
    for (int i = 0; i < 4; ++i) entry[i] = ' ';
    int magnitude = value < 0 ? -value : value;
    int at = 3;
    do {
      entry[at--] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) entry[at] = '-';
  }
  return table;
}
inline constexpr SmallIntegers kSmallIntegers = make_small_integers();

/// `value` in an Iw field of `w` characters at `out` (w > 0) that the
/// caller has already filled with blanks.
[[gnu::always_inline]] inline void integer_on_blanks(char* out, std::int32_t value, int w) {
  // Most integers of the programs have one or two digits: -99 to 99 fit
  // any field of three, -9 to 99 one of two and 0 to 9 one of one. The
  // table's index is taken in unsigned arithmetic, where the far ends of
  // the range wrap instead of overflowing.
  const std::uint32_t tabled = static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(kSmallestTabled);
  if (tabled <= static_cast<std::uint32_t>(kLargestTabled - kSmallestTabled)) {
    const char* entry = kSmallIntegers.text[tabled];
    if (w >= 3) {
      std::memcpy(out + w - 3, entry + 1, 3);
      return;
    }
    if (w == 2 && value >= -9) {
      std::memcpy(out, entry + 2, 2);
      return;
    }
    if (w == 1 && value >= 0 && value <= 9) {
      out[0] = entry[3];
      return;
    }
  }
  const bool negative = value < 0;
  const auto magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const int sign = negative ? 1 : 0;
  const int digits = digit_count(magnitude);
  if (digits + sign > w) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  char* end = out + w;
  put_digits(end, magnitude, digits);
  if (negative) end[-digits - 1] = '-';
}

}  // namespace console::detail
