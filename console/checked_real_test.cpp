/*
 * Exercises the checked reals and the 32-bit integer helpers at the edges of their ranges. Two
 * tables pair a formula with the fault code it must raise, where 0 means that it must finish
 * without a failure. The remaining tests compare results for exact equality, with no tolerance,
 * because rounding to the type at each operation is part of what is promised.
 */
#include "console/checked_real.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "console/expect_failure.hpp"

namespace console {
namespace {

// The range is lopsided: the negative of kMin is 2147483648, one more than kMax, which is why
// dividing kMin by -1 must fail.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(CheckedArithmetic, FaultCodes) {
  struct Case {
    const char* what;
    // Wrapped in a function so that nothing is computed while the table is built; the fault is
    // raised only when the loop calls it inside EXPECT_FAILURE.
    std::function<void()> formula;
    int code;
  };
  // The exp rows straddle the 32-bit limit of about 3.4e38: exp(88.7) is near 3.33e38 and fits,
  // exp(88.8) is near 3.68e38 and does not. to_int32 reports the real overflow 2101, not the
  // integer code 2201, although its result is an integer.
  const Case kCases[] = {
      {"sum beyond the range", [] { (void)(Real(3e38f) + Real(3e38f)); }, 2101},
      {"difference beyond the range", [] { (void)(Real(-3e38f) - 3e38f); }, 2101},
      {"quotient beyond the range", [] { (void)(Real(1e30f) / Real(1e-30f)); }, 2101},
      {"64-bit overflow", [] { (void)(Real64(1e308) * 10.0); }, 2101},
      {"64-bit 0/0", [] { (void)(Real64(0.0) / Real64(0.0)); }, 2100},
      {"mixed plain dividend", [] { (void)(1.0f / Real(0.0f)); }, 2100},
      {"sqrt(-0.001)", [] { (void)sqrt(Real(-0.001f)); }, 2104},
      {"sqrt(0) is fine", [] { (void)sqrt(Real(0.0f)); }, 0},
      {"log10(-1)", [] { (void)log10(Real(-1.0f)); }, 2105},
      {"ln(0) in 64 bits", [] { (void)log(Real64(0.0)); }, 2105},
      {"exp(88.8)", [] { (void)exp(Real(88.8f)); }, 2103},
      {"exp(88.7) is fine", [] { (void)exp(Real(88.7f)); }, 0},
      {"(-8)**(1/3)", [] { (void)pow(Real(-8.0f), Real(1.0f / 3.0f)); }, 2133},
      {"(-2)**-1.0", [] { (void)pow(Real(-2.0f), Real(-1.0f)); }, 2133},
      {"0**-2.5", [] { (void)pow(Real(0.0f), Real(-2.5f)); }, 2134},
      {"real power beyond the range", [] { (void)pow(Real(10.0f), Real(39.0f)); }, 2101},
      {"0**-1 whole", [] { (void)pow(Real(0.0f), -1); }, 2134},
      {"asin(1.5)", [] { (void)asin(Real(1.5f)); }, 2132},
      {"acos(-1.01)", [] { (void)acos(Real(-1.01f)); }, 2132},
      {"acos(1) is fine", [] { (void)acos(Real(1.0f)); }, 0},
      {"integer 7/0", [] { (void)int_divide(7, 0); }, 2200},
      {"integer min/-1", [] { (void)int_divide(kMin, -1); }, 2201},
      {"integer max+1", [] { (void)int_add(kMax, 1); }, 2201},
      {"integer min-1", [] { (void)int_subtract(kMin, 1); }, 2201},
      {"integer 65536*65536", [] { (void)int_multiply(65536, 65536); }, 2201},
      {"to_int32 of -3e9", [] { (void)to_int32(Real(-3e9f)); }, 2101},
  };
  for (const Case& c : kCases) {
    // All rows fail at the same source line, so the trace is what tells which formula went wrong.
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(c.formula(), c.code);
  }
}

TEST(CheckedArithmetic, Values) {
  // The loop builds 2 * 2 = 4 first and the negative exponent then takes 1 / 4.
  EXPECT_EQ(pow(Real(2.0f), -2).value(), 0.25f);
  EXPECT_EQ(pow(Real(-2.0f), 3).value(), -8.0f);  // a whole power of a negative base is fine
  EXPECT_EQ(pow(Real(5.0f), 0).value(), 1.0f);
  EXPECT_EQ(int_divide(-7, 2), -3);  // truncated toward zero
  // Close to the lower limit but inside it by 41708, so the 64-bit product must pass the range
  // check unchanged.
  EXPECT_EQ(int_multiply(-46341, 46340), -2147441940);
  // The lower bound is inclusive, and -2147483648 is exactly representable as a 32-bit real.
  EXPECT_EQ(to_int32(Real(-2147483648.0f)), kMin);
}

TEST(CheckedReal, FaultsRaiseTheirCodes) {
  struct Case {
    const char* what;
    std::function<void()> formula;
    int code;
  };
  // 0/0 gives 2100 because the divisor is tested before the division. (-2)**2.0 fails since its
  // exponent is a real, while a whole exponent takes the other pow overload and accepts a negative
  // base. 1e300 is a valid Real64 and overflows only when narrowed.
  const Case kCases[] = {
      {"x/0", [] { (void)(Real(1.0f) / Real(0.0f)); }, 2100},
      {"0/0", [] { (void)(Real(0.0f) / Real(0.0f)); }, 2100},
      {"overflow", [] { (void)(Real(3e38f) * Real(10.0f)); }, 2101},
      {"sqrt(-1)", [] { (void)sqrt(Real(-1.0f)); }, 2104},
      {"log10(0)", [] { (void)log10(Real(0.0f)); }, 2105},
      {"ln(-1)", [] { (void)log(Real(-1.0f)); }, 2105},
      {"(-2)**2.0", [] { (void)pow(Real(-2.0f), Real(2.0f)); }, 2133},
      {"0**-1.0", [] { (void)pow(Real(0.0f), Real(-1.0f)); }, 2134},
      {"exp(100)", [] { (void)exp(Real(100.0f)); }, 2103},
      {"trunc 3e9", [] { (void)to_int32(Real(3e9f)); }, 2101},
      {"narrow 1e300", [] { (void)narrow(Real64(1e300)); }, 2101},
      {"fine", [] { (void)(Real(1.0f) / Real(3.0f)); }, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(c.formula(), c.code);
  }
}

TEST(CheckedReal, PowerRules) {
  // pow tests for a zero exponent before it looks at the base, so neither a negative nor a zero
  // base reaches its fault here.
  EXPECT_EQ(pow(Real(-2.0f), Real(0.0f)).value(), 1.0f);
  EXPECT_EQ(pow(Real(0.0f), Real(0.0f)).value(), 1.0f);
  EXPECT_EQ(pow(Real(0.0f), Real(2.5f)).value(), 0.0f);
  EXPECT_EQ(pow(Real(3.0f), 2).value(), 9.0f);
}

TEST(CheckedReal, SinglePrecisionRounding) {
  // Each operation rounds to 32 bits: 2^24 + 1 is 2^24 again, so adding 1
  // twice leaves 16777216 (a sum kept in 64 bits would reach 16777218).
  EXPECT_EQ(((Real(16777216.0f) + Real(1.0f)) + Real(1.0f)).value(), 16777216.0f);
  // 0.1f + 0.2f is 0.300000011920928955078125, the float nearest 0.3.
  EXPECT_EQ((Real(0.1f) + Real(0.2f)).value(), 0.3f);
  EXPECT_EQ(to_int32(Real(2.99f)), 2);
  // Truncation goes toward zero; rounding down would give -1.
  EXPECT_EQ(to_int32(Real(-0.5f)), 0);
}

}  // namespace
}  // namespace console
