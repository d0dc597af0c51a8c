// The fit against an independent thorough search over a table of random
// passive loads and ladders of two to four sections of every reactive kind,
// in the default bounds: the fit's worst VSWR must be within 0.1 % of the
// best the independent search finds (or better). Also the search's record:
// the local optima it states are real (each evaluates to its figure) and
// the best of them is the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/independent_search.hpp"

namespace matchchart {
namespace {

using K = SectionKind;
using independent::Part;

struct Kind {
  Part part;
  K kind;
  char stub;
};

constexpr Kind kKinds[] = {
    {Part::SeriesL, K::SeriesL, 'S'},       {Part::SeriesC, K::SeriesC, 'S'},
    {Part::ShuntL, K::ShuntL, 'S'},         {Part::ShuntC, K::ShuntC, 'S'},
    {Part::SeriesLC, K::SeriesTunedSeriesLC, 'S'}, {Part::SeriesTank, K::SeriesTunedParallelLC, 'S'},
    {Part::ShuntLC, K::ShuntTunedSeriesLC, 'S'},   {Part::ShuntTank, K::ShuntTunedParallelLC, 'S'},
    {Part::SeriesLine, K::SeriesLine, 'S'}, {Part::ShortedStub, K::ShuntLine, 'S'},
    {Part::OpenStub, K::ShuntLine, 'O'},    {Part::Transformer, K::Transformer, 'S'},
};

/// A random passive load over a random band: one of five circuit models,
/// R from 5 to 500 ohms, reactances up to a few times R at the centre.
std::vector<LoadPoint> random_load(std::mt19937_64& random, int points) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double R = 5 * std::pow(100.0, unit(random));
  const double centre = 50 * std::pow(20.0, unit(random));
  const double width = 0.02 + 0.28 * unit(random);
  const double X = R * (0.2 + 2.8 * unit(random));  // the reactive part's size at the centre
  const int model = static_cast<int>(unit(random) * 5);
  const double w0 = 2 * M_PI * centre;
  const double L = X / w0, C = 1 / (w0 * X);  // uH and uF at the centre
  std::vector<LoadPoint> load;
  for (int k = 0; k < points; ++k) {
    const double F = points == 1 ? centre : centre * (1 - width / 2 + width * k / (points - 1));
    const double w = 2 * M_PI * F;
    const std::complex<double> j(0, 1);
    std::complex<double> Z;
    switch (model) {
      case 0: Z = R + j * (w * L - 1 / (w * C * 2)); break;                    // series RLC, off resonance
      case 1: Z = 1.0 / (1.0 / R + j * w * C); break;                          // R || C
      case 2: Z = R + j * w * L; break;                                        // R + L
      case 3: Z = 1.0 / (1.0 / R + 1.0 / (j * w * L)); break;                  // R || L
      default: Z = j * w * L * 0.5 + 1.0 / (1.0 / R + j * w * C); break;      // L + (R || C)
    }
    load.push_back({static_cast<float>(F), {static_cast<float>(Z.real()), static_cast<float>(Z.imag())}});
  }
  return load;
}

double vswr(double G) { return (1 + G) / (1 - G); }

TEST(FitSearch, WithinATenthOfAPercentOfAnIndependentThoroughSearch) {
  // Each ladder by its kinds' indices in kKinds; every kind appears in two,
  // three and four sections.
  const std::vector<std::vector<int>> kLadders = {
      {0, 3},     {3, 0},       {1, 2},        {2, 1},        {4, 3},        {5, 3},       {6, 0},
      {7, 0},     {8, 3},       {9, 0},        {10, 1},       {11, 4},       {0, 3, 0},    {3, 0, 3},
      {2, 1, 2},  {1, 2, 1},    {4, 7, 0},     {5, 6, 1},     {8, 9, 3},     {11, 3, 0},   {10, 8, 0},
      {6, 5, 3},  {0, 3, 0, 3}, {3, 0, 3, 0},  {2, 1, 2, 1},  {1, 2, 1, 2},  {0, 3, 1, 2}, {4, 3, 0, 7},
      {8, 9, 8, 10}, {11, 0, 3, 1}, {5, 7, 0, 3}, {6, 4, 2, 1}, {2, 0, 3, 9},
  };
  std::mt19937_64 random(20270103);
  const FitBounds bounds;
  int index = 0;
  for (const std::vector<int>& ladder : kLadders) {
    const int points = index % 7 == 3 ? 1 : index % 7 == 5 ? 5 : 10;
    std::vector<LoadPoint> load = random_load(random, points);
    ++index;
    std::string what = "case " + std::to_string(index) + ":";
    Network network;
    std::vector<Part> parts;
    std::vector<independent::Range> ranges;
    double lowest = INFINITY;
    for (const LoadPoint& p : load) lowest = std::min(lowest, static_cast<double>(p.F));
    for (int k : ladder) {
      const Kind& kind = kKinds[k];
      what += std::string(" ") + section_name(kind.kind) + (kind.stub == 'O' ? "(open)" : "");
      NetworkSection section{kind.kind, {}};
      section.values.Zl = 50;
      section.values.v = 1;
      section.values.stub = kind.stub;
      network.push_back(section);
      parts.push_back(kind.part);
      switch (kind.part) {
        case Part::SeriesL: case Part::ShuntL: ranges.push_back({bounds.L.low, bounds.L.high}); break;
        case Part::SeriesC: case Part::ShuntC: ranges.push_back({bounds.C.low, bounds.C.high}); break;
        case Part::SeriesLC: case Part::SeriesTank: case Part::ShuntLC: case Part::ShuntTank:
          ranges.push_back({bounds.L.low, bounds.L.high});
          ranges.push_back({bounds.C.low, bounds.C.high});
          break;
        case Part::SeriesLine: case Part::ShortedStub: case Part::OpenStub:
          // One wavelength at the lowest frequency, as the fit's default.
          ranges.push_back({0, 360 * 39.37 / (1.2 * lowest), true});
          break;
        case Part::Transformer: ranges.push_back({bounds.n.low, bounds.n.high}); break;
      }
    }
    SCOPED_TRACE(what);
    std::vector<independent::LoadAt> at;
    for (const LoadPoint& p : load) at.push_back({p.F, {p.Z.R, p.Z.X}});
    const independent::Found thorough = independent::thorough_search(parts, ranges, at, 50, 150, 3);
    SearchRecord record;
    const NetworkAnswer fitted = fit_network(network, load, 50, {}, record);
    EXPECT_LE(fitted.worst_vswr, 1.001 * vswr(thorough.worst)) << "independent: " << vswr(thorough.worst) << [&] {
      std::string text = " at";
      for (double v : thorough.values) text += " " + std::to_string(v);
      text += "; load";
      for (const LoadPoint& p : load)
        text += " --point " + std::to_string(p.F) + ":" + std::to_string(p.Z.R) + "," + std::to_string(p.Z.X);
      return text;
    }();
    // The record: the best optimum is the answer, every optimum is what its
    // network gives, and the starts add up.
    ASSERT_FALSE(record.optima.empty());
    EXPECT_EQ(record.optima.front().worst_vswr, fitted.worst_vswr);
    int starts = 0;
    for (const LocalFit& o : record.optima) {
      EXPECT_EQ(evaluate_network(o.network, load, 50).worst_vswr, o.worst_vswr);
      EXPECT_GE(o.worst_vswr, fitted.worst_vswr);
      starts += o.starts;
    }
    EXPECT_EQ(starts, record.starts);
    EXPECT_GT(record.samples, 0);
  }
}

}  // namespace
}  // namespace matchchart
