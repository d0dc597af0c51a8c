// The solver against exact results: zero-thickness lines whose conformal
// maps are exact (Cohn's stripline and coupled stripline, coplanar waveguide
// and coplanar strips on a dielectric half-space), wide thick stripline
// (Cohn's fringing capacitance of a thick edge), and the conductor-backed
// coplanar waveguide's conformal form. Then the physics a closed form cannot
// give, and the failures.
#include "programs/tracecalc/solver/line_solution.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "programs/tracecalc/solver/testing/exact_lines_for_tests.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace tracecalc::solver {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Conductor-backed CPW by conformal mapping (Ghione and Naldi), which takes
// the slots for magnetic walls above and below alike: exact only in the
// limits, it holds Zo to 0.1 % and eff to about 0.15 % on these substrates.
// k3 = tanh(pi·W/4h)/tanh(pi·(W+2S)/4h), q = [K(k3)/K(k3')]/[K(k0)/K(k0')],
// eff = (1 + er·q)/(1 + q), Zo = eta0/2/sqrt(eff)/(K(k0)/K(k0') + K(k3)/K(k3')).
struct Conformal {
  double Zo, eff;
};
Conformal backed_cpw(double W, double S, double h, double er) {
  const double r0 = k_ratio(W / (W + 2.0 * S));
  const double r3 = k_ratio(std::tanh(kPi * W / (4.0 * h)) / std::tanh(kPi * (W + 2.0 * S) / (4.0 * h)));
  const double q = r3 / r0;
  const double eff = (1.0 + er * q) / (1.0 + q);
  return {kEta0 / 2.0 / std::sqrt(eff) / (r0 + r3), eff};
}

// Cohn (1955), a thick strip: the fringing capacitance of one edge between
// planes, with x = t/b, Cf/eps = (1/pi)·[2/(1−x)·ln(1/(1−x) + 1) −
// (1/(1−x) − 1)·ln(1/(1−x)² − 1)]; for a wide strip the four fringes do
// not interact and C/eps = 4·W/(b − t)·… + 4·Cf/eps, exact as W/b grows.
double wide_thick_stripline(double W, double b, double t, double er) {
  const double x = t / b, y = 1.0 / (1.0 - x);
  const double fringe = (2.0 * y * std::log(y + 1.0) - (y - 1.0) * std::log(y * y - 1.0)) / kPi;
  const double C_over_eps = 4.0 * W / (b - t) + 4.0 * fringe;
  return kEta0 / std::sqrt(er) / C_over_eps;
}

struct ExactCase {
  const char* what;
  LineGeometry g;
  double Zo, odd_Zo;  // odd_Zo for pairs
  double eff;
};

void expect_exact(const ExactCase& c) {
  SCOPED_TRACE(c.what);
  const LineSolution s = solve_line(c.g);
  EXPECT_NEAR(s.line.Zo / c.Zo, 1.0, 1e-3) << s.line.Zo << " against " << c.Zo;
  EXPECT_NEAR(s.line.eff / c.eff, 1.0, 1e-3);
  EXPECT_LE(s.line.Zo_error, 1e-3);
  if (c.odd_Zo > 0.0) {
    EXPECT_NEAR(s.odd.Zo / c.odd_Zo, 1.0, 1e-3) << s.odd.Zo << " against " << c.odd_Zo;
    EXPECT_NEAR(s.odd.eff / c.eff, 1.0, 1e-3);
  }
  // The per-metre figures belong to the same line: Zo = sqrt(L/C).
  EXPECT_NEAR(std::sqrt(s.line.L / s.line.C) / s.line.Zo, 1.0, 1e-12);
}

TEST(LineSolution, StriplinesMatchCohnToATenthOfAPercent) {
  const ExactCase kCases[] = {
      {"stripline W/b 0.5", line_geometry(Structure::Stripline, 1.0, 0.0, 2.0, 2.2), cohn_stripline(1.0, 2.0, 2.2), 0, 2.2},
      {"stripline W/b 0.1", line_geometry(Structure::Stripline, 0.2, 0.0, 2.0, 1.0), cohn_stripline(0.2, 2.0, 1.0), 0, 1.0},
      {"stripline W/b 3", line_geometry(Structure::Stripline, 4.8, 0.0, 1.6, 4.4), cohn_stripline(4.8, 1.6, 4.4), 0, 4.4},
      {"coupled stripline", line_geometry(Structure::CoupledStripline, 1.0, 0.3, 2.0, 2.2), cohn_even(1.0, 0.3, 2.0, 2.2),
       cohn_odd(1.0, 0.3, 2.0, 2.2), 2.2},
      {"coupled stripline, tight", line_geometry(Structure::CoupledStripline, 0.5, 0.05, 1.0, 3.0),
       cohn_even(0.5, 0.05, 1.0, 3.0), cohn_odd(0.5, 0.05, 1.0, 3.0), 3.0},
      {"wide thick stripline", line_geometry(Structure::Stripline, 8.0, 0.0, 1.0, 1.0, 0.2),
       wide_thick_stripline(8.0, 1.0, 0.2, 1.0), 0, 1.0},
      {"wide thicker stripline", line_geometry(Structure::Stripline, 10.0, 0.0, 1.0, 2.2, 0.5),
       wide_thick_stripline(10.0, 1.0, 0.5, 2.2), 0, 2.2},
  };
  for (const ExactCase& c : kCases) expect_exact(c);
}

