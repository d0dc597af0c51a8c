// The charts' geometry against the device itself: every hatched segment of
// a stability circle's unstable side is unstable by |Gamma_in| (or
// |Gamma_out|) worked at its ends and middle, and each visible arc of a
// circle lies on the circle and within the chart.
#include "programs/matchchart/amp/plane_charts.hpp"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace matchchart::amp {
namespace {

Complex polar_degrees(double magnitude, double degrees) {
  return portable_math::polar(magnitude, degrees * std::numbers::pi / 180);
}

TEST(PlaneCharts, HatchingLiesOnTheUnstableSide) {
  // Pozar's Example 12.2 device (potentially unstable) and random ones.
  std::vector<TwoPortMatrix> devices{{polar_degrees(0.894, -60.6), polar_degrees(0.020, 62.4),
                                      polar_degrees(3.122, 123.6), polar_degrees(0.781, -27.6)}};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> angle(-180, 180), small(0.1, 1.2), gain(1, 5), back(0.02, 0.3);
  for (int k = 0; k < 40; ++k)
    devices.push_back({polar_degrees(small(random), angle(random)), polar_degrees(back(random), angle(random)),
                       polar_degrees(gain(random), angle(random)), polar_degrees(small(random), angle(random))});
  int segments = 0;
  for (std::size_t d = 0; d < devices.size(); ++d) {
    SCOPED_TRACE(d);
    const TwoPortMatrix& S = devices[d];
    const Stability s = stability_of(S);
    for (const auto& run : unstable_hatching(s.load)) {
      ASSERT_EQ(run.size(), 2u);
      for (Complex G : {run[0], run[1], (run[0] + run[1]) * 0.5}) {
        EXPECT_LE(portable_math::abs(G), 1 + 1e-12);
        // Right at the circle the test is too close to call.
        if (std::abs(portable_math::abs(G - s.load.circle->centre) - s.load.circle->radius) > 1e-3) {
          EXPECT_FALSE(load_is_stable(S, G)) << G.real() << " " << G.imag();
        }
      }
      ++segments;
    }
    for (const auto& run : unstable_hatching(s.source))
      for (Complex G : {run[0], run[1], (run[0] + run[1]) * 0.5})
        if (std::abs(portable_math::abs(G - s.source.circle->centre) - s.source.circle->radius) > 1e-3) {
          EXPECT_FALSE(source_is_stable(S, G));
        }
    for (const Circle* c : {s.load.circle ? &*s.load.circle : nullptr, s.source.circle ? &*s.source.circle : nullptr}) {
      if (!c) continue;
      for (const auto& arc : visible_arcs(*c))
        for (Complex G : arc) {
          EXPECT_LE(portable_math::abs(G), 1 + 1e-12);
          EXPECT_NEAR(portable_math::abs(G - c->centre), c->radius, 1e-12 * std::max(1.0, c->radius));
        }
    }
  }
  EXPECT_GT(segments, 100);  // the devices do have unstable loads in the chart
}

TEST(PlaneCharts, AStableDeviceHasNoHatchingInTheChart) {
  // Pozar's Example 12.3 device is unconditionally stable: both circles lie
  // wholly outside the unit circle, and nothing is hatched or drawn.
  const TwoPortMatrix S{polar_degrees(0.72, -116), polar_degrees(0.03, 57), polar_degrees(2.60, 76),
                        polar_degrees(0.73, -54)};
  const Stability s = stability_of(S);
  EXPECT_TRUE(unstable_hatching(s.load).empty());
  EXPECT_TRUE(unstable_hatching(s.source).empty());
  EXPECT_TRUE(visible_arcs(*s.load.circle).empty());
  // A circle wholly inside the chart is one closed run.
  std::vector<std::vector<Complex>> arcs = visible_arcs({{0.2, 0.1}, 0.3});
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].front(), arcs[0].back());
}

}  // namespace
}  // namespace matchchart::amp
