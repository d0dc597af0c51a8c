// Measuring a double-precision function against MPFR: the error of a result
// in units in the last place of the exact value, the worst error over a
// sample, and seeded arguments drawn uniformly or over binades. The tests of
// every math library of the suite state their bounds with these.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace math_testing {

/// Bits of precision of the exact references: a result correctly rounded
/// from these is within 2^-100 ulp of the true value.
constexpr mpfr_prec_t kExactBits = 160;

/// An MPFR number with the references' precision.
class Exact {
 public:
  Exact() { mpfr_init2(value_, kExactBits); }
  explicit Exact(double x) : Exact() { mpfr_set_d(value_, x, MPFR_RNDN); }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;
  ~Exact() { mpfr_clear(value_); }
  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  mpfr_t value_;
};

/// |computed - exact| in units of the last place of exact as a double (the
/// spacing of doubles in exact's binade, 2^-1074 among the subnormals). An
/// exact value beyond the largest double counts as infinity.
inline double ulp_error(double computed, const Exact& exact) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (mpfr_nan_p(exact.get())) return std::isnan(computed) ? 0 : kInf;
  if (std::isnan(computed)) return kInf;
  const double rounded = mpfr_get_d(exact.get(), MPFR_RNDN);
  if (std::isinf(rounded) || std::isinf(computed)) return computed == rounded ? 0 : kInf;
  if (mpfr_zero_p(exact.get())) return computed == 0 ? 0 : kInf;
  // exact = m 2^e with 1/2 <= m < 1, so its ulp is 2^(e - 53), at least 2^-1074.
  long ulp_exponent = mpfr_get_exp(exact.get()) - 53;
  if (ulp_exponent < -1074) ulp_exponent = -1074;
  Exact difference(computed);
  mpfr_sub(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
  mpfr_mul_2si(difference.get(), difference.get(), -ulp_exponent, MPFR_RNDN);
  return std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN));
}

/// The worst error seen and where.
struct Worst {
  double error = 0;
  double x = 0, y = 0;
  void note(double e, double at_x, double at_y = 0) {
    if (e > error) {
      error = e;
      x = at_x;
      y = at_y;
    }
  }
};

/// Seeded arguments (xorshift64, so every build draws the same ones).
class Arguments {
 public:
  explicit Arguments(std::uint64_t seed) : state_(seed | 1) {}
  std::uint64_t bits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  /// Uniform in [lo, hi).
  double uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(bits() >> 11) * 0x1p-53);
  }
  /// Positive, with its base-2 exponent uniform in [lo_exponent, hi_exponent)
  /// and random significand bits: every binade weighed alike.
  double binades(int lo_exponent, int hi_exponent) {
    const std::uint64_t b = bits();
    const int e = lo_exponent + static_cast<int>((b >> 52) % static_cast<std::uint64_t>(hi_exponent - lo_exponent));
    return std::ldexp(1 + static_cast<double>(b & ((1ull << 52) - 1)) * 0x1p-52, e);
  }
  /// Either sign of binades().
  double signed_binades(int lo_exponent, int hi_exponent) {
    const double x = binades(lo_exponent, hi_exponent);
    return bits() & 1 ? -x : x;
  }

 private:
  std::uint64_t state_;
};

}  // namespace math_testing
