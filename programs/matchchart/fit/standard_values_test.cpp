// The E series, the neighbours of a value in them and the network of
// standard parts, against the published series and hand calculation.
#include "programs/matchchart/fit/standard_values.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "programs/matchchart/fit/fit_outcome.hpp"

namespace matchchart {
namespace {

TEST(StandardValues, TheSeries) {
  struct Case {
    ESeries series;
    std::size_t size;
    std::vector<double> some;
    std::vector<double> none;
  };
  const Case kCases[] = {
      {ESeries::E12, 12, {1.0, 2.2, 4.7, 8.2}, {1.1, 2.0, 5.1}},
      {ESeries::E24, 24, {1.0, 1.1, 2.0, 5.1, 9.1}, {1.05, 4.99}},
      {ESeries::E48, 48, {1.0, 1.05, 4.87, 9.53}, {1.02, 4.99, 9.76}},
      {ESeries::E96, 96, {1.0, 1.02, 4.99, 9.76}, {1.01, 5.0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(e_series_name(c.series));
    std::vector<double> values = decade_values(c.series);
    EXPECT_EQ(values.size(), c.size);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (double v : c.some) EXPECT_NE(std::find(values.begin(), values.end(), v), values.end()) << v;
    for (double v : c.none) EXPECT_EQ(std::find(values.begin(), values.end(), v), values.end()) << v;
    EXPECT_EQ(e_series(e_series_name(c.series)), c.series);
  }
  EXPECT_FALSE(e_series("E6"));
  EXPECT_FALSE(e_series("e24"));
}

TEST(StandardValues, NeighboursBelowAndAbove) {
  struct Case {
    ESeries series;
    double value;
    float below, above, nearest;
  };
  const Case kCases[] = {
      {ESeries::E24, 7.3174686, 6.8f, 7.5f, 7.5f},
      {ESeries::E12, 0.0036587, 0.0033f, 0.0039f, 0.0039f},  // 3.9/3.6587 < 3.6587/3.3
      {ESeries::E24, 0.0036587, 0.0036f, 0.0039f, 0.0036f},
      {ESeries::E24, 100, 100, 100, 100},
      {ESeries::E24, 1, 1, 1, 1},
      {ESeries::E12, 9.9, 8.2f, 10, 10},
      {ESeries::E24, 0.95, 0.91f, 1, 0.91f},  // 0.95/0.91 = 1.0440 < 1/0.95 = 1.0526
      {ESeries::E96, 4990, 4990, 4990, 4990},
      {ESeries::E48, 4990, 4870, 5110, 5110},  // 5110/4990 = 1.02405 < 4990/4870 = 1.02464
      {ESeries::E96, 0.1234, 0.1210f, 0.1240f, 0.1240f},
      // Powers of ten (as the 32-bit values the fit holds) are standard
      // values in every series, whichever way a logarithm rounds.
      {ESeries::E24, 1000, 1000, 1000, 1000},
      {ESeries::E12, 1e6, 1e6f, 1e6f, 1e6f},
      {ESeries::E24, 0.001f, 0.001f, 0.001f, 0.001f},
      {ESeries::E48, 0.01f, 0.01f, 0.01f, 0.01f},
      {ESeries::E96, 1e-12f, 1e-12f, 1e-12f, 1e-12f},
      // Either side of a decade: 1000/999.9 < 999.9/910, 1000.1/1000 < 1200/1000.1.
      {ESeries::E24, 999.9, 910, 1000, 1000},
      {ESeries::E12, 1000.1, 1000, 1200, 1000},
      {ESeries::E96, 0.00099999, 0.000976f, 0.001f, 0.001f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << e_series_name(c.series) << " " << c.value);
    Neighbours n = standard_neighbours(c.series, c.value);
    EXPECT_EQ(n.below, c.below);
    EXPECT_EQ(n.above, c.above);
    EXPECT_EQ(n.nearest, c.nearest);
  }
}

TEST(StandardValues, BestCombinationOfNeighboursWithItsOwnVSWR) {
  // The fitted match of 25 + j15 ohms at 435 MHz; by hand, at E24:
  // L 3.6 nH / 3.9 nH with C 6.8 pF / 7.5 pF give VSWR 1.0733, 1.0260,
  // 1.0790 and 1.0375: the best is 3.6 nH with 7.5 pF.
  Network fitted{{SectionKind::SeriesL, {}}, {SectionKind::ShuntC, {}}};
  fitted[0].values.L = 0.0036587f;
  fitted[1].values.C = 7.3174686f;
  std::vector<LoadPoint> load{{435, {25, 15}}};
  NetworkAnswer e24 = standard_network(fitted, load, 50, ESeries::E24);
  EXPECT_EQ(e24.network[0].values.L, 0.0036f);
  EXPECT_EQ(e24.network[1].values.C, 7.5f);
  EXPECT_NEAR(e24.worst_vswr, 1.026033, 2e-5);
  // Lines and transformers keep their fitted values.
  Network mixed{{SectionKind::Transformer, {}}, {SectionKind::SeriesR, {}}};
  mixed[0].values.n = 1.2345f;
  mixed[1].values.R = 47.3f;
  NetworkAnswer parts = standard_network(mixed, load, 50, ESeries::E12);
  EXPECT_EQ(parts.network[0].values.n, 1.2345f);
  // 47.3 lies between 47 and 56; 1.2345 (25 + j15) = 30.86 + j18.52, and
  // with 47 ohms 77.86 + j18.52 is nearer 50 ohms than 86.86 + j18.52.
  EXPECT_EQ(parts.network[1].values.R, 47.0f);
}

/// Every E12 value from 1e-4 to 1e5 (pF or uH), from the published
/// mantissas, each the float nearest its decimal.
std::vector<float> every_e12_value(double low, double high) {
  const char* const kMantissas[] = {"10", "12", "15", "18", "22", "27", "33", "39", "47", "56", "68", "82"};
  std::vector<float> out;
  for (int e = -6; e <= 5; ++e)
    for (const char* m : kMantissas) {
      const float v = std::stof(std::string(m) + "e" + std::to_string(e));
      if (v >= low && v <= high) out.push_back(v);
    }
  return out;
}

TEST(StandardValues, TheBestE12NetworkAgainstEveryPairOfParts) {
  // Two-part networks in a box of three to four decades: the standard-value
  // network the fit gives against every pair of E12 values in the box, with
  // ideal parts and with lossy ones.
  struct Case {
    const char* what;
    Network network;
    std::vector<LoadPoint> load;
    PartQuality quality;
  };
  using K = SectionKind;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<LoadPoint> antenna;
  for (int k = 0; k < 8; ++k) {
    const float F = 420 + 30.0f * static_cast<float>(k) / 7;
    antenna.push_back({F, {29, -7 + 44 * static_cast<float>(k) / 7}});
  }
  const Case kCases[] = {
      {"series L, shunt C at one point", {{K::SeriesL, {}}, {K::ShuntC, {}}}, {{435, {25, 15}}}, {inf, inf}},
      {"shunt C, series L over a band", {{K::ShuntC, {}}, {K::SeriesL, {}}}, antenna, {inf, inf}},
      {"series C, shunt L over a band", {{K::SeriesC, {}}, {K::ShuntL, {}}}, antenna, {inf, inf}},
      {"series L, shunt C, lossy parts", {{K::SeriesL, {}}, {K::ShuntC, {}}}, antenna, {30, 200}},
      {"shunt L, series C at 200 ohms", {{K::ShuntL, {}}, {K::SeriesC, {}}}, {{100, {200, -40}}, {110, {190, -20}}},
       {inf, inf}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FitRequest request;
    request.network = c.network;
    request.fit.bounds.C = {0.1, 1000};
    request.fit.bounds.L = {0.001, 1};
    request.series = ESeries::E12;
    if (std::isfinite(c.quality.QL)) request.quality = c.quality;
    request.points = c.load;
    const FitOutcome outcome = compute_fit(request);
    ASSERT_TRUE(outcome.standard);
    const bool lossy = std::isfinite(c.quality.QL);
    const double found = lossy ? outcome.lossy->worst_vswr : outcome.standard->worst_vswr;

    double best = inf;
    float best_a = 0, best_b = 0;
    Network trial = c.network;
    auto values_of = [](SectionKind kind) {
      bool inductor = kind == K::SeriesL || kind == K::ShuntL;
      return inductor ? every_e12_value(0.001, 1) : every_e12_value(0.1, 1000);
    };
    for (float a : values_of(c.network[0].kind))
      for (float b : values_of(c.network[1].kind)) {
        parameter_value(trial[0].values, free_parameters(trial[0].kind)[0]) = a;
        parameter_value(trial[1].values, free_parameters(trial[1].kind)[0]) = b;
        double v = lossy ? evaluate_with_losses(trial, c.load, 50, c.quality).worst_vswr
                         : evaluate_network(trial, c.load, 50).worst_vswr;
        if (v < best) best = v, best_a = a, best_b = b;
      }
    EXPECT_EQ(found, best) << "at " << best_a << ", " << best_b << [&] {
      std::string t = "; found";
      for (const NetworkSection& n : outcome.standard->network)
        t += " " + std::to_string(parameter_value(n.values, free_parameters(n.kind)[0]));
      t += "; fitted";
      for (const LocalFit& o : outcome.search.optima) {
        t += " [" + std::to_string(o.worst_vswr);
        for (const NetworkSection& n : o.network) t += " " + std::to_string(parameter_value(n.values, free_parameters(n.kind)[0]));
        t += "]";
      }
      return t;
    }();
  }
}

}  // namespace
}  // namespace matchchart
