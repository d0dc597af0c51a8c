// Pairs solved on their whole cross-section: alike strips must give the
// even and odd modes of the half-section solves and Cohn's exact coupled
// stripline; one medium must give one velocity for both modes; symmetric
// broadside strips must give the modes of the half-section about their
// horizontal midplane; unequal strips must hold the modes' orthogonality
// and converge to what a finer solve finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/exact_lines_for_tests.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc::solver {
namespace {

LineGeometry pair(Structure structure, double Wa, double Wb, double S, double H, double er, double t = 0.0) {
  LineGeometry g = line_geometry(structure, Wa, S, H, er, t);
  g.Wb = Wb;
  return g;
}

TEST(CoupledSolution, AlikeStripsGiveTheEvenAndOddModesOfTheHalfSections) {
  struct Case {
    const char* what;
    LineGeometry g;
    double exact_even, exact_odd;  // 0: none known
  };
  const Case kCases[] = {
      {"coupled stripline", pair(Structure::CoupledStripline, 1.0, 1.0, 0.3, 2.0, 2.2), cohn_even(1.0, 0.3, 2.0, 2.2),
       cohn_odd(1.0, 0.3, 2.0, 2.2)},
      {"coupled microstrip, thick", pair(Structure::CoupledMicrostrip, 1.0, 1.0, 0.3, 1.6, 4.4, 0.035), 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const CoupledSolution whole = solve_coupled(c.g);
    const LineSolution half = solve_line(c.g);
    EXPECT_NEAR(whole.Zc_a / half.line.Zo, 1.0, whole.Zc_error + half.line.Zo_error);
    EXPECT_NEAR(whole.Zpi_a / half.odd.Zo, 1.0, whole.Zpi_error + half.odd.Zo_error);
    EXPECT_NEAR(whole.eff_c / half.line.eff, 1.0, whole.eff_c_error + half.line.eff_error);
    EXPECT_NEAR(whole.eff_pi / half.odd.eff, 1.0, whole.eff_pi_error + half.odd.eff_error);
    EXPECT_EQ(whole.Zc_a, whole.Zc_b);
    EXPECT_EQ(whole.Rc, 1.0);
    EXPECT_EQ(whole.Rpi, -1.0);
    if (c.exact_even > 0.0) {
      EXPECT_NEAR(whole.Zc_a / c.exact_even, 1.0, std::max(whole.Zc_error, 1e-4)) << whole.Zc_a;
      EXPECT_NEAR(whole.Zpi_a / c.exact_odd, 1.0, std::max(whole.Zpi_error, 1e-4)) << whole.Zpi_a;
    }
    EXPECT_LE(std::max(whole.Zc_error, whole.Zpi_error), 1e-3);
  }
}

TEST(CoupledSolution, OneMediumGivesBothModesItsVelocity) {
  // Unequal strips in one dielectric: L·C = (er/c²)·1, both modes at eff = er.
  const LineGeometry kCases[] = {pair(Structure::CoupledStripline, 0.4, 1.2, 0.2, 1.6, 3.66, 0.035),
                                 pair(Structure::CoupledStripline, 1.0, 0.3, 0.5, 2.0, 1.0)};
  for (const LineGeometry& g : kCases) {
    SCOPED_TRACE(g.er);
    const CoupledSolution s = solve_coupled(g);
    EXPECT_NEAR(s.eff_c, g.er, 1e-12 * g.er);
    EXPECT_NEAR(s.eff_pi, g.er, 1e-12 * g.er);
    EXPECT_GT(s.Rc, 0.0);
    EXPECT_LT(s.Rpi, 0.0);
    // Every voltage pair is a mode here; the modes taken are C_air's
    // eigenvectors, on which each line has one impedance.
    EXPECT_NEAR(s.Zc_a / s.Zc_b, 1.0, 1e-9);
    EXPECT_NEAR(s.Zpi_a / s.Zpi_b, 1.0, 1e-9);
  }
}

TEST(CoupledSolution, UnequalStripsHoldTheModesOrthogonalityAndConverge) {
  // The modes are C_air-orthogonal, so Zc_a/Zc_b = Zpi_a/Zpi_b = −1/(Rc·Rpi)
  // (Tripathi 1975, with R = Vb/Va), and C·L has them as its eigenvectors.
  const LineGeometry g = pair(Structure::CoupledMicrostrip, 0.5, 1.5, 0.2, 0.8, 4.4, 0.035);
  SolveLimits coarse;
  coarse.accuracy = 3e-3;
  SolveLimits fine;
  fine.accuracy = 3e-4;
  const CoupledSolution s = solve_coupled(g, coarse), f = solve_coupled(g, fine);
  EXPECT_NEAR((s.Zc_a / s.Zc_b) / (-1.0 / (s.Rc * s.Rpi)), 1.0, 1e-9);
  EXPECT_NEAR((s.Zpi_a / s.Zpi_b) / (-1.0 / (s.Rc * s.Rpi)), 1.0, 1e-9);
  EXPECT_GT(s.eff_c, s.eff_pi);  // the c-mode keeps more of its field in the substrate
  for (const auto& [coarse_value, fine_value, estimate] :
       {std::tuple{s.Zc_a, f.Zc_a, s.Zc_error}, std::tuple{s.Zc_b, f.Zc_b, s.Zc_error},
        std::tuple{s.Zpi_a, f.Zpi_a, s.Zpi_error}, std::tuple{s.Zpi_b, f.Zpi_b, s.Zpi_error},
        std::tuple{s.eff_c, f.eff_c, s.eff_c_error}, std::tuple{s.eff_pi, f.eff_pi, s.eff_pi_error}}) {
    EXPECT_NEAR(coarse_value / fine_value, 1.0, estimate + 3e-4) << coarse_value << " against " << fine_value;
    EXPECT_LE(estimate, 3e-3);
  }
  // The voltage of the c-mode is the larger on the wide, low-impedance strip.
  EXPECT_GT(s.Zc_a, s.Zc_b);
  EXPECT_GT(s.Zpi_a, s.Zpi_b);
}

/// The quarter of a broadside pair between ground planes H apart: strips W
/// wide, S apart, x >= 0 and the half above the midplane y = 0, which is a
/// magnetic wall (even mode) or an electric one (odd); `layers` the stack
/// from the midplane up.
CrossSection broadside_quarter(double W, double S, double H, double t, std::vector<Layer> layers, bool odd) {
  CrossSection s;
  s.symmetry_plane = Wall::Magnetic;
  s.x_far = W / 2.0 + 10.0 * H;
  s.y_bottom = 0.0;
  s.y_top = H / 2.0;
  s.ground_top = true;
  s.ground_bottom = odd;
  s.conductors.push_back({{0.0, W / 2.0, S / 2.0, S / 2.0 + t}, 1.0});
  double y = 0.0;
  for (const Layer& layer : layers) {
    s.dielectrics.push_back({{0.0, s.x_far, y, y + layer.height}, layer.er});
    y += layer.height;
  }
  return s;
}

TEST(CoupledSolution, SymmetricBroadsideStripsGiveTheModesOfTheirMidplaneHalves) {
  struct Case {
    const char* what;
    double W, S, H, t, shift;
    std::vector<Layer> stack;  // from the bottom ground up, mirror-symmetric
  };
  const Case kCases[] = {
      {"thin strips in one dielectric", 1.0, 0.2, 1.2, 0.0, 0.0, {{1.2, 2.2}}},
      {"thick strips on a core inside a prepreg", 0.6, 0.2, 1.0, 0.035, 0.0, {{0.4, 3.5}, {0.2, 3.66}, {0.4, 3.5}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    LineGeometry g = line_geometry(Structure::CoupledStripline, c.W, c.S, c.H, c.stack.front().er, c.t);
    g.broadside = true;
    g.shift = c.shift;
    if (c.stack.size() > 1) g.layers = c.stack;
    const CoupledSolution s = solve_coupled(g);
    // The upper half of the stack, from the midplane up.
    std::vector<Layer> upper;
    double y = 0.0;
    for (const Layer& layer : c.stack) {
      const double top = y + layer.height;
      if (top > c.H / 2.0) upper.insert(upper.begin(), {std::min(layer.height, top - c.H / 2.0), layer.er});
      y = top;
    }
    std::reverse(upper.begin(), upper.end());
    const ModeSolution even = solve_section(broadside_quarter(c.W, c.S, c.H, c.t, upper, false), 2.0);
    const ModeSolution odd = solve_section(broadside_quarter(c.W, c.S, c.H, c.t, upper, true), 2.0);
    EXPECT_NEAR(s.Zc_a / even.Zo, 1.0, s.Zc_error + even.Zo_error) << s.Zc_a << " against " << even.Zo;
    EXPECT_NEAR(s.Zpi_a / odd.Zo, 1.0, s.Zpi_error + odd.Zo_error) << s.Zpi_a << " against " << odd.Zo;
    EXPECT_NEAR(s.eff_c / even.eff, 1.0, s.eff_c_error + even.eff_error);
    EXPECT_NEAR(s.eff_pi / odd.eff, 1.0, s.eff_pi_error + odd.eff_error);
    EXPECT_EQ(s.Zc_a, s.Zc_b);
  }
}

TEST(CoupledSolution, ShiftingBroadsideStripsApartWeakensTheirCoupling) {
  LineGeometry g = line_geometry(Structure::CoupledStripline, 0.8, 0.2, 1.2, 3.0);
  g.broadside = true;
  SolveLimits limits;
  limits.accuracy = 3e-3;
  double last_ratio = INFINITY;
  for (double shift : {0.0, 0.5, 1.5}) {
    SCOPED_TRACE(shift);
    g.shift = shift;
    const CoupledSolution s = solve_coupled(g, limits);
    const double ratio = s.Zc_a / s.Zpi_a;
    EXPECT_LT(ratio, last_ratio);
    EXPECT_GT(ratio, 1.0);
    EXPECT_NEAR(s.eff_c, 3.0, 1e-12);
    last_ratio = ratio;
  }
}

TEST(CoupledSolution, BroadsideStripsThatDoNotFitAreRefused) {
  LineGeometry g = line_geometry(Structure::CoupledStripline, 0.8, 1.0, 1.2, 3.0, 0.2);
  g.broadside = true;
  EXPECT_NE(geometry_fault(g).find("do not fit between the ground planes"), std::string::npos) << geometry_fault(g);
  EXPECT_THROW(solve_coupled(g), std::invalid_argument);
  LineGeometry single = line_geometry(Structure::Microstrip, 0.8, 0.0, 1.2, 3.0);
  single.broadside = true;
  EXPECT_EQ(geometry_fault(single), "--wb and --broadside describe a pair");
}

}  // namespace
}  // namespace tracecalc::solver
