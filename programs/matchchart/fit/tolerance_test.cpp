// The tolerance figures against a brute-force Monte Carlo written here: its
// own cascade (independent_search's), its own random numbers (the standard
// library's Mersenne twister, ten times as many draws) and every corner
// enumerated by hand. Also the reading of --tolerance.
#include "programs/matchchart/fit/tolerance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "programs/matchchart/fit/independent_search.hpp"

namespace matchchart {
namespace {

using K = SectionKind;
using independent::Part;

TEST(Tolerance, AgreesWithABruteForceMonteCarlo) {
  struct Case {
    const char* what;
    std::vector<Part> parts;
    std::vector<double> values;  ///< uH and pF
    PartTolerance tolerance;
    double target;
  };
  const Case kCases[] = {
      {"an L network, 5 %", {Part::SeriesL, Part::ShuntC}, {0.0036587, 7.3175}, {0.05, 0.05, 0}, 1.05},
      {"a four-part ladder, L 2 %, C 5 %", {Part::ShuntC, Part::SeriesL, Part::ShuntC, Part::SeriesL},
       {27.828, 0.014305, 17.236, 0.024045}, {0.02, 0.05, 0}, 1.5},
      {"a high pass, C 10 % only", {Part::SeriesC, Part::ShuntL}, {6.8, 0.047}, {0, 0.1, 0}, 1.3},
  };
  // A load swinging across 420-450 MHz, 29 ohms with -7 to +37 ohms.
  std::vector<LoadPoint> load;
  std::vector<independent::LoadAt> at;
  for (int k = 0; k < 8; ++k) {
    const float F = 420 + 30.0f * static_cast<float>(k) / 7;
    const float X = -7 + 44 * static_cast<float>(k) / 7;
    load.push_back({F, {29, X}});
    at.push_back({F, {29, X}});
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Network network;
    for (std::size_t k = 0; k < c.parts.size(); ++k) {
      const Part p = c.parts[k];
      const bool inductor = p == Part::SeriesL || p == Part::ShuntL;
      const K kind = p == Part::SeriesL ? K::SeriesL : p == Part::ShuntL ? K::ShuntL : p == Part::SeriesC ? K::SeriesC : K::ShuntC;
      NetworkSection s{kind, {}};
      (inductor ? s.values.L : s.values.C) = static_cast<float>(c.values[k]);
      network.push_back(s);
    }
    const ToleranceFigures figures = tolerance_figures(network, load, 50, c.tolerance, {}, c.target);
    auto vswr = [](double G) { return (1 + G) / (1 - G); };
    auto spread = [&](std::size_t k) {
      const bool inductor = c.parts[k] == Part::SeriesL || c.parts[k] == Part::ShuntL;
      return inductor ? c.tolerance.L : c.tolerance.C;
    };
    // Every corner of the parts that vary.
    std::vector<std::size_t> varying;
    for (std::size_t k = 0; k < c.parts.size(); ++k)
      if (spread(k) > 0) varying.push_back(k);
    double worst_corner = 0;
    for (unsigned mask = 0; mask < (1u << varying.size()); ++mask) {
      std::vector<double> v = c.values;
      for (std::size_t j = 0; j < varying.size(); ++j)
        v[varying[j]] *= 1 + ((mask >> j) & 1 ? 1 : -1) * spread(varying[j]);
      worst_corner = std::max(worst_corner, vswr(independent::worst_reflection(c.parts, v, at, 50)));
    }
    EXPECT_EQ(figures.corners, 1 << varying.size());
    EXPECT_NEAR(figures.worst_corner_vswr, worst_corner, 2e-5 * worst_corner);
    // 100,000 draws of its own.
    std::mt19937_64 random(987654321);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<double> worst;
    for (int d = 0; d < 100000; ++d) {
      std::vector<double> v = c.values;
      for (std::size_t k = 0; k < v.size(); ++k) v[k] *= 1 + spread(k) * unit(random);
      worst.push_back(vswr(independent::worst_reflection(c.parts, v, at, 50)));
    }
    std::vector<double> sorted = worst;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[94999];
    const double yield = static_cast<double>(std::count_if(worst.begin(), worst.end(), [&](double w) { return w <= c.target; })) / 1e5;
    EXPECT_EQ(figures.draws, 10000);
    // Ten thousand draws put the percentile within a few tenths of a percent
    // of the distance from 1, and the yield within 0.005 (one sigma) of it.
    EXPECT_NEAR(figures.percentile_95_vswr - 1, p95 - 1, 0.02 * (p95 - 1));
    ASSERT_TRUE(figures.yield);
    EXPECT_NEAR(*figures.yield, yield, 0.015);
    EXPECT_LE(figures.percentile_95_vswr, figures.worst_corner_vswr * 1.05);
  }
}

TEST(Tolerance, ReadsEveryPartOrEachByName) {
  PartTolerance all = part_tolerance("5%");
  EXPECT_EQ(all.L, 0.05);
  EXPECT_EQ(all.C, 0.05);
  EXPECT_EQ(all.R, 0.05);
  PartTolerance each = part_tolerance("L=2%,C=5%");
  EXPECT_EQ(each.L, 0.02);
  EXPECT_EQ(each.C, 0.05);
  EXPECT_EQ(each.R, 0);
  for (const char* bad : {"5", "L=2", "Q=5%", "-1%", "100%", "L=x%", ""})
    EXPECT_THROW(part_tolerance(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace matchchart
