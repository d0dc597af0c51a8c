#include "programs/tracecalc/coplanar_waveguide.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc {
namespace {

TEST(CoplanarWaveguide, CheckValues) {
  struct Case {
    double W, S, h, er;
    bool grounded;
    double Zo, eff;
  };
  const Case kCases[] = {
      {1.0, 0.2, 1.6, 4.4, false, 57.4300, 2.64341},
      {1.0, 0.2, 1.6, 4.4, true, 54.3758, 2.75638},
      {0.3, 0.15, 0.5, 3.0, false, 86.5007, 1.94277},
  };
  // The sheet's impedances take 30·pi for eta0/4; the model has the exact eta0.
  const double kExactEta0 = 376.730313668 / (120.0 * 3.14159265358979323846);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.W << " " << c.S << " " << c.h << " " << c.er << " "
                                      << c.grounded);
    CoplanarWaveguide line = coplanar_waveguide(c.W, c.S, c.h, c.er, c.grounded);
    EXPECT_NEAR(line.Zo.value(), c.Zo * kExactEta0, 1e-4 * c.Zo);
    EXPECT_NEAR(line.eff.value(), c.eff, 1e-4 * c.eff);
  }
}

TEST(CoplanarWaveguide, ThickSubstrateLimit) {
  // 30·pi/sqrt(2.7)·K(k0')/K(k0) with k0 = 1/1.4, by an independent
  // evaluation of the elliptic integrals, with eta0/4 for 30·pi.
  const CoplanarWaveguide limit = coplanar_waveguide_thick_substrate(1.0, 0.2, 4.4);
  EXPECT_NEAR(limit.Zo.value(), 56.824916582312355 * 376.730313668 / (120.0 * 3.14159265358979323846), 1e-9);
  EXPECT_DOUBLE_EQ(limit.eff.value(), 2.7);
  for (bool grounded : {false, true}) {
    SCOPED_TRACE(grounded);
    CoplanarWaveguide line = coplanar_waveguide(1.0, 0.2, 1e6, 4.4, grounded);
    EXPECT_NEAR(line.Zo.value(), limit.Zo.value(), 1e-6 * limit.Zo.value());
    EXPECT_NEAR(line.eff.value(), 2.7, 1e-6);
  }
}

TEST(CoplanarWaveguide, ThinSubstratesAndAir) {
  // A substrate a hundred times thinner than the line (sinh of arguments near
  // 100): the moduli still come out and Zo stays finite.
  for (bool grounded : {false, true}) {
    SCOPED_TRACE(grounded);
    CoplanarWaveguide line = coplanar_waveguide(1.0, 0.2, 0.01, 4.4, grounded);
    EXPECT_GT(line.Zo.value(), 0.0);
    EXPECT_LE(line.eff.value(), 4.4);
    // er = 1: all in air, eff exactly 1 whatever the height.
    EXPECT_NEAR(coplanar_waveguide(1.0, 0.2, 0.5, 1.0, grounded).eff.value(), 1.0, 1e-15);
  }
  // The conductor backing adds capacitance: lower Zo than the plain line.
  EXPECT_LT(coplanar_waveguide(1.0, 0.5, 0.3, 4.4, true).Zo.value(),
            coplanar_waveguide(1.0, 0.5, 0.3, 4.4, false).Zo.value());
}

TEST(CoplanarWaveguide, MetalThicknessAgainstTheFieldSolver) {
  // The thin forms miss 35 um of copper by 6 to 8 %; with the effective slot
  // width above the metal the closed form is measured within 2.5 % where the
  // correction is within its range (d <= S/2; the rest is the thin form's
  // own error, 0.8 % at S/H = 1 grounded), and within 8 % beyond, where the
  // row says so.
  struct Case {
    double W, S, h, t;
    bool grounded;
  };
  const Case kCases[] = {{1, 0.2, 1.6, 0.035, false},   {0.3, 0.15, 0.5, 0.035, false}, {0.5, 0.3, 0.8, 0.018, false},
                         {1, 0.2, 1.6, 0.035, true},    {0.4, 0.2, 0.2, 0.035, true},   {0.2, 0.1, 1, 0.035, true},
                         {2, 0.5, 1, 0.05, true},       {0.3, 0.1, 0.25, 0.035, true},  {0.1, 0.05, 0.5, 0.035, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.W << " S " << c.S << " h " << c.h << " t " << c.t << " grounded "
                                      << c.grounded);
    solver::LineGeometry g = solver::line_geometry(solver::Structure::Cpw, c.W, c.S, c.h, 4.4, c.t);
    g.grounded = c.grounded;
    solver::SolveLimits limits;
    limits.accuracy = 5e-4;
    const solver::ModeSolution s = solver::solve_line(g, limits).line;
    const CoplanarWaveguide line = coplanar_waveguide_with_thickness(c.W, c.S, c.h, c.t, 4.4, c.grounded);
    const bool in_range = cpw_validity_notes(c.W, c.S, c.t).empty();
    EXPECT_NEAR(line.Zo.value() / s.Zo, 1.0, in_range ? 2.5e-2 : 8e-2);
    EXPECT_NEAR(line.eff.value() / s.eff, 1.0, in_range ? 2.5e-2 : 8e-2);
  }
  // Zero thickness is the thin line.
  EXPECT_EQ(coplanar_waveguide_with_thickness(1, 0.2, 1.6, 0, 4.4, true).Zo.value(),
            coplanar_waveguide(1, 0.2, 1.6, 4.4, true).Zo.value());
  EXPECT_TRUE(cpw_validity_notes(1, 2.5, 0).empty());
}