TEST(LineSolution, CoplanarLinesOnAHalfSpaceMatchTheirMapsToATenthOfAPercent) {
  const ExactCase kCases[] = {
      {"cpw on a half-space", line_geometry(Structure::Cpw, 1.0, 0.3, kInfinity, 4.4), half_space_cpw(1.0, 0.3, 4.4), 0, 2.7},
      {"cpw, narrow gaps", line_geometry(Structure::Cpw, 1.0, 0.05, kInfinity, 10.2), half_space_cpw(1.0, 0.05, 10.2), 0,
       5.6},
      {"coplanar strips", line_geometry(Structure::CoplanarStrips, 1.0, 0.3, kInfinity, 4.4), half_space_strips(1.0, 0.3, 4.4),
       0, 2.7},
      {"coplanar strips, wide gap", line_geometry(Structure::CoplanarStrips, 0.5, 2.0, kInfinity, 2.2),
       half_space_strips(0.5, 2.0, 2.2), 0, 1.6},
  };
  for (const ExactCase& c : kCases) expect_exact(c);
}

TEST(LineSolution, ConductorBackedCpwMatchesItsConformalForm) {
  struct Case {
    double W, S, h, er;
  };
  const Case kCases[] = {{1.0, 0.2, 1.6, 4.4}, {0.3, 0.15, 0.5, 3.0}, {0.5, 0.1, 0.254, 10.2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.W);
    LineGeometry g = line_geometry(Structure::Cpw, c.W, c.S, c.h, c.er);
    g.grounded = true;
    const ModeSolution s = solve_line(g).line;
    const Conformal exact = backed_cpw(c.W, c.S, c.h, c.er);
    EXPECT_NEAR(s.Zo / exact.Zo, 1.0, 1e-3) << s.Zo << " against " << exact.Zo;
    EXPECT_NEAR(s.eff / exact.eff, 1.0, 1.5e-3);
  }
}

TEST(LineSolution, ShieldsDielectricsAndOffsetsMoveTheLineAsTheyMust) {
  LineGeometry open = line_geometry(Structure::Microstrip, 3.0, 0.0, 1.6, 4.4, 0.035);
  const ModeSolution base = solve_line(open).line;

  LineGeometry far_cover = open;
  far_cover.cover = 100.0;  // a shield far away changes nothing measurable
  EXPECT_NEAR(solve_line(far_cover).line.Zo / base.Zo, 1.0, 1e-3);
  LineGeometry near_cover = open;
  near_cover.cover = 1.0;  // a near one pulls the field up out of the substrate
  const ModeSolution covered = solve_line(near_cover).line;
  EXPECT_LT(covered.Zo, 0.97 * base.Zo);
  EXPECT_LT(covered.eff, base.eff);

  SolveLimits coarse;
  coarse.accuracy = 5e-3;
  LineGeometry embedded = open;
  embedded.above = 30.0;  // buried deep: the field is nearly all in the dielectric
  const ModeSolution buried = solve_line(embedded, coarse).line;
  EXPECT_GT(buried.eff, base.eff);
  EXPECT_NEAR(buried.eff / 4.4, 1.0, 0.01);

  LineGeometry strip = line_geometry(Structure::Stripline, 1.0, 0.0, 2.0, 2.2, 0.1);
  const double centred = solve_line(strip).line.Zo;
  strip.offset = 0.4;
  const double up = solve_line(strip).line.Zo;
  strip.offset = -0.4;
  const double down = solve_line(strip).line.Zo;
  EXPECT_LT(up, centred);
  EXPECT_NEAR(up / down, 1.0, 1e-4);

  // A pair: the even mode above the single line, the odd below it.
  LineGeometry pair = line_geometry(Structure::CoupledMicrostrip, 3.0, 0.5, 1.6, 4.4, 0.035);
  const LineSolution modes = solve_line(pair, coarse);
  EXPECT_GT(modes.line.Zo, base.Zo);
  EXPECT_LT(modes.odd.Zo, base.Zo);
  EXPECT_GT(modes.line.eff, modes.odd.eff);

  // Grounds only a gap wide take less of the field than wide ones.
  LineGeometry cpw = line_geometry(Structure::Cpw, 1.0, 0.2, 1.6, 4.4);
  const double wide = solve_line(cpw, coarse).line.Zo;
  cpw.ground_width = 0.3;
  EXPECT_GT(solve_line(cpw, coarse).line.Zo, wide);
}

