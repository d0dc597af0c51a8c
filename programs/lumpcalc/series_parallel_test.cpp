// Series-parallel conversion: 3 + j4 in series is 8.333 in parallel with
// j6.25, and back; a zero in a denominator raises the division failure.
#include "programs/lumpcalc/series_parallel.hpp"

#include <gtest/gtest.h>

#include "console/expect_failure.hpp"

namespace lumpcalc {
namespace {


TEST(SeriesParallel, SeriesToParallel) {
  struct Case {
    float Rs, Xs, Rp, Xp;
  };
  constexpr Case kCases[] = {
      {3.0f, 4.0f, 8.33333302f, 6.25f},    // prints 8.333 and 6.250
      {3.0f, -4.0f, 8.33333302f, -6.25f},  // a capacitive pair keeps its sign
      {1.0f, 1.0f, 2.0f, 2.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Rs << " " << c.Xs);
    const ParallelPair p = series_to_parallel(c.Rs, c.Xs);
    EXPECT_EQ(p.Rp.value(), c.Rp);
    EXPECT_EQ(p.Xp.value(), c.Xp);
  }
}

TEST(SeriesParallel, ParallelToSeries) {
  struct Case {
    float Rp, Xp, Rs, Xs;
  };
  constexpr Case kCases[] = {
      {8.333333f, 6.25f, 2.99999976f, 4.0f},  // prints 3.000 and 4.000
      {2.0f, 2.0f, 1.0f, 1.0f},
      {0.0f, 5.0f, 0.0f, 0.0f},  // a zero resistance shorts the pair
      {5.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Rp << " " << c.Xp);
    const SeriesPair s = parallel_to_series(c.Rp, c.Xp);
    EXPECT_EQ(s.Rs.value(), c.Rs);
    EXPECT_EQ(s.Xs.value(), c.Xs);
  }
}

TEST(SeriesParallel, ZeroDenominators) {
  EXPECT_FAILURE(series_to_parallel(0.0f, 4.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(series_to_parallel(3.0f, 0.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(parallel_to_series(0.0f, 0.0f), 2100, "REAL divide by zero");
}

}  // namespace
}  // namespace lumpcalc
