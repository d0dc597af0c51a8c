// The thick-strip models against a two-dimensional field solve of the same
// cross-section (the solver wing, accurate to about 0.1 %): microstrip with
// Hammerstad and Jensen's thickness correction, and Wheeler's stripline for
// the narrow strips that Cohn's exact wide-strip form does not cover.
#include <gtest/gtest.h>

#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"
#include "programs/tracecalc/wheeler_stripline.hpp"

namespace tracecalc {
namespace {

double field_impedance(solver::Structure structure, double W, double H, double t, double er) {
  solver::SolveLimits limits;
  limits.accuracy = 2e-3;
  return solver::solve_mode(solver::line_geometry(structure, W, 0.0, H, er, t), solver::Mode::Single, limits).Zo;
}

TEST(ThicknessAgainstTheField, MicrostripWithThickness) {
  // The sheet's three thickness rows. Dividing Z01(ur) by the corrected
  // permittivity instead would be 2 % high on the thin substrate.
  const struct {
    double W, H, t, er;
  } kCases[] = {{3.06, 1.6, 0.035, 4.4}, {0.3, 0.508, 0.035, 3.66}, {0.2297, 0.254, 0.035, 10.2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.W << " H " << c.H << " er " << c.er);
    const double field = field_impedance(solver::Structure::Microstrip, c.W, c.H, c.t, c.er);
    EXPECT_NEAR(hj_microstrip(c.W, c.H, c.t, c.er).Zo.value(), field, 5e-3 * field);
  }
}

TEST(ThicknessAgainstTheField, NarrowThickStripline) {
  const struct {
    double W, H, t, er;
  } kCases[] = {{0.2, 1.0, 0.05, 1.0}, {0.5, 1.6, 0.035, 3.66}, {0.1, 1.0, 0.1, 1.0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.W << " H " << c.H << " t " << c.t);
    const double field = field_impedance(solver::Structure::Stripline, c.W, c.H, c.t, c.er);
    EXPECT_NEAR(wheeler_stripline(c.W, c.H, c.t, c.er).value(), field, 5e-3 * field);
  }
}

}  // namespace
}  // namespace tracecalc
