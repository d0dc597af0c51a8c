// The accuracy elementary.hpp and complex.hpp state, measured against MPFR's
// exactly rounded values over seeded samples of every range the matching
// fit uses each function in, and beyond (pow as far as |y ln x| = 709, hypot
// and atan2 where the two parts are close): the worst error of each range,
// in units in the last place, must stay within its stated bound.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "portable_math/complex.hpp"
#include "portable_math/elementary.hpp"
#include "portable_math/testing/ulp_error.hpp"

namespace portable_math {
namespace {

using math_testing::Arguments;
using math_testing::Exact;
using math_testing::ulp_error;
using math_testing::Worst;

// Draws for each row of kRanges and for each case of the quotient test. The worst error found can
// only grow with more draws of the same sequence, so raising this may call for a looser bound.
constexpr int kSamples = 40000;

// One row of the table: draw makes a pair of arguments, computed and exact are both given that
// same pair, and the largest gap between their results is held against bound_ulps.
struct Range {
  const char* function;
  // Not only a label: it is hashed with the function name into the seed, so rewording it changes
  // the sample.
  const char* range;
  // Draws the arguments (y unused by one-argument functions).
  std::function<void(Arguments&, double& x, double& y)> draw;
  // Takes two arguments even for exp or sin, so that one loop can run every row.
  std::function<double(double, double)> computed;
  std::function<void(mpfr_ptr, mpfr_srcptr, mpfr_srcptr)> exact;
  double bound_ulps;  // as elementary.hpp states it
};

// Adapts a one-argument MPFR function to Range::exact by ignoring the second operand and fixing
// rounding to nearest.
auto one(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
  return [f](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr) { f(r, x, MPFR_RNDN); };
}
auto two(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)) {
  return [f](mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y) { f(r, x, y, MPFR_RNDN); };
}
auto uniform(double lo, double hi) {
  return [lo, hi](Arguments& a, double& x, double&) { x = a.uniform(lo, hi); };
}
auto binades(int lo, int hi) {
  return [lo, hi](Arguments& a, double& x, double&) { x = a.binades(lo, hi); };
}
// Draws either sign, which sends sin, cos and tan through the negative branches of their
// reductions too.
auto signed_binades(int lo, int hi) {
  return [lo, hi](Arguments& a, double& x, double&) { x = a.signed_binades(lo, hi); };
}
/// pow's arguments with |y ln x| uniform in [lo, hi], x over many binades.
auto pow_product(double lo, double hi) {
  return [lo, hi](Arguments& a, double& x, double& y) {
    x = a.binades(-1022, 1024);
    // ln 1 is 0 and would make the division below give an infinity or a NaN.
    if (x == 1) x = 2;
    const double p = a.uniform(lo, hi);
    // The random sign gives powers both above and below 1. For p = 35 and x = 2, y is about 50.5
    // or -50.5. Rounding in std::log only shifts the sample slightly, since the library and MPFR
    // then receive the same y.
    y = (a.bits() & 1 ? p : -p) / std::log(x);
  };
}

const auto kExp = [](double x, double) { return portable_math::exp(x); };
const auto kLog = [](double x, double) { return portable_math::log(x); };
const auto kLog10 = [](double x, double) { return portable_math::log10(x); };
const auto kSin = [](double x, double) { return portable_math::sin(x); };
const auto kCos = [](double x, double) { return portable_math::cos(x); };
const auto kTan = [](double x, double) { return portable_math::tan(x); };
const auto kPow = [](double x, double y) { return portable_math::pow(x, y); };
// The first slot holds the ordinate here, matching mpfr_atan2's operand order. The atan2 rows
// therefore name their draw parameters y, x, and the first number printed for them is y.
const auto kAtan2 = [](double y, double x) { return portable_math::atan2(y, x); };
const auto kHypot = [](double x, double y) { return portable_math::hypot(x, y); };

// Ranges are chosen to reach different branches. For sin, cos and tan, 1e6 lies below 2^20 =
// 1048576, so the first two rows stay with the three-part reduction and only the wide row reaches
// reduce_large. The second exp row runs past both cutoffs, about -745.13 and 709.78. Rows of one
// function share one bound.
const Range kRanges[] = {
    {"exp", "[-1, 1]", uniform(-1, 1), kExp, one(mpfr_exp), 0.79},
    {"exp", "[-746, 710]", uniform(-746, 710), kExp, one(mpfr_exp), 0.79},
    {"log", "[0.5, 2]", uniform(0.5, 2), kLog, one(mpfr_log), 0.59},
    {"log", "every binade", binades(-1074, 1024), kLog, one(mpfr_log), 0.59},
    {"log10", "[0.5, 2]", uniform(0.5, 2), kLog10, one(mpfr_log10), 0.60},
    {"log10", "every binade", binades(-1074, 1024), kLog10, one(mpfr_log10), 0.60},
    {"sin", "[-7, 7]", uniform(-7, 7), kSin, one(mpfr_sin), 0.75},
    {"sin", "[-1e6, 1e6]", uniform(-1e6, 1e6), kSin, one(mpfr_sin), 0.75},
    {"sin", "|x| in [2^-30, 2^1024)", signed_binades(-30, 1024), kSin, one(mpfr_sin), 0.75},
    {"cos", "[-7, 7]", uniform(-7, 7), kCos, one(mpfr_cos), 0.78},
    {"cos", "[-1e6, 1e6]", uniform(-1e6, 1e6), kCos, one(mpfr_cos), 0.78},
    {"cos", "|x| in [2^-30, 2^1024)", signed_binades(-30, 1024), kCos, one(mpfr_cos), 0.78},
    {"tan", "[-7, 7]", uniform(-7, 7), kTan, one(mpfr_tan), 1.01},
    {"tan", "[-1e6, 1e6]", uniform(-1e6, 1e6), kTan, one(mpfr_tan), 1.01},
    {"tan", "|x| in [2^-30, 2^1024)", signed_binades(-30, 1024), kTan, one(mpfr_tan), 1.01},
    {"pow", "ratio^t, ratio in [1, 1e7], t in [0, 1]",
     [](Arguments& a, double& x, double& y) { x = a.uniform(1, 1e7); y = a.uniform(0, 1); }, kPow, two(mpfr_pow), 0.80},
    {"pow", "10^(dB/20), dB in [-300, 300]",
     [](Arguments& a, double& x, double& y) { x = 10; y = a.uniform(-300, 300) / 20; }, kPow, two(mpfr_pow), 0.80},
    {"pow", "|y ln x| in [0, 1]", pow_product(0, 1), kPow, two(mpfr_pow), 0.80},
    {"pow", "|y ln x| in [1, 35]", pow_product(1, 35), kPow, two(mpfr_pow), 0.80},
    {"pow", "|y ln x| in [35, 300]", pow_product(35, 300), kPow, two(mpfr_pow), 0.80},
    {"pow", "|y ln x| in [300, 709]", pow_product(300, 709), kPow, two(mpfr_pow), 0.80},
    {"pow", "x near 1, |y ln x| up to 709",
     [](Arguments& a, double& x, double& y) {
       // Near 1 the logarithm is tiny and y is huge: at x = 1.001, y reaches about 709000. This
       // shows whether the logarithm keeps its relative accuracy where the exponent multiplies its
       // error.
       x = 1 + a.uniform(-1e-3, 1e-3);
       // Avoids a zero logarithm, as in pow_product.
       if (x == 1) x = 1 + 0x1p-20;
       y = a.uniform(-709, 709) / std::log(x);
     }, kPow, two(mpfr_pow), 0.80},
    {"pow", "subnormal x, |y ln x| up to 709",
     [](Arguments& a, double& x, double& y) {
       // Subnormals take the branch of precise_log_parts that first multiplies by 2^54. Here ln x
       // is about -708 or below, so |y| hardly exceeds 1 and no guard against ln x = 0 is needed.
       x = a.binades(-1074, -1022);
       y = a.uniform(-709, 709) / std::log(x);
     }, kPow, two(mpfr_pow), 0.80},
    {"atan2", "y, x in [-10, 10]",
     [](Arguments& a, double& y, double& x) { y = a.uniform(-10, 10); x = a.uniform(-10, 10); }, kAtan2,
     two(mpfr_atan2), 1.01},
    {"atan2", "|y|, |x| in [2^-1074, 2^1024)",
     [](Arguments& a, double& y, double& x) { y = a.signed_binades(-1074, 1024); x = a.signed_binades(-1074, 1024); },
     kAtan2, two(mpfr_atan2), 1.01},
    {"atan2", "y ~ x",
     [](Arguments& a, double& y, double& x) { x = a.signed_binades(-100, 100); y = x * a.uniform(0.5, 2); }, kAtan2,
     two(mpfr_atan2), 1.01},
    {"hypot", "every binade",
     [](Arguments& a, double& x, double& y) { x = a.signed_binades(-1074, 1024); y = a.signed_binades(-1074, 1024); },
     kHypot, two(mpfr_hypot), 1.08},
    {"hypot", "a ~ b",
     [](Arguments& a, double& x, double& y) { x = a.binades(-1000, 1000); y = x * (1 + a.uniform(-1e-3, 1e-3)); },
     kHypot, two(mpfr_hypot), 1.08},
    {"hypot", "b/a in [0.5, 2]",
     [](Arguments& a, double& x, double& y) { x = a.binades(-1000, 1000); y = x * a.uniform(0.5, 2); }, kHypot,
     two(mpfr_hypot), 1.08},
};

TEST(AccuracyTest, EachFunctionWithinItsStatedBound) {
  for (const Range& r : kRanges) {
    SCOPED_TRACE(std::string(r.function) + " over " + r.range);
    // Each row has its own generator, so adding or reordering rows leaves the samples of the
    // others unchanged.
    Arguments arguments(std::hash<std::string>{}(std::string(r.function) + r.range));
    Worst worst;
    Exact x_exact, y_exact, exact;
    for (int i = 0; i < kSamples; ++i) {
      // One-argument draws never write y, so it must start at a defined value before it is
      // converted below.
      double x = 0, y = 0;
      r.draw(arguments, x, y);
      mpfr_set_d(x_exact.get(), x, MPFR_RNDN);
      mpfr_set_d(y_exact.get(), y, MPFR_RNDN);
      r.exact(exact.get(), x_exact.get(), y_exact.get());
      // The reference is passed unrounded, at MPFR's wider precision, so fractions of an ulp can
      // be measured.
      worst.note(ulp_error(r.computed(x, y), exact), x, y);
    }
    // Printed on success too, to show the margin left. %a writes the arguments in hex, so the
    // worst case can be reproduced bit for bit.
    std::printf("%-6s %-42s worst %.3f ulp (bound %.2f) at (%a, %a)\n", r.function, r.range, worst.error,
                r.bound_ulps, worst.x, worst.y);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure.
    EXPECT_LE(worst.error, r.bound_ulps) << std::hexfloat << "at (" << worst.x << ", " << worst.y << ")";
  }
}

/// The quotient's error relative to its size, in units of 2^-53: |q - exact| / |exact|.
double relative_error(Complex q, const Exact& re, const Exact& im) {
  // dre and dim start as copies of the computed parts and are overwritten by the differences,
  // leaving the caller's re and im untouched.
  Exact dre(q.real()), dim(q.imag()), size, difference;
  mpfr_sub(dre.get(), dre.get(), re.get(), MPFR_RNDN);
  mpfr_sub(dim.get(), dim.get(), im.get(), MPFR_RNDN);
  mpfr_hypot(difference.get(), dre.get(), dim.get(), MPFR_RNDN);
  mpfr_hypot(size.get(), re.get(), im.get(), MPFR_RNDN);
  // The exact quotient must not be zero. Dividing by its whole size, not part by part, keeps a
  // part that nearly cancels from dominating the result.
  mpfr_div(difference.get(), difference.get(), size.get(), MPFR_RNDN);
  // Scales to units of 2^-53: a relative error of 2^-52 becomes 2.
  mpfr_mul_2si(difference.get(), difference.get(), 53, MPFR_RNDN);
  return mpfr_get_d(difference.get(), MPFR_RNDN);
}

TEST(AccuracyTest, ComplexQuotientWithinItsStatedBound) {
  struct Case {
    const char* range;
    int lo_exponent, hi_exponent;
  };
  // With exponents up to 500 either way, the quotient's size stays within about 2^-1000 to 2^1000,
  // so the result itself neither overflows nor becomes subnormal.
  const Case kCases[] = {{"parts in [2^-10, 2^10)", -10, 10}, {"parts in [2^-500, 2^500)", -500, 500}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.range);
    Arguments arguments(std::hash<std::string>{}(c.range));
    double worst = 0;
    Exact a, b, cc, d, denominator, t, re, im;
    for (int i = 0; i < kSamples; ++i) {
      double parts[4];
      // Filled in index order as a, b, c, d, which fixes which draw becomes which part.
      for (double& p : parts) p = arguments.signed_binades(c.lo_exponent, c.hi_exponent);
      const Complex q = Complex(parts[0], parts[1]) / Complex(parts[2], parts[3]);
      mpfr_set_d(a.get(), parts[0], MPFR_RNDN);
      mpfr_set_d(b.get(), parts[1], MPFR_RNDN);
      mpfr_set_d(cc.get(), parts[2], MPFR_RNDN);
      mpfr_set_d(d.get(), parts[3], MPFR_RNDN);
      // (a + bj)/(c + dj) = ((ac + bd) + (bc - ad)j) / (c^2 + d^2), exact to 160 bits.
      mpfr_sqr(denominator.get(), cc.get(), MPFR_RNDN);
      mpfr_fma(denominator.get(), d.get(), d.get(), denominator.get(), MPFR_RNDN);
      // For (1 + 2j)/(3 + 4j), t = 8, re = (3 + 8)/25 = 0.44 and im = (6 - 4)/25 = 0.08.
      mpfr_mul(t.get(), b.get(), d.get(), MPFR_RNDN);
      mpfr_fma(re.get(), a.get(), cc.get(), t.get(), MPFR_RNDN);
      mpfr_div(re.get(), re.get(), denominator.get(), MPFR_RNDN);
      // t is reused, so the real part must be finished before this. It is negated next because the
      // fused step adds: bc + (-ad).
      mpfr_mul(t.get(), a.get(), d.get(), MPFR_RNDN);
      mpfr_neg(t.get(), t.get(), MPFR_RNDN);
      mpfr_fma(im.get(), b.get(), cc.get(), t.get(), MPFR_RNDN);
      mpfr_div(im.get(), im.get(), denominator.get(), MPFR_RNDN);
      worst = std::max(worst, relative_error(q, re, im));
    }
    std::printf("divide %-26s worst %.3f eps of |q|\n", c.range, worst);
    // The same figure is stated at Complex's operator/=, so the two must change together.
    EXPECT_LE(worst, 2.57);
  }
}

}  // namespace
}  // namespace portable_math
