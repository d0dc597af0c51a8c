// Cohn's stripline forms against independent references: the field solver
// (which reproduces the exact conformal maps to 0.01 %), the dialogue's
// classic forms (the same maps with 30·pi for eta0/4) and the exact limits
// (a wide strip's parallel-plate impedance plus its fringing; strips far
// apart are single strips).
#include "programs/tracecalc/cohn_stripline.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"
#include "programs/tracecalc/stripline.hpp"

namespace tracecalc {
namespace {

solver::LineSolution solved(solver::Structure structure, double W, double S, double b, double er, double t) {
  solver::SolveLimits limits;
  limits.accuracy = 3e-4;
  return solver::solve_line(solver::line_geometry(structure, W, S, b, er, t), limits);
}

TEST(CohnStripline, ThinStripsAreTheExactMaps) {
  struct Case {
    double W, S, er;  // b = 1
  };
  const Case kCases[] = {{0.1, 0.1, 1}, {0.5, 0.2, 2.2}, {1, 0.5, 4.4}, {3, 1, 3.66}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.W << " S " << c.S << " er " << c.er);
    const solver::LineSolution single = solved(solver::Structure::Stripline, c.W, 0, 1, c.er, 0);
    EXPECT_NEAR(cohn_stripline(c.W, 1, c.er).value() / single.line.Zo, 1.0, 5e-4);
    const solver::LineSolution pair = solved(solver::Structure::CoupledStripline, c.W, c.S, 1, c.er, 0);
    const StriplinePair p = cohn_coupled_stripline(c.W, c.S, 1, c.er);
    EXPECT_NEAR(p.Zoe.value() / pair.line.Zo, 1.0, 5e-4);
    EXPECT_NEAR(p.Zoo.value() / pair.odd.Zo, 1.0, 5e-4);
    // The dialogue's forms: the same maps in 32 bits with 30·pi for eta0/4.
    const float Hg = 0.5f;
    const double classic_ratio = 30.0 * M_PI / (376.730313668 / 4.0);
    EXPECT_NEAR((1.0f / stripline_single(float(c.W), Hg, float(c.er))).value() / cohn_stripline(c.W, 1, c.er).value(),
                classic_ratio, 2e-5);
    const StriplineCoupled classic = stripline_coupled(float(c.W), float(c.W), Hg, float(c.S), float(c.er));
    EXPECT_NEAR((1.0f / classic.Yoo_a).value() / p.Zoo.value(), classic_ratio, 2e-5);
    EXPECT_NEAR((1.0f / classic.Yoe_a).value() / p.Zoe.value(), classic_ratio, 2e-5);
  }
}

TEST(CohnStripline, WideStripsAndWideGapsKeepTheirDigits) {
  // W/b = 40: parallel plates plus the exact fringing of two edges,
  // Z = eta0/(4·sqrt(er))/(W/b + 2·ln 2/pi), to the exponentially small rest.
  const double Z = 376.730313668 / 4.0 / (40.0 + 2.0 * std::log(2.0) / M_PI);
  EXPECT_NEAR(cohn_stripline(40, 1, 1).value() / Z, 1.0, 1e-12);
  // Strips far apart are single strips; touching-wide strips stay finite.
  const StriplinePair apart = cohn_coupled_stripline(1, 30, 1, 2.2);
  EXPECT_NEAR(apart.Zoe.value() / cohn_stripline(1, 1, 2.2).value(), 1.0, 1e-12);
  EXPECT_NEAR(apart.Zoo.value() / cohn_stripline(1, 1, 2.2).value(), 1.0, 1e-12);
  const StriplinePair wide = cohn_coupled_stripline(30, 0.5, 1, 1);
  EXPECT_TRUE(std::isfinite(wide.Zoo.value()) && wide.Zoo.value() > 0);
  EXPECT_THROW(cohn_stripline(0, 1, 1), std::domain_error);
  EXPECT_THROW(cohn_coupled_stripline(1, 0, 1, 1), std::domain_error);
}

TEST(CohnStripline, ThickCoupledStripsAgainstTheSolverAndTheirLimits) {
  // At t = 0 the fringing form is the wide-strip limit of the exact maps.
  for (double S : {0.2, 0.5, 1.0}) {
    const StriplinePair thin = cohn_thick_coupled_stripline(2, S, 1, 0, 1);
    const StriplinePair exact = cohn_coupled_stripline(2, S, 1, 1);
    EXPECT_NEAR(thin.Zoe.value() / exact.Zoe.value(), 1.0, 2e-3);
    EXPECT_NEAR(thin.Zoo.value() / exact.Zoo.value(), 1.0, 2e-3);
  }
  // Cohn's form holds the even mode within 0.7 %; the odd mode leaves out
  // the field between the strips' sides and is measured up to 9 % high where
  // the gap is less than ten thicknesses (the rows say so).
  struct Case {
    double W, S, t, er;  // b = 1
  };
  const Case kCases[] = {{0.35, 0.1, 0.05, 4.4}, {0.5, 0.2, 0.035, 3.66}, {1, 0.3, 0.1, 2.2}, {2, 0.5, 0.2, 4.4},
                         {0.4, 1, 0.1, 3.0},     {1, 0.5, 0.035, 4.4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.W << " S " << c.S << " t " << c.t << " er " << c.er);
    const solver::LineSolution s = solved(solver::Structure::CoupledStripline, c.W, c.S, 1, c.er, c.t);
    const StriplinePair p = cohn_thick_coupled_stripline(c.W, c.S, 1, c.t, c.er);
    EXPECT_NEAR(p.Zoe.value() / s.line.Zo, 1.0, 7e-3);
    const bool close = c.S < 10 * c.t;
    EXPECT_NEAR(p.Zoo.value() / s.odd.Zo, 1.0, close ? 9e-2 : 1e-2);
    EXPECT_EQ(cohn_thick_validity_notes(c.W, c.S, 1, c.t).size(), close ? 1u : 0u);
  }
  EXPECT_EQ(cohn_thick_validity_notes(0.2, 2, 1, 0.1).size(), 1u);
}

}  // namespace
}  // namespace tracecalc
