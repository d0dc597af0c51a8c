// The elementary functions: exact values and special cases by their
// definitions, and agreement with the C library's long double functions
// (64-bit significands, 11 bits finer than the results) over large random
// samples of the ranges the matching fit uses.
#include "portable_math/elementary.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>

namespace portable_math {
namespace {

// Expected value in the limit cases, and the upward direction for nextafter in ulps_off.
constexpr double kInf = std::numeric_limits<double>::infinity();

/// |got - reference| in units of the last place of the double nearest the reference.
double ulps_off(double got, long double reference) {
  // The rounded reference only selects the unit. The error itself is taken from the unrounded
  // reference, so even a correctly rounded result scores up to 0.5, not 0.
  double nearest = static_cast<double>(reference);
  double magnitude = std::fabs(nearest);
  // The unit is the gap to the next double away from zero: 2^-52 for a reference of 1. Among
  // subnormals it stays at 2^-1074, so tiny results are judged on the grid they were rounded to.
  double ulp = magnitude == 0 ? std::numeric_limits<double>::denorm_min()
                              : std::nextafter(magnitude, kInf) - magnitude;
  // Above DBL_MAX the next value is infinity. An infinite unit would turn every finite error into
  // 0, so the gap below is taken instead.
  if (magnitude == std::numeric_limits<double>::max()) ulp = magnitude - std::nextafter(magnitude, 0.0);
  // The subtraction and division run in long double. Narrowing the reference to double first would
  // lose the fraction of an ulp being measured.
  return static_cast<double>(std::fabs(static_cast<long double>(got) - reference) / ulp);
}

// Compares representations because == treats 0.0 and -0.0 as equal, and several cases here depend
// on the sign of a zero.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Unqualified calls inside this namespace find portable_math's functions, while the references are
// written with std::. Dropping a std:: from a reference would compare the library with itself.
TEST(ElementaryTest, ValuesFixedByDefinition) {
  EXPECT_TRUE(same_bits(exp(0), 1));
  EXPECT_TRUE(same_bits(exp(-0.0), 1));
  EXPECT_TRUE(same_bits(log(1), 0));
  EXPECT_TRUE(same_bits(log10(1), 0));
  EXPECT_TRUE(same_bits(sin(0), 0));
  EXPECT_TRUE(same_bits(sin(-0.0), -0.0));
  EXPECT_TRUE(same_bits(tan(-0.0), -0.0));
  EXPECT_TRUE(same_bits(cos(0), 1));
  EXPECT_TRUE(same_bits(cos(-0.0), 1));
  EXPECT_TRUE(same_bits(hypot(3, 4), 5));
  EXPECT_TRUE(same_bits(hypot(-3, -4), 5));
  // With one side zero, hypot returns the other side's magnitude without squaring it.
  EXPECT_TRUE(same_bits(hypot(0, -7), 7));
  EXPECT_TRUE(same_bits(pow(7.5, 0), 1));
  EXPECT_TRUE(same_bits(pow(1, 123.25), 1));
  EXPECT_TRUE(same_bits(pow(0, 2), 0));
  EXPECT_EQ(pow(0, -2), kInf);
  EXPECT_TRUE(std::isnan(pow(-2, 0.5)));
  // Tiny arguments: the series' first term is the correctly rounded result.
  EXPECT_TRUE(same_bits(sin(0x1p-30), 0x1p-30));
  EXPECT_TRUE(same_bits(tan(-0x1p-40), -0x1p-40));
  // 2^-60 is far below half the gap above 1, which is 2^-53, so the final 1 + expm1 rounds back to
  // exactly 1.
  EXPECT_TRUE(same_bits(exp(0x1p-60), 1));
}

TEST(ElementaryTest, PublishedConstantsWithinAnUlp) {
  struct Case {
    const char* what;
    double got;
    long double exact;
  };
  // The references belong to the mathematical arguments, while the functions receive those
  // arguments rounded to double. The bound has to absorb that too: 0.05 is off by about 2.8e-18,
  // which moves 10^0.05 by roughly 0.03 ulp.
  const Case kCases[] = {
      {"exp(1) = e", exp(1), 2.718281828459045235360287471352662498L},
      {"exp(-1)", exp(-1), 0.367879441171442321595523770161460867L},
      {"log(2)", log(2), 0.693147180559945309417232121458176568L},
      {"log(10)", log(10), 2.302585092994045684017991454684364208L},
      {"log10(2)", log10(2), 0.301029995663981195213738894724493027L},
      {"log10(e)", log10(std::numbers::e), 0.434294481903251827651128918916605082L},
      {"sin(1)", sin(1), 0.841470984807896506652502321630298999L},
      {"cos(1)", cos(1), 0.540302305868139717400936607442976603L},
      {"tan(1)", tan(1), 1.557407724654902230506974807458360173L},
      // Ng's test of reduction by many bits of 2/pi.
      {"sin(1e22)", sin(1e22), -0.852200849767188801772705893753029368L},
      {"atan2(1, 1) = pi/4", atan2(1, 1), 0.785398163397448309615660845819875721L},
      {"atan2(1, -1) = 3 pi/4", atan2(1, -1), 2.356194490192344928846982537459627163L},
      {"atan2(1, 0) = pi/2", atan2(1, 0), 1.570796326794896619231321691639751442L},
      {"hypot(1, 1) = sqrt 2", hypot(1, 1), 1.414213562373095048801688724209698079L},
      {"2^0.5", pow(2, 0.5), 1.414213562373095048801688724209698079L},
      {"10^(1/20)", pow(10, 0.05), 1.122018454301963435591038946477905737L},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_LE(ulps_off(c.got, c.exact), 1.0) << c.got;
  }
}

TEST(ElementaryTest, DecimalLogarithmOfPowersOfTenIsExact) {
  // Repeated multiplication stays exact through 10^22 = 2^22 * 5^22, because 5^22 is below 2^53.
  // The loop must stop there: 10^23 is not a double, and exact equality would lose its basis.
  double power = 1;
  for (int k = 0; k <= 22; ++k) {
    SCOPED_TRACE("10^" + std::to_string(k));
    EXPECT_EQ(log10(power), k);
    // The nearest double of 10^-k is within 2^-53 of it: its logarithm
    // rounds to -k.
    EXPECT_EQ(log10(1 / power), -k);
    power *= 10;
  }
}

TEST(ElementaryTest, LimitsAndDomains) {
  // 710 and -746 lie just outside the limits ln(DBL_MAX), about 709.7827, and ln(2^-1075), about
  // -745.1332. 709.78 and -744.2 below lie just inside them.
  EXPECT_EQ(exp(710), kInf);
  EXPECT_EQ(exp(kInf), kInf);
  EXPECT_TRUE(same_bits(exp(-746), 0));
  EXPECT_TRUE(same_bits(exp(-kInf), 0));
  // 709.78 / ln 2 rounds to k = 1024, and 2^1024 is not a double. This therefore exercises the
  // branch of scale that multiplies by two powers of two.
  EXPECT_TRUE(std::isfinite(exp(709.78)));
  EXPECT_LE(ulps_off(exp(709.78), std::exp(static_cast<long double>(709.78))), 1.0);
  // A subnormal result: 2^-1074 e^0.2, rounded to the subnormal grid.
  EXPECT_LE(ulps_off(exp(-744.2), std::exp(static_cast<long double>(-744.2))), 1.0);
  EXPECT_EQ(log(0), -kInf);
  EXPECT_EQ(log(-0.0), -kInf);
  EXPECT_EQ(log(kInf), kInf);
  EXPECT_TRUE(std::isnan(log(-1)));
  EXPECT_TRUE(std::isnan(log10(-1e-300)));
  // The smallest subnormal is 2^-1074, so the reference can be written directly as -1074 ln 2.
  // log_parts first multiplies by 2^54, giving 2^-1020, and recovers k = -54 - 1020 = -1074.
  EXPECT_LE(ulps_off(log(std::numeric_limits<double>::denorm_min()), -1074 * std::numbers::ln2_v<long double>), 1.0);
  EXPECT_LE(ulps_off(log(std::numeric_limits<double>::max()), std::log(static_cast<long double>(DBL_MAX))), 1.0);
  EXPECT_TRUE(std::isnan(sin(kInf)));
  EXPECT_TRUE(std::isnan(cos(-kInf)));
  EXPECT_TRUE(std::isnan(tan(std::numeric_limits<double>::quiet_NaN())));
  // An infinite side wins over a NaN, so hypot has to test for infinity before it tests for NaN.
  EXPECT_EQ(hypot(kInf, std::numeric_limits<double>::quiet_NaN()), kInf);
  EXPECT_TRUE(std::isnan(hypot(1, std::numeric_limits<double>::quiet_NaN())));
  // Squares beyond the range on the way, not in the result.
  EXPECT_LE(ulps_off(hypot(3e300, 4e300), 5e300L), 1.0);
  EXPECT_LE(ulps_off(hypot(3e-310, 4e-310), 5e-310L), 1.0);
  // Here the true result, sqrt(2) times DBL_MAX, is itself out of range. The scaled square root is
  // finite, and infinity appears only when the scaling is undone.
  EXPECT_EQ(hypot(DBL_MAX, DBL_MAX), kInf);
  EXPECT_EQ(pow(10, 400), kInf);
  EXPECT_TRUE(same_bits(pow(10, -400), 0));
}

TEST(ElementaryTest, AngleQuadrantsAndSigns) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double y, x, expected;
  };
  // The sign of y gives the sign of the angle, and the sign of x, even of a zero x, chooses
  // between 0 and pi. The expected values must match bit for bit: halving pi is exact, and 3 * pi
  // / 4 rounds once, in the product.
  const Case kCases[] = {
      {0.0, 1, 0.0},         {-0.0, 1, -0.0},         {0.0, -1, pi},          {-0.0, -1, -pi},
      {0.0, 0.0, 0.0},       {-0.0, 0.0, -0.0},       {0.0, -0.0, pi},        {-0.0, -0.0, -pi},
      {1, 0.0, pi / 2},      {-1, 0.0, -pi / 2},      {1, -0.0, pi / 2},      {-5, -0.0, -pi / 2},
      {kInf, kInf, pi / 4},  {kInf, -kInf, 3 * pi / 4}, {-kInf, -kInf, -3 * pi / 4}, {-kInf, kInf, -pi / 4},
      {1, kInf, 0.0},        {-1, kInf, -0.0},        {1, -kInf, pi},         {-1, -kInf, -pi},
      {kInf, 3, pi / 2},     {-kInf, -3, -pi / 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("atan2(" + std::to_string(c.y) + ", " + std::to_string(c.x) + ")");
    EXPECT_TRUE(same_bits(atan2(c.y, c.x), c.expected)) << atan2(c.y, c.x);
  }
  // Each quadrant's sign, against the angle of the same point in long double.
  for (double y : {0.3, -0.3, 7.0, -7.0})
    for (double x : {0.5, -0.5, 1e-3, -1e-3}) {
      SCOPED_TRACE(std::to_string(y) + ", " + std::to_string(x));
      EXPECT_LE(ulps_off(atan2(y, x), std::atan2(static_cast<long double>(y), static_cast<long double>(x))), 2.0);
    }
}

/// A random double with a uniform exponent in [lo_exp, hi_exp) and a random significand.
double random_magnitude(std::mt19937_64& random, int lo_exp, int hi_exp) {
  // uniform_int_distribution includes both ends, hence hi_exp - 1 for a half-open range.
  std::uniform_int_distribution<int> exponent(lo_exp, hi_exp - 1);
  std::uniform_real_distribution<double> significand(1, 2);
  // Below 2^-1022, ldexp rounds to the subnormal grid. With lo_exp = -1074 the result is still at
  // least 2^-1074, never zero, so the logarithms always get a positive argument.
  return std::ldexp(significand(random), exponent(random));
}

// One row of the accuracy table: argument draws x from the generator, then function and reference
// are both evaluated at that same x.
struct Sample {
  const char* what;
  std::function<double(std::mt19937_64&)> argument;
  std::function<double(double)> function;
  std::function<long double(long double)> reference;
  double bound_ulps;
};

// The bounds stated in elementary.hpp, measured over 200,000 arguments each.
TEST(ElementaryTest, AgreesWithLongDoubleOverTheFitsRanges) {
  auto uniform = [](double lo, double hi) {
    // The bounds are captured by value because the returned lambda outlives this call's
    // parameters.
    return [lo, hi](std::mt19937_64& r) { return std::uniform_real_distribution<double>(lo, hi)(r); };
  };
  auto wide = [](int lo_exp, int hi_exp) {
    return [lo_exp, hi_exp](std::mt19937_64& r) { return random_magnitude(r, lo_exp, hi_exp); };
  };
  // std::exp is an overload set and cannot be stored in a std::function by name alone. The long
  // double parameter selects the long double overload.
  auto l_exp = [](long double x) { return std::exp(x); };
  auto l_log = [](long double x) { return std::log(x); };
  auto l_log10 = [](long double x) { return std::log10(x); };
  auto l_sin = [](long double x) { return std::sin(x); };
  auto l_cos = [](long double x) { return std::cos(x); };
  auto l_tan = [](long double x) { return std::tan(x); };
  // The trigonometric rows cover both reductions: arguments within 1e5 stay below 2^20 and use
  // pi/2 in three parts, while wide(20, 1024) starts at 2^20 and goes through reduce_large.
  const Sample kSamples[] = {
      {"exp near 0", uniform(-1, 1), [](double x) { return exp(x); }, l_exp, 1.0},
      {"exp, whole range", uniform(-745, 709.7), [](double x) { return exp(x); }, l_exp, 1.0},
      {"log near 1", uniform(0.5, 2), [](double x) { return log(x); }, l_log, 1.0},
      {"log, all exponents", wide(-1074, 1024), [](double x) { return log(x); }, l_log, 1.0},
      {"log10 near 1", uniform(0.5, 2), [](double x) { return log10(x); }, l_log10, 1.0},
      {"log10, all exponents", wide(-1074, 1024), [](double x) { return log10(x); }, l_log10, 1.0},
      {"sin, one turn", uniform(-7, 7), [](double x) { return sin(x); }, l_sin, 1.0},
      {"cos, one turn", uniform(-7, 7), [](double x) { return cos(x); }, l_cos, 1.0},
      {"tan, one turn", uniform(-7, 7), [](double x) { return tan(x); }, l_tan, 1.0},
      {"sin, many turns", uniform(-1e5, 1e5), [](double x) { return sin(x); }, l_sin, 1.0},
      {"cos, many turns", uniform(-1e5, 1e5), [](double x) { return cos(x); }, l_cos, 1.0},
      {"tan, many turns", uniform(-1e5, 1e5), [](double x) { return tan(x); }, l_tan, 1.0},
      {"sin, large", wide(20, 1024), [](double x) { return sin(x); }, l_sin, 1.0},
      {"cos, large", wide(20, 1024), [](double x) { return cos(x); }, l_cos, 1.0},
      {"tan, large", wide(20, 1024), [](double x) { return tan(x); }, l_tan, 1.0},
  };
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.what);
    // Reseeding for each row keeps its arguments independent of the rows before it, so adding or
    // reordering rows leaves the others' samples alone.
    std::mt19937_64 random(20261221);
    double worst = 0, worst_at = 0;
    for (int i = 0; i < 200000; ++i) {
      double x = s.argument(random);
      double off = ulps_off(s.function(x), s.reference(x));
      if (!(off <= worst)) {
        worst = off;
        worst_at = x;
      }
    }
    // Hexfloat prints the worst argument exactly, so it can be fed back in to reproduce the error.
    EXPECT_LE(worst, s.bound_ulps) << "at " << std::hexfloat << worst_at;
    std::printf("%-24s worst %.3f ulps\n", s.what, worst);
  }
}

