// The double-precision functions every program takes from musl_math, against
// MPFR's exactly rounded values: over seeded samples of the ranges the suite
// uses each function in (and of its whole domain), the worst error in units
// in the last place must stay within the bound the README states for it.
// The bounds are the worst errors measured here, rounded up; musl's code and
// these samples are the same in every build, so they are the same figures.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "portable_math/testing/ulp_error.hpp"

namespace {

using math_testing::Arguments;
using math_testing::Exact;
using math_testing::ulp_error;
using math_testing::Worst;

// Draws per table row, not per function: sin has three rows, so it is measured at 120000
// arguments. The seeds don't depend on this count, so raising it lengthens the samples and may
// uncover a larger worst error than a bound allows.
constexpr int kSamples = 40000;

using Reference1 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using Reference2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One row pairs a function with its MPFR counterpart over one way of drawing arguments. A function
// may have several rows, since a sample over every binade puts few arguments in the moderate range
// and a uniform one hardly any near zero; its rows all carry the same bound.
struct UnaryRange {
  const char* function;
  // Being a plain pointer to double(double), this picks the double version wherever <cmath> also
  // declares float or long double overloads under the same global name.
  double (*computed)(double);
  Reference1 exact;
  // More than a label: it is hashed into the row's seed, so rewording it draws a different sample,
  // whose worst error may differ.
  const char* range;
  // The binade limits are powers of two with the upper one excluded, as the labels show:
  // signed_binades(-60, 3) stands for |x| in [2^-60, 8).
  std::function<double(Arguments&)> draw;
  // Inclusive, and kept to two decimals so that the printed "%.2f" shows the bound in full.
  double bound_ulps;
};

// musl's own statements, for comparison: exp 0.511, exp2 0.503, log 0.519,
// log2 0.547 ulp; the rest (from FreeBSD's msun) "less than 1 ulp".
const UnaryRange kUnary[] = {
    {"acos", ::acos, mpfr_acos, "[-1, 1]", [](Arguments& a) { return a.uniform(-1, 1); }, 0.86},
    {"acos", ::acos, mpfr_acos, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 0.86},
    {"acosh", ::acosh, mpfr_acosh, "[1, 2]", [](Arguments& a) { return a.uniform(1, 2); }, 1.79},
    {"acosh", ::acosh, mpfr_acosh, "[1, 2^1024)", [](Arguments& a) { return a.binades(0, 1024); }, 1.79},
    {"asin", ::asin, mpfr_asin, "[-1, 1]", [](Arguments& a) { return a.uniform(-1, 1); }, 0.87},
    {"asin", ::asin, mpfr_asin, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 0.87},
    {"asinh", ::asinh, mpfr_asinh, "[-10, 10]", [](Arguments& a) { return a.uniform(-10, 10); }, 1.44},
    {"asinh", ::asinh, mpfr_asinh, "|x| in [2^-60, 2^1024)", [](Arguments& a) { return a.signed_binades(-60, 1024); }, 1.44},
    {"atan", ::atan, mpfr_atan, "[-10, 10]", [](Arguments& a) { return a.uniform(-10, 10); }, 0.75},
    {"atan", ::atan, mpfr_atan, "|x| in [2^-60, 2^1024)", [](Arguments& a) { return a.signed_binades(-60, 1024); }, 0.75},
    {"atanh", ::atanh, mpfr_atanh, "(-1, 1)", [](Arguments& a) { return a.uniform(-1, 1); }, 1.61},
    {"atanh", ::atanh, mpfr_atanh, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 1.61},
    {"cbrt", ::cbrt, mpfr_cbrt, "every binade", [](Arguments& a) { return a.signed_binades(-1074, 1024); }, 0.67},
    {"cos", ::cos, mpfr_cos, "[-10, 10]", [](Arguments& a) { return a.uniform(-10, 10); }, 0.74},
    {"cos", ::cos, mpfr_cos, "[-1e6, 1e6]", [](Arguments& a) { return a.uniform(-1e6, 1e6); }, 0.74},
    {"cos", ::cos, mpfr_cos, "|x| in [2^-30, 2^1024)", [](Arguments& a) { return a.signed_binades(-30, 1024); }, 0.74},
    {"cosh", ::cosh, mpfr_cosh, "[-30, 30]", [](Arguments& a) { return a.uniform(-30, 30); }, 1.01},
    {"cosh", ::cosh, mpfr_cosh, "[-711, 711]", [](Arguments& a) { return a.uniform(-711, 711); }, 1.01},
    {"erf", ::erf, mpfr_erf, "[-6, 6]", [](Arguments& a) { return a.uniform(-6, 6); }, 0.94},
    {"erf", ::erf, mpfr_erf, "|x| in [2^-60, 8)", [](Arguments& a) { return a.signed_binades(-60, 3); }, 0.94},
    {"erfc", ::erfc, mpfr_erfc, "[-6, 27]", [](Arguments& a) { return a.uniform(-6, 27); }, 2.48},
    {"exp", ::exp, mpfr_exp, "[-1, 1]", [](Arguments& a) { return a.uniform(-1, 1); }, 0.51},
    {"exp", ::exp, mpfr_exp, "[-746, 710]", [](Arguments& a) { return a.uniform(-746, 710); }, 0.51},
    {"exp2", ::exp2, mpfr_exp2, "[-1075, 1024]", [](Arguments& a) { return a.uniform(-1075, 1024); }, 0.51},
    {"expm1", ::expm1, mpfr_expm1, "[-40, 710]", [](Arguments& a) { return a.uniform(-40, 710); }, 0.76},
    {"expm1", ::expm1, mpfr_expm1, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 0.76},
    {"log", ::log, mpfr_log, "[0.5, 2]", [](Arguments& a) { return a.uniform(0.5, 2); }, 0.52},
    {"log", ::log, mpfr_log, "every binade", [](Arguments& a) { return a.binades(-1074, 1024); }, 0.52},
    {"log10", ::log10, mpfr_log10, "[0.5, 2]", [](Arguments& a) { return a.uniform(0.5, 2); }, 0.72},
    {"log10", ::log10, mpfr_log10, "every binade", [](Arguments& a) { return a.binades(-1074, 1024); }, 0.72},
    {"log1p", ::log1p, mpfr_log1p, "(-1, 10]", [](Arguments& a) { return a.uniform(-1, 10); }, 0.77},
    {"log1p", ::log1p, mpfr_log1p, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 0.77},
    {"log1p", ::log1p, mpfr_log1p, "[1, 2^1024)", [](Arguments& a) { return a.binades(0, 1024); }, 0.77},
    {"log2", ::log2, mpfr_log2, "[0.5, 2]", [](Arguments& a) { return a.uniform(0.5, 2); }, 0.54},
    {"log2", ::log2, mpfr_log2, "every binade", [](Arguments& a) { return a.binades(-1074, 1024); }, 0.54},
    {"sin", ::sin, mpfr_sin, "[-10, 10]", [](Arguments& a) { return a.uniform(-10, 10); }, 0.74},
    {"sin", ::sin, mpfr_sin, "[-1e6, 1e6]", [](Arguments& a) { return a.uniform(-1e6, 1e6); }, 0.74},
    {"sin", ::sin, mpfr_sin, "|x| in [2^-30, 2^1024)", [](Arguments& a) { return a.signed_binades(-30, 1024); }, 0.74},
    {"sinh", ::sinh, mpfr_sinh, "[-30, 30]", [](Arguments& a) { return a.uniform(-30, 30); }, 1.54},
    {"sinh", ::sinh, mpfr_sinh, "[-711, 711]", [](Arguments& a) { return a.uniform(-711, 711); }, 1.54},
    {"sinh", ::sinh, mpfr_sinh, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 1.54},
    {"tan", ::tan, mpfr_tan, "[-10, 10]", [](Arguments& a) { return a.uniform(-10, 10); }, 0.80},
    {"tan", ::tan, mpfr_tan, "[-1e6, 1e6]", [](Arguments& a) { return a.uniform(-1e6, 1e6); }, 0.80},
    {"tan", ::tan, mpfr_tan, "|x| in [2^-30, 2^1024)", [](Arguments& a) { return a.signed_binades(-30, 1024); }, 0.80},
    {"tanh", ::tanh, mpfr_tanh, "[-30, 30]", [](Arguments& a) { return a.uniform(-30, 30); }, 2.00},
    {"tanh", ::tanh, mpfr_tanh, "|x| in [2^-60, 1)", [](Arguments& a) { return a.signed_binades(-60, 0); }, 2.00},
};

// The two-argument counterpart of UnaryRange. MPFR takes its operands in the same order as the C
// function, (y, x) for atan2 and (x, y) for pow, so one drawn pair serves both calls without
// swapping.
struct BinaryRange {
  const char* function;
  double (*computed)(double, double);
  Reference2 exact;
  const char* range;
  // Draws (x, y); the function is called as computed(x, y).
  std::function<void(Arguments&, double&, double&)> draw;
  double bound_ulps;
};

// The draw lambdas name their outputs after the function's own parameters, so the first output is
// y for atan2 and x for the others. Arguments drawn independently over all binades usually lie
// hundreds of binades apart, where one dominates; the rows with a ratio near 1 cover comparable
// arguments.
const BinaryRange kBinary[] = {
    {"atan2", ::atan2, mpfr_atan2, "y, x in [-10, 10]",
     [](Arguments& a, double& y, double& x) { y = a.uniform(-10, 10); x = a.uniform(-10, 10); }, 1.30},
    {"atan2", ::atan2, mpfr_atan2, "|y|, |x| in [2^-1074, 2^1024)",
     [](Arguments& a, double& y, double& x) { y = a.signed_binades(-1074, 1024); x = a.signed_binades(-1074, 1024); }, 1.30},
    {"atan2", ::atan2, mpfr_atan2, "y ~ x",
     [](Arguments& a, double& y, double& x) { x = a.signed_binades(-100, 100); y = x * a.uniform(0.5, 2); }, 1.30},
    {"hypot", ::hypot, mpfr_hypot, "every binade",
     [](Arguments& a, double& x, double& y) { x = a.signed_binades(-1074, 1024); y = a.signed_binades(-1074, 1024); }, 0.99},
    {"hypot", ::hypot, mpfr_hypot, "a ~ b",
     [](Arguments& a, double& x, double& y) { x = a.binades(-1000, 1000); y = x * (1 + a.uniform(-1e-3, 1e-3)); }, 0.99},
    {"hypot", ::hypot, mpfr_hypot, "b/a in [0.5, 2]",
     [](Arguments& a, double& x, double& y) { x = a.binades(-1000, 1000); y = x * a.uniform(0.5, 2); }, 0.99},
    {"pow", ::pow, mpfr_pow, "x in [0.1, 10], y in [-1, 1]",
     [](Arguments& a, double& x, double& y) { x = a.uniform(0.1, 10); y = a.uniform(-1, 1); }, 0.51},
    {"pow", ::pow, mpfr_pow, "10^y, y in [-30, 30] (decibels)",
     [](Arguments& a, double& x, double& y) { x = 10; y = a.uniform(-30, 30); }, 0.51},
    {"pow", ::pow, mpfr_pow, "|y ln x| up to 709, every binade of x",
     [](Arguments& a, double& x, double& y) {
       // Only positive bases, because a negative one with a fractional y has no real power and
       // would give NaN. Starting at 2^-1022 keeps x out of the subnormals.
       x = a.binades(-1022, 1024);
       // ln 1 is 0, and the division below would then give an infinite or NaN exponent.
       if (x == 1) x = 2;
       // Choosing y ln x first keeps x^y = e^(y ln x) finite and nonzero whatever the base: for x
       // = 2 a draw of 693.147 gives y of about 1000 and a result near 2^1000. An error in log
       // only shifts y slightly; pow and MPFR still receive the same y.
       y = a.uniform(-709, 709) / ::log(x);
     }, 0.51},
    {"pow", ::pow, mpfr_pow, "|y ln x| up to 709, x near 1",
     [](Arguments& a, double& x, double& y) {
       // A base this close to 1 needs a huge exponent to reach the same results: x = 1.001 with a
       // draw of 709 gives y of about 709354. Any absolute error in pow's internal logarithm is
       // multiplied by that y, which makes this a demanding case.
       x = 1 + a.uniform(-1e-3, 1e-3);
       // 1 + 2^-20 is exactly representable and still inside this row's interval, and its
       // logarithm is not zero.
       if (x == 1) x = 1 + 0x1p-20;
       y = a.uniform(-709, 709) / ::log(x);
     }, 0.51},
};

// Each row is reduced to its single worst sample before anything is checked, so a bad row gives
// one failure rather than thousands, and the remaining rows still run.
TEST(MuslMathAccuracyTest, OneArgumentFunctionsWithinTheirBounds) {
  for (const UnaryRange& r : kUnary) {
    SCOPED_TRACE(std::string(r.function) + " over " + r.range);
    // The seed comes from the function's name and range together, so each row has its own sequence
    // and adding or reordering rows leaves the others' samples alone.
    Arguments arguments(std::hash<std::string>{}(std::string(r.function) + r.range) ^ 0x9e3779b97f4a7c15ull);
    Worst worst;
    Exact input, exact;
    for (int i = 0; i < kSamples; ++i) {
      const double x = r.draw(arguments);
      // This conversion is exact as long as Exact holds at least 53 bits; with fewer, MPFR would
      // be given a different argument from the function under test.
      mpfr_set_d(input.get(), x, MPFR_RNDN);
      r.exact(exact.get(), input.get(), MPFR_RNDN);
      worst.note(ulp_error(r.computed(x), exact), x);
    }
    // Printed for passing rows too, so a bound can be compared with its measured figure. "%a"
    // writes the argument in hexadecimal, which reproduces it bit for bit.
    std::printf("%-6s %-26s worst %.3f ulp (bound %.2f) at %a\n", r.function, r.range, worst.error, r.bound_ulps,
                worst.x);
    EXPECT_LE(worst.error, r.bound_ulps) << "at x = " << std::hexfloat << worst.x;
  }
}

TEST(MuslMathAccuracyTest, TwoArgumentFunctionsWithinTheirBounds) {
  for (const BinaryRange& r : kBinary) {
    SCOPED_TRACE(std::string(r.function) + " over " + r.range);
    // Same seeding as for one argument: function and range text decide the sample.
    Arguments arguments(std::hash<std::string>{}(std::string(r.function) + r.range) ^ 0x9e3779b97f4a7c15ull);
    Worst worst;
    Exact first, second, exact;
    for (int i = 0; i < kSamples; ++i) {
      double a = 0, b = 0;
      r.draw(arguments, a, b);
      mpfr_set_d(first.get(), a, MPFR_RNDN);
      mpfr_set_d(second.get(), b, MPFR_RNDN);
      r.exact(exact.get(), first.get(), second.get(), MPFR_RNDN);
      worst.note(ulp_error(r.computed(a, b), exact), a, b);
    }
    std::printf("%-6s %-40s worst %.3f ulp (bound %.2f) at (%a, %a)\n", r.function, r.range, worst.error,
                r.bound_ulps, worst.x, worst.y);
    EXPECT_LE(worst.error, r.bound_ulps) << std::hexfloat << "at (" << worst.x << ", " << worst.y << ")";
  }
}

// Stricter than ==: it tells 0.0 from -0.0, and it accepts two NaNs only when their bits agree.
// Integer arguments are converted to double first.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The compiler may merge sin and cos of one argument into sincos, and the
// complex magnitude and angle (the C library's cabs and carg under
// std::complex) are hypot and atan2 of the parts: each must give
// the same bits as the function it stands for.
TEST(MuslMathAccuracyTest, CombinedFormsGiveTheFunctionsOwnBits) {
  Arguments arguments(7);
  for (int i = 0; i < kSamples; ++i) {
    // Odd rounds stay within 1000 of zero; even ones reach up to 2^1024, where reducing the
    // argument by multiples of pi/2 takes far more digits of pi.
    const double x = i % 2 ? arguments.uniform(-1e3, 1e3) : arguments.signed_binades(-30, 1024);
    double s = 0, c = 0;
    sincos(x, &s, &c);
    // ASSERT ends the test at the first mismatch, so a systematic difference doesn't flood the
    // log.
    ASSERT_TRUE(same_bits(s, ::sin(x)) && same_bits(c, ::cos(x))) << std::hexfloat << x;
    // The parts are drawn in separate statements because the order in which a call's arguments are
    // evaluated is unspecified, and the sample would depend on it.
    const double re = arguments.signed_binades(-1074, 1024);
    const double im = arguments.signed_binades(-1074, 1024);
    const std::complex<double> z(re, im);
    ASSERT_TRUE(same_bits(std::abs(z), ::hypot(re, im))) << std::hexfloat << re << " " << im;
    ASSERT_TRUE(same_bits(std::arg(z), ::atan2(im, re))) << std::hexfloat << re << " " << im;
  }
}

// Values the functions must give exactly (IEEE 754's recommended special
// cases and exact results).
TEST(MuslMathAccuracyTest, ExactValues) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(same_bits(::pow(2, 10), 1024));
  // 10^22 is the largest power of ten a double holds exactly, as 5^22 still fits in 53 bits.
  EXPECT_TRUE(same_bits(::pow(10, 22), 1e22));
  EXPECT_TRUE(same_bits(::pow(-2, 3), -8));
  EXPECT_TRUE(same_bits(::pow(0, -1), kInf));
  // Tested with isnan because a NaN's sign and payload bits are not fixed.
  EXPECT_TRUE(std::isnan(::pow(-2, 0.5)));
  EXPECT_TRUE(same_bits(::pow(1, std::nan("")), 1));
  EXPECT_TRUE(same_bits(::exp(0), 1));
  EXPECT_TRUE(same_bits(::log(1), 0));
  EXPECT_TRUE(same_bits(::log10(1e15), 15));
  EXPECT_TRUE(same_bits(::log2(0x1p-1074), -1074));
  EXPECT_TRUE(same_bits(::hypot(3, 4), 5));
  EXPECT_TRUE(same_bits(::hypot(kInf, std::nan("")), kInf));
  EXPECT_TRUE(same_bits(::sin(-0.0), -0.0));
  // A negative zero x counts as the negative side of the axis, so the angle is the double nearest
  // pi, not 0.
  EXPECT_TRUE(same_bits(::atan2(0.0, -0.0), 0x1.921fb54442d18p+1));
  EXPECT_TRUE(same_bits(::cbrt(-27), -3));
  EXPECT_TRUE(same_bits(::tanh(-0.0), -0.0));
  // Just past both ends of the range: overflow begins near 709.78, and below about -745.13 the
  // result rounds to zero.
  EXPECT_EQ(::exp(710), kInf);
  EXPECT_EQ(::exp(-746), 0.0);
}

}  // namespace
