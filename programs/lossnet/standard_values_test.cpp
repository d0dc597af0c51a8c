// The E series: the three-digit series against 10^(i/n) rounded, as they
// are defined, and the nearest value worked by hand at decade edges.
#include "programs/lossnet/standard_values.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace lossnet {
namespace {

TEST(LossnetStandardValues, ThreeDigitSeriesAreRoundedPowers) {
  for (const char* name : {"E48", "E96"}) {
    SCOPED_TRACE(name);
    ValueSeries series = *value_series_named(name);
    const int n = static_cast<int>(series.decade.size());
    ASSERT_EQ(std::to_string(n), std::string(name).substr(1));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(series.decade[i], std::lround(100 * std::pow(10.0, i / double(n))));
    }
  }
  for (const char* name : {"E6", "E12", "E24"}) {
    ValueSeries series = *value_series_named(name);
    EXPECT_EQ(std::to_string(series.decade.size()), std::string(name).substr(1));
  }
  EXPECT_FALSE(value_series_named("E192").has_value());
  EXPECT_FALSE(value_series_named("e24").has_value());
}

TEST(LossnetStandardValues, NearestByRatio) {
  struct Case {
    const char* series;
    double ohms, expected;
  };
  const Case kCases[] = {
      {"E24", 96.248, 100},   // 100/96.248 = 1.039 < 96.248/91 = 1.058
      {"E24", 71.151, 68},    // 71.151/68 = 1.046 < 75/71.151 = 1.054
      {"E24", 50, 51},        // 51/50 = 1.02 < 50/47 = 1.064
      {"E24", 4.7, 4.7},
      {"E24", 0.0123, 0.012},  // 1.025 < 1.057
      {"E24", 9.6, 10},        // across the decade's edge: 1.042 < 1.055
      {"E6", 27, 33},          // 33/27 = 1.222 < 27/22 = 1.227
      {"E12", 1e6, 1e6},
      {"E96", 108.114, 107},   // 1.0104 < 1.0174
      {"E48", 23.124, 22.6},   // 1.0232 < 1.0249
      {"E6", 1000, 1000},
      // Geometric midpoint of 10 and 15 is √150 = 12.247: just below goes down.
      {"E6", 12.24, 10},      {"E6", 12.26, 15},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.series << " " << c.ohms);
    EXPECT_NEAR(nearest_standard_value(*value_series_named(c.series), c.ohms), c.expected,
                c.expected * 1e-12);
  }
}

}  // namespace
}  // namespace lossnet