TEST(ElementaryTest, TwoArgumentFunctionsAgreeWithLongDouble) {
  std::mt19937_64 random(1221);
  std::uniform_int_distribution<int> sign(0, 1);
  double worst_atan2 = 0, worst_hypot = 0, worst_pow_fit = 0, worst_pow_decibel = 0;
  for (int i = 0; i < 200000; ++i) {
    // Exponents from -60 to 59 with random signs reach all four quadrants and both the steep and
    // shallow branches. The ratio stays above 2^-120, so atan2 always applies its t_lo correction.
    double y = random_magnitude(random, -60, 60) * (sign(random) ? -1 : 1);
    double x = random_magnitude(random, -60, 60) * (sign(random) ? -1 : 1);
    worst_atan2 = std::max(worst_atan2, ulps_off(atan2(y, x), std::atan2(static_cast<long double>(y),
                                                                          static_cast<long double>(x))));
    // Exponents this wide make many squares overflow or underflow, so hypot's scaling branches are
    // exercised as well as the plain one.
    double a = random_magnitude(random, -1000, 1000);
    double b = random_magnitude(random, -1000, 1000);
    worst_hypot = std::max(worst_hypot, ulps_off(hypot(a, b), std::hypot(static_cast<long double>(a),
                                                                          static_cast<long double>(b))));
    // A logarithmic coordinate: low (high/low)^t with t in [0, 1].
    double ratio = std::uniform_real_distribution<double>(1, 1e7)(random);
    double t = std::uniform_real_distribution<double>(0, 1)(random);
    worst_pow_fit = std::max(worst_pow_fit, ulps_off(pow(ratio, t), std::pow(static_cast<long double>(ratio),
                                                                             static_cast<long double>(t))));
    // A Touchstone dB magnitude: 10^(dB/20).
    double dB = std::uniform_real_distribution<double>(-300, 300)(random) / 20;
    // dB is already divided by 20 and lies within 15 of zero, so |y ln x| is at most 15 ln 10,
    // about 34.5. That is inside the range up to 35 for which the header states pow's error.
    worst_pow_decibel = std::max(worst_pow_decibel, ulps_off(pow(10, dB), std::pow(10.0L, static_cast<long double>(dB))));
  }
  EXPECT_LE(worst_atan2, 1.5);
  EXPECT_LE(worst_hypot, 1.0);
  EXPECT_LE(worst_pow_fit, 1.0);
  EXPECT_LE(worst_pow_decibel, 1.0);
  std::printf("atan2 worst %.3f, hypot %.3f, pow(ratio, t) %.3f, pow(10, dB/20) %.3f ulps\n", worst_atan2,
              worst_hypot, worst_pow_fit, worst_pow_decibel);
}

}  // namespace
}  // namespace portable_math
