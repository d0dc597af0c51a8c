// Error-free transformations and exact bit access for the elementary
// functions: a sum or product as a rounded value plus its exact rounding
// error (Knuth's two-sum, Dekker's product with Veltkamp's split), and the
// bits of a double read and written by byte copy.
#pragma once

#include <cstdint>

#include "number_text/float_bits.hpp"

namespace portable_math::detail {

// The bits of a double, by byte copy (shared with the number texts).
using number_text::bits_of;
using number_text::double_from_bits;

/// 2^k for -1022 <= k <= 1023, built from its exponent field.
inline double power_of_two(int k) { return double_from_bits(static_cast<std::uint64_t>(k + 1023) << 52); }

/// A value as an unevaluated sum hi + lo with |lo| <= ulp(hi) / 2.
struct Parts {
  double hi;
  double lo;
};

/// a + b = hi + lo exactly, for any finite a and b.
inline Parts two_sum(double a, double b) {
  double s = a + b;
  double b_part = s - a;
  double a_part = s - b_part;
  return {s, (a - a_part) + (b - b_part)};
}

/// a + b = hi + lo exactly when |a| >= |b| (or a is zero).
inline Parts fast_two_sum(double a, double b) {
  double s = a + b;
  return {s, b - (s - a)};
}

/// a = hi + lo with both halves of at most 26 significant bits; |a| < 2^996.
inline Parts split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  double t = kSplitter * a;
  double hi = t - (t - a);
  return {hi, a - hi};
}

/// a * b = hi + lo exactly, barring underflow of lo; |a|, |b| < 2^996.
inline Parts two_product(double a, double b) {
  double p = a * b;
  Parts x = split(a);
  Parts y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

}  // namespace portable_math::detail
