// Reflection, VSWR, return loss and mismatch loss against hand values, the
// figures that are absent, and the worst points of both sides.
#include "programs/matchchart/fit/match_figures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace matchchart {
namespace {

TEST(ReflectionFigures, HandValues) {
  const struct {
    const char* what;
    double R, X;
    double gamma;
    std::optional<double> vswr, rl, ml;
  } kCases[] = {
      // G = 1/3: RL = 20 log10 3, ML = -10 log10 (8/9).
      {"100 ohms", 100, 0, 1.0 / 3, 2.0, 9.5424250943932, 0.51152522447381},
      // G = (-25 + j25)/(75 + j25), |G| = 1/sqrt(5): VSWR = (3 + sqrt 5)/2,
      // RL = 10 log10 5, ML = -10 log10 (4/5).
      {"25 + j25", 25, 25, 1 / std::sqrt(5.0), 2.6180339887499, 6.9897000433602, 0.96910013008056},
      {"a match", 50, 0, 0, 1.0, std::nullopt, 0.0},
      {"a pure reactance", 0, 50, 1, std::nullopt, std::nullopt, std::nullopt},
      {"a negative resistance", -25, 0, 3, std::nullopt, std::nullopt, std::nullopt},
      {"minus Z0", -50, 0, 1, std::nullopt, std::nullopt, std::nullopt},
  };
  auto same = [](std::optional<double> got, std::optional<double> want) {
    ASSERT_EQ(got.has_value(), want.has_value());
    if (want) {
      EXPECT_NEAR(*got, *want, 1e-11 * std::max(1.0, *want));
    }
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ReflectionFigures f = reflection_figures(c.R, c.X, 50);
    EXPECT_NEAR(f.gamma, c.gamma, 1e-14);
    same(f.vswr, c.vswr);
    same(f.return_loss_dB, c.rl);
    same(f.mismatch_loss_dB, c.ml);
  }
}

TEST(MatchFigures, BothSidesAndTheirWorstPoints) {
  std::vector<LoadPoint> load{{100, {100, 0}}, {200, {25, 25}}, {300, {40, 0}}};
  std::vector<Impedance> matched{{55, 0}, {50, 5}, {45, 0}};
  MatchFigures f = match_figures(load, matched, 50);
  ASSERT_EQ(f.points.size(), 3u);
  EXPECT_EQ(f.points[1].F, 200);
  EXPECT_EQ(f.worst_load, 1u);  // |G| 0.447 beats 1/3 and 1/9
  // 55 ohms: 5/105; 50 + j5: 5/100.1...; 45 ohms: 5/95, the largest.
  EXPECT_EQ(f.worst_matched, 2u);
  EXPECT_NEAR(f.points[2].matched.gamma, 5.0 / 95, 1e-15);
  // A network whose arithmetic faulted reflects everything.
  MatchFigures faulted = match_figures(load, {}, 50);
  EXPECT_EQ(faulted.points[0].matched.gamma, 1);
  EXPECT_FALSE(faulted.points[0].matched.vswr);
}

}  // namespace
}  // namespace matchchart