TEST(LineSolution, FailsWithTheReasonInsteadOfANumber) {
  const LineGeometry g = line_geometry(Structure::Microstrip, 3.0, 0.0, 1.6, 4.4, 0.035);
  SolveLimits tiny;
  tiny.max_nodes = 5000;
  try {
    solve_line(g, tiny);
    FAIL() << "a grid limit too small must fail";
  } catch (const SolveFailure& e) {
    EXPECT_NE(std::string(e.what()).find("did not reach 0.1 % within 5000 grid nodes"), std::string::npos) << e.what();
  }
  SolveLimits stop;
  stop.interrupted = [] { return true; };
  EXPECT_THROW(solve_line(g, stop), SolveFailure);
  SolveLimits late;
  late.deadline = std::chrono::steady_clock::now();
  EXPECT_THROW(solve_line(g, late), SolveFailure);
  LineGeometry bad = g;
  bad.t = 2.0;
  EXPECT_THROW(solve_line(bad), std::invalid_argument);
}

TEST(LineSolution, ADeadlineEndsTheSolveNearItAndNeverWithAFigure) {
  // Asked for far more accuracy than half a second allows, the solve must not
  // begin a grid it cannot finish in time (a fine grid here takes seconds).
  const LineGeometry g = line_geometry(Structure::Microstrip, 3.0, 0.0, 1.6, 4.4, 0.035);
  SolveLimits limits;
  limits.accuracy = 1e-6;
  const auto start = std::chrono::steady_clock::now();
  limits.deadline = start + std::chrono::milliseconds(500);
  try {
    solve_line(g, limits);
    FAIL() << "no figure may come after the deadline";
  } catch (const SolveFailure& e) {
    EXPECT_NE(std::string(e.what()).find("ran out of time"), std::string::npos) << e.what();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 1.5);
}

TEST(LineSolution, TheErrorEstimateBoundsTheTrueErrorOfExactLines) {
  // The lines where two extrapolations once agreed by chance (estimates up to
  // 160 times below the truth), and the narrow gaps, wide strips and thick
  // edges where the grid's error falls slowest, at every accuracy asked.
  const ExactCase kCases[] = {
      {"stripline W/b 0.05", line_geometry(Structure::Stripline, 0.05, 0.0, 1.0, 2.2), cohn_stripline(0.05, 1.0, 2.2), 0, 2.2},
      {"stripline W/b 8", line_geometry(Structure::Stripline, 8.0, 0.0, 1.0, 2.2), cohn_stripline(8.0, 1.0, 2.2), 0, 2.2},
      {"coupled stripline, S/b 0.5", line_geometry(Structure::CoupledStripline, 1.0, 0.5, 1.0, 3.0),
       cohn_even(1.0, 0.5, 1.0, 3.0), cohn_odd(1.0, 0.5, 1.0, 3.0), 3.0},
      {"coupled stripline, S/b 2", line_geometry(Structure::CoupledStripline, 0.2, 2.0, 1.0, 3.0),
       cohn_even(0.2, 2.0, 1.0, 3.0), cohn_odd(0.2, 2.0, 1.0, 3.0), 3.0},
      {"cpw S/W 0.3", line_geometry(Structure::Cpw, 1.0, 0.3, kInfinity, 4.4), half_space_cpw(1.0, 0.3, 4.4), 0, 2.7},
      {"cpw S/W 10", line_geometry(Structure::Cpw, 1.0, 10.0, kInfinity, 4.4), half_space_cpw(1.0, 10.0, 4.4), 0, 2.7},
      {"coplanar strips S/W 0.01", line_geometry(Structure::CoplanarStrips, 1.0, 0.01, kInfinity, 4.4),
       half_space_strips(1.0, 0.01, 4.4), 0, 2.7},
      {"coplanar strips S/W 2", line_geometry(Structure::CoplanarStrips, 1.0, 2.0, kInfinity, 4.4),
       half_space_strips(1.0, 2.0, 4.4), 0, 2.7},
      {"wide thick stripline", line_geometry(Structure::Stripline, 8.0, 0.0, 1.0, 1.0, 0.2),
       wide_thick_stripline(8.0, 1.0, 0.2, 1.0), 0, 1.0},
  };
  for (const ExactCase& c : kCases) {
    for (double accuracy : {1e-2, 3e-3, 1e-3}) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(accuracy));
      SolveLimits limits;
      limits.accuracy = accuracy;
      const LineSolution s = solve_line(c.g, limits);
      EXPECT_LE(std::abs(s.line.Zo / c.Zo - 1.0), s.line.Zo_error) << s.line.Zo << " against " << c.Zo;
      if (c.odd_Zo > 0.0) {
        EXPECT_LE(std::abs(s.odd.Zo / c.odd_Zo - 1.0), s.odd.Zo_error) << s.odd.Zo << " against " << c.odd_Zo;
      }
    }
  }
}

