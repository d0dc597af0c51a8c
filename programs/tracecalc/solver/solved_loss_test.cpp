// The loss figures of a solve against exact ones: the rise of L as the
// conductor faces of a wide thick stripline recede, from Cohn's exact
// capacitance of its four non-interacting edges; the energy share of one
// dielectric against its filling factor; a stack's share between the
// layers of one permittivity against their heights' share of a uniform
// field.
#include <gtest/gtest.h>

#include <cmath>

#include "programs/tracecalc/solver/laplace_solve.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc::solver {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps0 = 8.8541878128e-12;
constexpr double kLightSpeed = 299792458.0;

// Cohn (1955): C/eps of a wide thick strip W between planes b apart,
// 4·W/(b − t) + 4·Cf(t/b), Cf = (1/pi)·[2y·ln(y + 1) − (y − 1)·ln(y² − 1)],
// y = 1/(1 − t/b); exact as W/b grows.
double wide_thick_capacitance(double W, double b, double t) {
  const double y = 1.0 / (1.0 - t / b);
  return 4.0 * W / (b - t) + 4.0 * (2.0 * y * std::log(y + 1.0) - (y - 1.0) * std::log(y * y - 1.0)) / kPi;
}

TEST(SolvedLoss, TheRecessionOfAWideThickStriplineIsCohns) {
  struct Case {
    double W, b, t;
  };
  const Case kCases[] = {{8.0, 1.0, 0.2}, {10.0, 1.0, 0.5}, {6.0, 1.0, 0.05}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.t);
    const ModeSolution s = solve_line(line_geometry(Structure::Stripline, c.W, 0.0, c.b, 2.2, c.t)).line;
    // Every face recedes by r: W − 2r, t − 2r, b + 2r (lengths in mm, so
    // dL/dr is per mm); a central difference of the exact form.
    const double r = 1e-5;
    auto L = [&](double r) { return 1.0 / (kLightSpeed * kLightSpeed * kEps0 * wide_thick_capacitance(c.W - 2 * r, c.b + 2 * r, c.t - 2 * r)); };
    const double exact = (L(r) - L(-r)) / (2.0 * r);
    EXPECT_NEAR(s.dL_dr / exact, 1.0, s.dL_dr_error) << s.dL_dr << " against " << exact;
    EXPECT_LE(s.dL_dr_error, 1e-3);
  }
}

TEST(SolvedLoss, ThinStripsHaveNoRecession) {
  EXPECT_TRUE(std::isnan(solve_line(line_geometry(Structure::Microstrip, 1.0, 0.0, 0.5, 4.4)).line.dL_dr));
}

TEST(SolvedLoss, EachDielectricLosesByItsShareOfTheEnergy) {
  // One dielectric between the planes holds all the energy; two halves of
  // one er about a centred strip hold half each.
  LineGeometry one = line_geometry(Structure::Stripline, 1.0, 0.0, 2.0, 2.2);
  one.tand = 0.002;
  EXPECT_NEAR(solve_line(one).line.tand_eff, 0.002, 1e-15);
  LineGeometry halves = line_geometry(Structure::Stripline, 1.0, 0.0, 2.0, 2.2);
  halves.layers = {{1.0, 2.2, 0.002}, {1.0, 2.2, 0.0}};
  EXPECT_NEAR(solve_line(halves).line.tand_eff, 0.001, 1e-9);

  // The share is er·(dC/der)/C (the energy is stationary in the potential,
  // so dC/der is the field energy in the dielectric): against a central
  // difference of two solves on the same grid.
  struct Case {
    const char* what;
    LineGeometry g;
  };
  LineGeometry masked = line_geometry(Structure::Microstrip, 0.5, 0.0, 0.3, 3.66, 0.035);
  masked.mask = 0.02;
  masked.mask_er = 3.5;
  const Case kCases[] = {{"microstrip", line_geometry(Structure::Microstrip, 1.0, 0.0, 0.5, 4.4, 0.035)},
                         {"cpw on a half-space", line_geometry(Structure::Cpw, 1.0, 0.3, INFINITY, 10.2)},
                         {"masked microstrip", masked}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    LineGeometry g = c.g;
    g.tand = 1.0;  // the share itself; the mask has none
    const double density = 1.0;
    const HalfCapacitance h = solve_half_capacitance(cross_section(g, Mode::Single), density);
    const double step = 1e-4 * g.er;
    LineGeometry up = g, down = g;
    up.er += step;
    down.er -= step;
    const double slope = (solve_half_capacitance(cross_section(up, Mode::Single), density).dielectric -
                          solve_half_capacitance(cross_section(down, Mode::Single), density).dielectric) /
                         (2.0 * step);
    EXPECT_NEAR(h.loss_tangent, g.er * slope / h.dielectric, 1e-7);
  }
}

TEST(SolvedLoss, OneDielectricsShareIsNearItsFillingFactor) {
  // The filling factor er/eff·(eff − 1)/(er − 1) takes C linear in er; the
  // energy share differs from it by the curvature of C(er): within 2 % on
  // these lines (measured: 1.05 %, 1.56 % and 0.67 % below it).
  const LineGeometry kCases[] = {line_geometry(Structure::Microstrip, 3.0, 0.0, 3.0, 4.8, 0.03556),
                                 line_geometry(Structure::Microstrip, 0.3, 0.0, 0.2, 3.66, 0.018),
                                 line_geometry(Structure::Microstrip, 0.6, 0.0, 0.254, 10.2, 0.017)};
  for (LineGeometry g : kCases) {
    SCOPED_TRACE(g.er);
    g.tand = 1.0;
    const ModeSolution s = solve_line(g).line;
    const double filling = g.er / s.eff * (s.eff - 1.0) / (g.er - 1.0);
    EXPECT_NEAR(s.tand_eff / filling, 1.0, 2e-2);
    EXPECT_LT(s.tand_eff, filling);
  }
}

}  // namespace
}  // namespace tracecalc::solver
