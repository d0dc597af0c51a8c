// The chart's layers on their circles: every sampled point of the
// admittance grid at its conductance or susceptance, the arcs inside the
// chart from the point -1 to the rim, and each section's path on the circle
// its kind moves along, the paths joined end to end from the load to the
// network's input.
#include "programs/matchchart/fit/chart_layers.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace matchchart {
namespace {

using K = SectionKind;

const ChartGeometry kGeometry({600, 600}, 468);

Complex reflection_at(Pixel p) {
  return {(p.x - kGeometry.centre().x) / kGeometry.radius(), -(p.y - kGeometry.centre().y) / kGeometry.radius()};
}

/// The normalised admittance at a point of the chart.
Complex admittance_at(Pixel p) {
  Complex G = reflection_at(p);
  return (1.0 - G) / (1.0 + G);
}

TEST(AdmittanceGrid, CirclesOfConstantConductance) {
  ChartDrawing d;
  add_admittance_grid(d, kGeometry, {});
  ASSERT_EQ(d.circles.size(), std::size(kAdmittanceGridValues));
  for (std::size_t k = 0; k < d.circles.size(); ++k) {
    SCOPED_TRACE(kAdmittanceGridValues[k]);
    const CircleShape& c = d.circles[k];
    for (double a : {0.3, 1.0, 2.0, 4.0, 5.5}) {
      Pixel p{c.centre.x + c.radius * std::cos(a), c.centre.y - c.radius * std::sin(a)};
      EXPECT_NEAR(admittance_at(p).real(), kAdmittanceGridValues[k], 1e-9 * (1 + kAdmittanceGridValues[k]));
    }
  }
}

TEST(AdmittanceGrid, ArcsOfConstantSusceptanceInsideTheChart) {
  ChartDrawing d;
  add_admittance_grid(d, kGeometry, {});
  ASSERT_EQ(d.arcs.size(), 2 * std::size(kAdmittanceGridValues));
  for (std::size_t k = 0; k < d.arcs.size(); ++k) {
    const ArcShape& a = d.arcs[k];
    double b = (k % 2 == 0 ? 1 : -1) * kAdmittanceGridValues[k / 2];
    SCOPED_TRACE(b);
    ASSERT_LT(a.start, a.end);
    auto at = [&](double angle) {
      return Pixel{a.centre.x + a.radius * std::cos(angle), a.centre.y - a.radius * std::sin(angle)};
    };
    for (int step = 1; step < 10; ++step) {
      Pixel p = at(a.start + (a.end - a.start) * step / 10);
      Complex y = admittance_at(p);
      EXPECT_NEAR(y.imag(), b, 1e-9 * (1 + std::abs(b)));
      EXPECT_GT(y.real(), 0);  // inside the chart
    }
    // One end at the point -1 (a short), the other on the rim.
    Complex from = reflection_at(at(a.start)), to = reflection_at(at(a.end));
    double to_short = std::min(portable_math::abs(from + 1.0), portable_math::abs(to + 1.0));
    EXPECT_NEAR(to_short, 0, 1e-9);
    EXPECT_NEAR(portable_math::abs(from), 1, 1e-9);
    EXPECT_NEAR(portable_math::abs(to), 1, 1e-9);
  }
}

TEST(ElementPaths, EachKindOnItsCircle) {
  NetworkSection series_L{K::SeriesL, {}}, shunt_C{K::ShuntC, {}}, line{K::SeriesLine, {}}, stub{K::ShuntLine, {}};
  series_L.values.L = 0.02f;
  shunt_C.values.C = 6;
  line.values.Zl = 75;
  line.values.v = 0.66f;
  line.values.length = 9;  // 9 * 1.2 * 435 / 39.37 / 0.66 = 181 degrees
  stub.values.Zl = 50;
  stub.values.v = 1;
  stub.values.length = 2;
  const Network network{series_L, shunt_C, line, stub};
  const Complex load(25, 15);
  const double F = 435;
  std::vector<ElementPath> paths = element_paths(network, load, F);
  ASSERT_EQ(paths.size(), 4u);

  // The paths join end to end from the load to the input.
  EXPECT_EQ(paths[0].Z.front(), load);
  for (std::size_t k = 1; k < paths.size(); ++k) EXPECT_EQ(paths[k].Z.front(), paths[k - 1].Z.back());
  Complex input = input_impedance(network_matrix(network, F), load);
  EXPECT_NEAR(portable_math::abs(paths.back().Z.back() - input), 0, 1e-9 * portable_math::abs(input));

  // Series L: constant resistance; shunt C and the stub: constant
  // conductance; the line: constant |reflection| against its own 75 ohms.
  const Complex line_start = paths[2].Z.front();
  const double line_G = portable_math::abs((line_start - 75.0) / (line_start + 75.0));
  const double stub_g = (1.0 / paths[3].Z.front()).real();
  for (const Complex& Z : paths[0].Z) EXPECT_NEAR(Z.real(), 25, 1e-9);
  for (const Complex& Z : paths[1].Z) EXPECT_NEAR((1.0 / Z).real(), (1.0 / paths[1].Z.front()).real(), 1e-12);
  for (const Complex& Z : paths[2].Z) EXPECT_NEAR(portable_math::abs((Z - 75.0) / (Z + 75.0)), line_G, 1e-9);
  for (const Complex& Z : paths[3].Z) EXPECT_NEAR((1.0 / Z).real(), stub_g, 1e-12);
  // The line turns through more than half a circle, so it is sampled more.
  EXPECT_GT(paths[2].Z.size(), paths[0].Z.size());
  // Series L moves up (more reactance); the points go one way only.
  for (std::size_t i = 1; i < paths[0].Z.size(); ++i) EXPECT_GT(paths[0].Z[i].imag(), paths[0].Z[i - 1].imag());
}

}  // namespace
}  // namespace matchchart