TEST(CoplanarWaveguide, ConductorLossRuleAgainstTheSolvedLine) {
  // Wheeler's rule needs the rise of the air impedance as the metal recedes;
  // the reference is the same recession on field-solved lines of real
  // metal (3 um, the linear range of 18-50 um metal). Measured: within 5 %
  // on six of these eight lines, 5.2 % and 9.4 % on the other two (the thin
  // forms' rule, receding only W and S, gave 0.39 to 0.44 of it).
  struct Case {
    double W, S, h, t;
    bool grounded;
  };
  const Case kCases[] = {{1, 0.2, 1.6, 0.035, false},   {1, 0.2, 1.6, 0.035, true},   {0.3, 0.15, 0.5, 0.035, false},
                         {0.4, 0.2, 0.2, 0.035, true},  {0.5, 0.3, 0.8, 0.018, false}, {2, 0.5, 1, 0.05, true},
                         {0.3, 0.1, 0.25, 0.035, true}, {0.2, 0.1, 1, 0.018, false}};
  auto air_impedance = [](double W, double S, double h, double t, bool grounded) {
    solver::LineGeometry g = solver::line_geometry(solver::Structure::Cpw, W, S, h, 1.0, t);
    g.grounded = grounded;
    solver::SolveLimits limits;
    limits.accuracy = 1e-4;
    return solver::solve_line(g, limits).line.Zo;
  };
  const double d = 0.003;
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.W << " S " << c.S << " h " << c.h << " t " << c.t << " grounded "
                                      << c.grounded);
    const double solved = air_impedance(c.W - d, c.S + d, c.grounded ? c.h + d : c.h, c.t - d, c.grounded) -
                          air_impedance(c.W, c.S, c.h, c.t, c.grounded);
    EXPECT_NEAR(cpw_air_impedance_rise(c.W, c.S, c.h, c.t, c.grounded, d).value() / solved, 1.0, 0.1);
  }
}

TEST(CoplanarWaveguide, DispersionRunsFromTheStaticPermittivityToEr) {
  // Frankel et al.: at f = 0 the quasi-static eq; far above the substrate's
  // TE1 cut-off (25.4 GHz for 1.6 mm of er 4.4) towards er, monotonically;
  // at the cut-off itself sqrt(eff) = sqrt(eq) + (sqrt(er) - sqrt(eq))/(1 + a),
  // a = exp(u·ln(W/S) + v) with q = ln(W/h), evaluated here by hand.
  const double eq = coplanar_waveguide(1, 0.2, 1.6, 4.4, false).eff.value();
  EXPECT_EQ(frankel_cpw_permittivity(0, 1, 0.2, 1.6, 4.4, eq).value(), eq);
  double before = eq;
  for (double f : {1.0, 5.0, 20.0, 50.0, 200.0, 5000.0}) {
    const double ef = frankel_cpw_permittivity(f, 1, 0.2, 1.6, 4.4, eq).value();
    EXPECT_GT(ef, before) << f;
    EXPECT_LT(ef, 4.4) << f;
    before = ef;
  }
  EXPECT_NEAR(before, 4.4, 0.02);
  const double q = std::log(1 / 1.6), u = 0.54 - 0.64 * q + 0.015 * q * q, v = 0.43 - 0.86 * q + 0.54 * q * q;
  const double a = std::exp(u * std::log(1 / 0.2) + v);
  const double fTE = 299792458.0 / (4 * 1.6e-3 * std::sqrt(3.4)) / 1e9;
  const double root = std::sqrt(eq) + (std::sqrt(4.4) - std::sqrt(eq)) / (1 + a);
  EXPECT_NEAR(frankel_cpw_permittivity(fTE, 1, 0.2, 1.6, 4.4, eq).value(), root * root, 1e-12);
  EXPECT_TRUE(frankel_validity_notes(10, 1, 0.2, 1.6, 4.4).empty());
  EXPECT_EQ(frankel_validity_notes(10, 1, 0.1, 1.6, 4.4).size(), 1u);  // W/S = 10
}

TEST(CoplanarWaveguide, RefusesWhatIsNoGeometry) {
  EXPECT_THROW(coplanar_waveguide(0.0, 0.2, 1.6, 4.4, false), std::domain_error);
  EXPECT_THROW(coplanar_waveguide(1.0, 0.0, 1.6, 4.4, false), std::domain_error);
  EXPECT_THROW(coplanar_waveguide(1.0, 0.2, 0.0, 4.4, true), std::domain_error);
  EXPECT_THROW(coplanar_waveguide(1.0, 0.2, 1.6, 0.9, false), std::domain_error);
}

}  // namespace
}  // namespace tracecalc
