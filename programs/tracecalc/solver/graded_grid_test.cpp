// The grid lines: keys are lines, lines rise, spacing scales as 1/density
// and shrinks towards graded keys.
#include "programs/tracecalc/solver/graded_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tracecalc::solver {
namespace {

struct GridCase {
  const char* what;
  std::vector<GridKey> keys;
  double max_scale;
};

// Keys read {position, graded, far}. The cases vary what sets the local length: in "thick strip"
// it is the 0.035 between the two edges, in "microstrip width" the 1.5 to the centre because 450
// is far, and in "one segment" the distance of 2 is capped at max_scale 1.
const GridCase kCases[] = {
    {"microstrip width", {{0.0, false}, {1.5, true}, {450.0, false, true}}, 1.6},
    {"thick strip", {{0.0, false}, {1.6, true}, {1.635, true}, {500.0, false, true}}, 1.5},
    {"stripline", {{0.0, false}, {0.9, true}, {1.1, true}, {2.0, false}}, 0.5},
    {"unsorted keys", {{2.0, false}, {0.0, false}, {0.5, true}}, 10.0},
    {"one segment", {{-1.0, false}, {1.0, true}}, 1.0},
};

TEST(GradedGrid, EveryKeyIsALineAndLinesRise) {
  for (const GridCase& c : kCases) {
    SCOPED_TRACE(c.what);
    for (double density : {1.0, 3.0, 10.0}) {
      const std::vector<double> g = graded_grid(c.keys, density, c.max_scale);
      ASSERT_GE(g.size(), c.keys.size());
      // Exact comparison works because key positions are copied into the grid, not computed. It
      // needs cases whose keys are too far apart to be merged.
      for (const GridKey& k : c.keys) EXPECT_TRUE(std::find(g.begin(), g.end(), k.position) != g.end()) << k.position;
      // Strictly rising, since the solver divides by the width of each cell.
      for (std::size_t i = 1; i < g.size(); ++i) EXPECT_LT(g[i - 1], g[i]);
    }
  }
}

TEST(GradedGrid, TwiceTheDensityGivesAboutTwiceTheLines) {
  for (const GridCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Lines less one gives intervals. Each segment rounds its count up, so the ratio is only near
    // 2: an integral of 10.2 gives 11 intervals, and 20.4 gives 21.
    const double n1 = double(graded_grid(c.keys, 8.0, c.max_scale).size() - 1);
    const double n2 = double(graded_grid(c.keys, 16.0, c.max_scale).size() - 1);
    EXPECT_NEAR(n2 / n1, 2.0, 0.15);
  }
}

TEST(GradedGrid, SpacingShrinksTowardsAGradedKeyAsTheSquareRootOfTheDistance) {
  // Here c is 0.25/8 and the local length 1, so each side takes about 64 intervals, with the n-th
  // line (n/64)² from the key.
  const std::vector<double> g = graded_grid({{0.0, false}, {1.0, true}, {2.0, false}}, 8.0, 1.0);
  const std::size_t k = std::find(g.begin(), g.end(), 1.0) - g.begin();
  ASSERT_GT(k, 3u);
  // Lines at distances d_n ∝ n² from the key: the n-th spacing is 2n − 1
  // times the first (and the sides mirror each other).
  const double first = g[k + 1] - g[k];
  EXPECT_NEAR((g[k + 2] - g[k + 1]) / first, 3.0, 0.1);
  EXPECT_NEAR((g[k + 3] - g[k + 2]) / first, 5.0, 0.2);
  EXPECT_NEAR((g[k] - g[k - 1]) / first, 1.0, 1e-6);
  // Far from any key the grid is coarse.
  EXPECT_GT(g[1] - g[0], 20.0 * first);
}

TEST(GradedGrid, KeysCloserThanABillionthOfTheSpanAreOneLine) {
  // The span is 2, so keys within 2e-9 merge; these two are 1e-12 apart.
  const std::vector<double> g = graded_grid({{0.0, false}, {1.0, true}, {1.0 + 1e-12, true}, {2.0, false}}, 2.0, 1.0);
  EXPECT_EQ(std::count_if(g.begin(), g.end(), [](double x) { return std::abs(x - 1.0) < 1e-10; }), 1);
}

TEST(GradedGrid, FinestFeatureIsTheShortestDistanceFromAGradedKey) {
  // Written as a subtraction to repeat the code's rounding; the literal 0.035 could differ in the
  // last digits.
  EXPECT_DOUBLE_EQ(finest_feature({{0.0, false}, {1.6, true}, {1.635, true}, {500.0, false, true}}), 1.635 - 1.6);
  EXPECT_DOUBLE_EQ(finest_feature({{0.0, false}, {1.5, true}, {450.0, false, true}}), 1.5);
  EXPECT_TRUE(std::isinf(finest_feature({{0.0, false}, {1.0, false}})));
}

TEST(GradedGrid, ANarrowSegmentFarFromTheOriginIsGradedAsOneNearIt) {
  // A gap of 0.2 at 800: the finest samples of the segment lie closer to its
  // ends than a double can tell apart there, which must not cost the gap its
  // lines (nor give an infinite count).
  auto lines_in_gap = [](double at) {
    const std::vector<GridKey> keys{{0.0, false}, {at, true}, {at + 0.2, true}, {at + 4000.0, false, true}};
    const std::vector<double> g = graded_grid(keys, 4.0, 0.2);
    for (std::size_t i = 1; i < g.size(); ++i) EXPECT_LT(g[i - 1], g[i]);
    return std::count_if(g.begin(), g.end(), [at](double x) { return x > at && x < at + 0.2; });
  };
  const auto near = lines_in_gap(1.0);
  ASSERT_GT(near, 5);
  EXPECT_NEAR(double(lines_in_gap(800.0)), double(near), 0.1 * double(near));
}

TEST(GradedGrid, AnAxisBeyondItsLimitIsRefusedBeforeItIsBuilt) {
  const std::vector<GridKey> keys{{0.0, false}, {1.0, true}, {2.0, false}};
  EXPECT_THROW(graded_grid(keys, 1e9, 1.0), GridTooLarge);
}

}  // namespace
}  // namespace tracecalc::solver
