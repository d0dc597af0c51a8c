// The fit against L-networks, a transformer and a stub worked by hand, a
// ten-point load against a dense grid search over the same bounds, four-
// element ladders against an independent thorough search, repeated runs, and
// the networks it refuses. Hand values use the exact pi; the program's
// 3.141593 moves them by less than 1e-6 relative.
#include "programs/matchchart/fit/fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <stdexcept>

#include "programs/matchchart/fit/independent_search.hpp"

namespace matchchart {
namespace {

using K = SectionKind;
using independent::Part;

Network sections(std::initializer_list<K> kinds) {
  Network network;
  for (K kind : kinds) network.push_back({kind, {}});
  return network;
}

struct HandCase {
  const char* what;
  Network network;
  LoadPoint load;
  std::vector<double> values;  ///< the free values of each section in order
};

TEST(FitNetwork, FindsTheHandCalculatedMatches) {
  NetworkSection stub{K::ShuntLine, {}};
  stub.values.Zl = 50;
  stub.values.v = 1;
  stub.values.stub = 'S';
  const HandCase kCases[] = {
      // Series L brings 25 + j15 to 25 + j25, whose admittance is 0.02 - j0.02:
      // XL = 10 ohms and B = 0.02 S at 435 MHz.
      {"25 + j15 at 435 MHz: series L, then shunt C", sections({K::SeriesL, K::ShuntC}), {435, {25, 15}},
       {0.0036587343, 7.3174686}},
      // Q = sqrt(200/50 - 1): B = sqrt(3)/200 S, then XL = 50 sqrt(3) ohms.
      {"200 ohms at 100 MHz: shunt C, then series L", sections({K::ShuntC, K::SeriesL}), {100, {200, 0}},
       {13.783222, 0.13783222}},
      {"12.5 ohms: a transformer of 4", sections({K::Transformer}), {10, {12.5f, 0}}, {4}},
      // 25 - j25 has the admittance 0.02 + j0.02; a 45 degree shorted stub of
      // 50 ohms (Xp = 50) takes the susceptance away: 45 * 39.37 / 120 inches.
      {"25 - j25 at 100 MHz: a shorted stub", Network{stub}, {100, {25, -25}}, {14.76375}},
  };
  for (const HandCase& c : kCases) {
    SCOPED_TRACE(c.what);
    NetworkAnswer answer = fit_network(c.network, {c.load}, 50);
    EXPECT_LT(answer.worst_vswr, 1.001);
    std::size_t k = 0;
    for (const NetworkSection& s : answer.network)
      for (SectionParameter q : free_parameters(s.kind)) {
        double found = parameter_value(s.values, q);
        if (q == SectionParameter::len) found = std::fmod(found, 59.055);  // a 180 degree stub is the same
        EXPECT_NEAR(found, c.values[k], 2e-4 * c.values[k]) << parameter_name(q);
        ++k;
      }
    ASSERT_EQ(k, c.values.size());
    EXPECT_EQ(answer.network[0].values.Zl, c.network[0].values.Zl);  // fixed values stay
  }
}

/// A load like an antenna's across 400 to 490 MHz.
std::vector<LoadPoint> ten_point_load() {
  std::vector<LoadPoint> points;
  for (int k = 0; k < 10; ++k)
    points.push_back({400.0f + 10.0f * static_cast<float>(k),
                      {18.0f + 3.0f * static_cast<float>(k), -40.0f + 9.0f * static_cast<float>(k)}});
  return points;
}

TEST(FitNetwork, TenPointsNoWorseThanADenseGrid) {
  FitOptions options;
  options.bounds.L = {0.001, 1};
  options.bounds.C = {0.1, 100};
  const Network network = sections({K::SeriesL, K::ShuntC});
  std::vector<LoadPoint> points = ten_point_load();
  NetworkAnswer fitted = fit_network(network, points, 50, options);

  // 400 x 400 values, evenly spaced in log over the same bounds.
  constexpr int kSteps = 400;
  double grid_worst = INFINITY;
  Network trial = network;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      trial[0].values.L = static_cast<float>(0.001 * std::pow(1000.0, i / (kSteps - 1.0)));
      trial[1].values.C = static_cast<float>(0.1 * std::pow(1000.0, j / (kSteps - 1.0)));
      grid_worst = std::min(grid_worst, evaluate_network(trial, points, 50).worst_vswr);
    }
  EXPECT_LE(fitted.worst_vswr, grid_worst);
  // A poor grid must not hide a poor fit: the network does better than none.
  double bare = 0;
  for (const LoadPoint& p : points) bare = std::max(bare, vswr_of(p.Z.R, p.Z.X, 50));
  EXPECT_LT(fitted.worst_vswr, bare);
  // The answer is what the section arithmetic gives for its values.
  NetworkAnswer again = evaluate_network(fitted.network, points, 50);
  EXPECT_EQ(again.worst_vswr, fitted.worst_vswr);
}

TEST(FitNetwork, RepeatedRunsGiveTheSameAnswer) {
  const Network network = sections({K::ShuntL, K::SeriesC, K::ShuntC});
  std::vector<LoadPoint> points = ten_point_load();
  NetworkAnswer first = fit_network(network, points, 50);
  NetworkAnswer second = fit_network(network, points, 50);
  ASSERT_EQ(first.network.size(), second.network.size());
  for (std::size_t s = 0; s < first.network.size(); ++s) {
    EXPECT_EQ(first.network[s].values.L, second.network[s].values.L);
    EXPECT_EQ(first.network[s].values.C, second.network[s].values.C);
  }
  EXPECT_EQ(first.worst_vswr, second.worst_vswr);
}

TEST(FitNetwork, KeepsValuesInsideTheirBounds) {
  FitOptions options;
  options.bounds.C = {1, 2};  // too small to match: the fit sits on a bound
  NetworkAnswer answer = fit_network(sections({K::SeriesL, K::ShuntC}), {{435, {25, 15}}}, 50, options);
  EXPECT_GE(answer.network[1].values.C, 1);
  EXPECT_LE(answer.network[1].values.C, 2);
  EXPECT_GT(answer.worst_vswr, 1.001);
  EXPECT_GT(answer.network[0].values.L, 0);
}

TEST(FitNetwork, RefusesWhatItCannotFit) {
  std::vector<LoadPoint> load{{435, {25, 15}}};
  EXPECT_THROW(fit_network({}, load, 50), std::invalid_argument);
  EXPECT_THROW(fit_network(sections({K::SeriesL, K::ShuntC, K::SeriesL, K::ShuntC, K::SeriesL}), load, 50),
               std::invalid_argument);
  EXPECT_THROW(fit_network(sections({K::SeriesL}), {}, 50), std::invalid_argument);
  FitOptions reversed;
  reversed.bounds.L = {10, 1};
  EXPECT_THROW(fit_network(sections({K::SeriesL}), load, 50, reversed), std::invalid_argument);
  FitOptions zero;
  zero.bounds.C = {0, 10};
  EXPECT_THROW(fit_network(sections({K::SeriesC}), load, 50, zero), std::invalid_argument);
  EXPECT_THROW(fit_network(sections({K::SeriesLine}), load, 50), std::invalid_argument);  // v = 0
}

TEST(EvaluateNetwork, AFaultGivesAnInfiniteVSWR) {
  Network open = sections({K::SeriesC});  // C = 0: division by zero
  NetworkAnswer answer = evaluate_network(open, {{100, {50, 0}}}, 50);
  EXPECT_TRUE(std::isinf(answer.worst_vswr));
  EXPECT_TRUE(answer.trace.empty());
}

/// Ten points evenly from `low` to `high` MHz of the impedance `Z(f)`.
template <typename Impedance>
std::vector<LoadPoint> ten_points(double low, double high, Impedance Z) {
  std::vector<LoadPoint> points;
  for (int k = 0; k < 10; ++k) {
    double f = low + (high - low) * k / 9;
    std::complex<double> z = Z(f);
    points.push_back({static_cast<float>(f), {static_cast<float>(z.real()), static_cast<float>(z.imag())}});
  }
  return points;
}

/// R in parallel with C (pF) at f MHz.
auto parallel_rc(double R, double C) {
  return [=](double f) { return 1.0 / std::complex<double>(1 / R, 2 * M_PI * f * 1e6 * C * 1e-12); };
}
/// R in series with L (nH).
auto series_rl(double R, double L) {
  return [=](double f) { return std::complex<double>(R, 2 * M_PI * f * 1e6 * L * 1e-9); };
}
/// R in series with C (pF).
auto series_rc(double R, double C) {
  return [=](double f) { return std::complex<double>(R, -1 / (2 * M_PI * f * 1e6 * C * 1e-12)); };
}

double vswr(double G) { return (1 + G) / (1 - G); }

SectionKind kind_of(Part p) {
  switch (p) {
    case Part::SeriesL: return K::SeriesL;
    case Part::SeriesC: return K::SeriesC;
    case Part::ShuntL: return K::ShuntL;
    case Part::ShuntC: return K::ShuntC;
    default: break;
  }
  return K::SeriesL;
}

TEST(FitNetwork, AFourElementHighPassOverTwoOctaves) {
  // A local polish from a few starts ends at 3.247 here, in effect dropping
  // the third element; the full ladder does better.
  std::vector<LoadPoint> load = ten_points(200, 700, parallel_rc(150, 2));
  Network network{{K::ShuntL, {}}, {K::SeriesC, {}}, {K::ShuntL, {}}, {K::SeriesC, {}}};
  NetworkAnswer answer = fit_network(network, load, 50);
  EXPECT_LE(answer.worst_vswr, 3.196);
}

struct LadderCase {
  const char* what;
  std::vector<Part> parts;
  std::vector<LoadPoint> load;
};

TEST(FitNetwork, LaddersWithinHalfAPercentOfAThoroughSearch) {
  const LadderCase kCases[] = {
      {"150 ohms || 2 pF, 200-700 MHz, high-pass", {Part::ShuntL, Part::SeriesC, Part::ShuntL, Part::SeriesC},
       ten_points(200, 700, parallel_rc(150, 2))},
      {"10 ohms + 20 nH, 100-300 MHz, low-pass", {Part::ShuntC, Part::SeriesL, Part::ShuntC, Part::SeriesL},
       ten_points(100, 300, series_rl(10, 20))},
      {"300 ohms || 3 pF, 400-600 MHz, three parts", {Part::SeriesL, Part::ShuntC, Part::SeriesL},
       ten_points(400, 600, parallel_rc(300, 3))},
      {"25 ohms + 10 pF, 300-500 MHz, mixed", {Part::SeriesL, Part::ShuntC, Part::SeriesC, Part::ShuntL},
       ten_points(300, 500, series_rc(25, 10))},
  };
  const FitBounds bounds;
  for (const LadderCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Network network;
    std::vector<independent::Range> ranges;
    for (Part p : c.parts) {
      network.push_back({kind_of(p), {}});
      bool inductor = p == Part::SeriesL || p == Part::ShuntL;
      ranges.push_back(inductor ? independent::Range{bounds.L.low, bounds.L.high}
                                : independent::Range{bounds.C.low, bounds.C.high});
    }
    std::vector<independent::LoadAt> load;
    for (const LoadPoint& p : c.load) load.push_back({p.F, {p.Z.R, p.Z.X}});
    independent::Found thorough = independent::thorough_search(c.parts, ranges, load, 50, 40, 3);
    NetworkAnswer fitted = fit_network(network, c.load, 50);
    EXPECT_LE(fitted.worst_vswr, 1.005 * vswr(thorough.worst));
  }
}

}  // namespace
}  // namespace matchchart
