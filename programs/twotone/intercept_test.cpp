// The two-tone relations against worked cases: the 20 dB / 60 dB / 0 dBm
// measurement and its what-ifs, the magnitude rule for products down, and the
// strict "more than 1 dB below compression" test at its boundary.
#include "programs/twotone/intercept.hpp"

#include <gtest/gtest.h>

#include "console/expect_failure.hpp"

namespace twotone {
namespace {

TEST(Intercept, MeasurementOfTwentyGainSixtyDownZeroLevel) {
  const Real intercept = intercept_point(0.0f, 60.0f);
  EXPECT_EQ(intercept.value(), 30.0f);
  const Real compression = compression_level(intercept);
  // 30 - 14.4f in 32 bits, not 15.6 exactly.
  EXPECT_EQ(compression.value(), 15.6000004f);
  EXPECT_EQ(input_level(0.0f, 20.0f).value(), -20.0f);
  EXPECT_TRUE(clearly_below_compression(compression, 0.0f));
}

TEST(Intercept, NegativeProductsDownCountsAsItsMagnitude) {
  struct Case {
    float entered;
    float magnitude;
  };
  constexpr Case kCases[] = {{-60.0f, 60.0f}, {60.0f, 60.0f}, {-0.5f, 0.5f}, {0.0f, 0.0f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entered);
    const Real down = products_down_magnitude(c.entered);
    EXPECT_EQ(down.value(), c.magnitude);
    EXPECT_EQ(intercept_point(0.0f, down).value(), intercept_point(0.0f, c.magnitude).value());
  }
}

TEST(Intercept, FirstWhatIfLevelForRequiredProductsDown) {
  const Real intercept = intercept_point(0.0f, 60.0f);
  const Real compression = compression_level(intercept);
  const Real level = level_for_products_down(intercept, 40.0f);
  EXPECT_EQ(level.value(), 10.0f);
  EXPECT_EQ(input_level(level, 20.0f).value(), -10.0f);
  EXPECT_TRUE(clearly_below_compression(compression, level));
}

TEST(Intercept, SecondWhatIfProductsDownAtRequiredLevel) {
  struct Case {
    float required_level;
    float products_down;
    bool beyond;
    bool below_compression;
    float level_in;
  };
  // Intercept 30, compression 15.6, gain 20.
  constexpr Case kCases[] = {
      {30.0f, 0.0f, true, false, 10.0f},    // at the intercept point
      {35.0f, -10.0f, true, false, 15.0f},  // beyond it
      {5.0f, 50.0f, false, true, -15.0f},
      {29.5f, 1.0f, false, false, 9.5f},    // just below the intercept point
  };
  const Real intercept = intercept_point(0.0f, 60.0f);
  const Real compression = compression_level(intercept);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.required_level);
    const Real down = products_down_at_level(intercept, c.required_level);
    EXPECT_EQ(down.value(), c.products_down);
    EXPECT_EQ(beyond_intercept(down), c.beyond);
    EXPECT_EQ(clearly_below_compression(compression, c.required_level), c.below_compression);
    EXPECT_EQ(input_level(c.required_level, 20.0f).value(), c.level_in);
  }
}

TEST(Intercept, BelowCompressionIsStrict) {
  struct Case {
    float compression;
    float level;
    bool below;
  };
  constexpr Case kCases[] = {
      {15.6000004f, 14.6000004f, false},  // exactly 1 dB below: not shown
      {15.6000004f, 14.5999994f, true},   // one step further down
      {15.6000004f, 14.6000013f, false},
      {1.0f, 0.0f, false},
      {1.0f, -0.0000001f, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.compression << " " << c.level);
    EXPECT_EQ(clearly_below_compression(c.compression, c.level), c.below);
  }
}

TEST(Intercept, IntermediateOverflowIsRaised) {
  // 2.0 x 3e38 leaves the 32-bit range although the result would fit.
  EXPECT_FAILURE(intercept_point(3.0e38f, 0.0f), 2101, "REAL math overflow");
}

}  // namespace
}  // namespace twotone