// Two solves of one line on different grids agree within their estimates.
void expect_same_line(const ModeSolution& a, const ModeSolution& b) {
  EXPECT_NEAR(a.Zo / b.Zo, 1.0, a.Zo_error + b.Zo_error) << a.Zo << " against " << b.Zo;
  EXPECT_NEAR(a.eff / b.eff, 1.0, a.eff_error + b.eff_error) << a.eff << " against " << b.eff;
}

TEST(LineSolution, LayersOfOnePermittivityAreOneLayer) {
  for (Structure structure : {Structure::Microstrip, Structure::Cpw, Structure::CoupledMicrostrip}) {
    SCOPED_TRACE(int(structure));
    const LineGeometry plain = line_geometry(structure, 1.0, 0.3, 1.6, 4.4, 0.035);
    LineGeometry layered = plain;
    layered.layers = {{0.2, 4.4}, {1.1, 4.4}, {0.3, 4.4}};
    const LineSolution a = solve_line(plain), b = solve_line(layered);
    expect_same_line(a.line, b.line);
    if (is_pair(structure)) expect_same_line(a.odd, b.odd);
  }
}

TEST(LineSolution, AMaskOfAirChangesNothing) {
  for (Structure structure : {Structure::Microstrip, Structure::Cpw, Structure::CoplanarStrips}) {
    SCOPED_TRACE(int(structure));
    const LineGeometry plain = line_geometry(structure, 1.0, 0.3, 1.6, 4.4, 0.035);
    LineGeometry masked = plain;
    masked.mask = 0.02;
    masked.mask_er = 1.0;
    expect_same_line(solve_line(plain).line, solve_line(masked).line);
  }
}

TEST(LineSolution, AStriplineBetweenTwoDielectricsTakesTheirMean) {
  // A thin strip midway between the planes: the homogeneous field crosses
  // the midplane beside the strip nowhere (it is a plane of symmetry), so
  // filling the halves with er1 and er2 keeps that field, and C is the mean
  // of the two fillings: eff = (er1 + er2)/2 and Zo is Cohn's at that er.
  struct Case {
    double W, b, er1, er2;
  };
  const Case kCases[] = {{1.0, 2.0, 2.2, 4.4}, {0.3, 1.0, 3.0, 10.2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.er2);
    LineGeometry g = line_geometry(Structure::Stripline, c.W, 0.0, c.b, c.er1);
    g.layers = {{c.b / 2.0, c.er1}, {c.b / 2.0, c.er2}};
    const ModeSolution s = solve_line(g).line;
    const double er = 0.5 * (c.er1 + c.er2);
    EXPECT_NEAR(s.eff / er, 1.0, 1e-3);
    EXPECT_NEAR(s.Zo / cohn_stripline(c.W, c.b, er), 1.0, 1e-3) << s.Zo;
  }
}

TEST(LineSolution, AMaskLowersTheImpedanceAsItThickensAndIsRefusedWhereThereIsNone) {
  LineGeometry g = line_geometry(Structure::Microstrip, 3.0, 0.0, 1.6, 4.4, 0.035);
  const ModeSolution bare = solve_line(g).line;
  g.mask_er = 3.5;
  g.mask = 0.02;
  const ModeSolution thin = solve_line(g).line;
  g.mask = 0.05;
  const ModeSolution thick = solve_line(g).line;
  EXPECT_LT(thin.Zo, bare.Zo * (1.0 - 3.0 * bare.Zo_error));
  EXPECT_LT(thick.Zo, thin.Zo);
  EXPECT_GT(thick.eff, thin.eff);
  EXPECT_GT(thin.Zo, 0.95 * bare.Zo);  // a coat, not a new substrate

  LineGeometry stripline = line_geometry(Structure::Stripline, 1.0, 0.0, 2.0, 2.2);
  stripline.mask = 0.02;
  EXPECT_NE(geometry_fault(stripline).find("--mask"), std::string::npos);
  LineGeometry short_stack = line_geometry(Structure::Microstrip, 1.0, 0.0, 1.6, 4.4);
  short_stack.layers = {{0.2, 4.4}, {1.0, 3.9}};
  EXPECT_NE(geometry_fault(short_stack).find("add up to 1.2"), std::string::npos) << geometry_fault(short_stack);
}

}  // namespace
}  // namespace tracecalc::solver
