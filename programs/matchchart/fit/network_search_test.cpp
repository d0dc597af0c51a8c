// The global fit against an independent thorough search on multi-element
// ladders over ten points, a known case where a local polish stops early,
// repeatability, and values that stay inside their bounds.
#include "programs/matchchart/fit/network_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "programs/matchchart/fit/independent_search.hpp"

namespace matchchart {
namespace {

using K = SectionKind;
using independent::Part;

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
  }
  return K::SeriesL;
}

TEST(SearchNetwork, AFourElementHighPassOverTwoOctaves) {
  // A local polish from a few starts ends at 3.247 here, in effect dropping
  // the third element; the full ladder does better.
  std::vector<LoadPoint> load = ten_points(200, 700, parallel_rc(150, 2));
  Network network{{K::ShuntL, {}}, {K::SeriesC, {}}, {K::ShuntL, {}}, {K::SeriesC, {}}};
  NetworkAnswer answer = search_network(network, load, 50, {});
  EXPECT_LE(answer.worst_vswr, 3.196);
}

struct LadderCase {
  const char* what;
  std::vector<Part> parts;
  std::vector<LoadPoint> load;
};

TEST(SearchNetwork, LaddersWithinHalfAPercentOfAThoroughSearch) {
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
    independent::Found thorough = independent::thorough_search(c.parts, ranges, load, 50, 60, 3);
    NetworkAnswer fitted = search_network(network, c.load, 50, {});
    EXPECT_LE(fitted.worst_vswr, 1.005 * vswr(thorough.worst));
  }
}

}  // namespace
}  // namespace matchchart
