// The grids run at densities 1.5 apart, from the first with a few thousand
// nodes (fewer where less accuracy is asked: the estimate still guards it). Each capacitance is extrapolated from the last three grids with the
// order they show, p = log((C1 − C2)/(C2 − C3))/log 1.5; the error estimate
// is the change of that extrapolation from the grid before, so a sequence
// that has not settled reports a large error rather than a wrong digit. The
// solve stops when the estimate meets the accuracy, or fails with the reason.
#include "programs/tracecalc/solver/line_solution.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "programs/tracecalc/solver/graded_grid.hpp"
#include "programs/tracecalc/solver/laplace_solve.hpp"

namespace tracecalc::solver {

namespace {

constexpr double kEps0 = 8.8541878128e-12;      // F/m
constexpr double kLightSpeed = 299792458.0;     // m/s
constexpr double kDensityStep = 1.5;
constexpr double kFirstGridNodes = 2000.0;  // at an accuracy of 0.1 %
constexpr int kMaxGrids = 14;
constexpr double kFactorizationGrowth = 1.5;  // time ∝ nodes^1.5
// The true error of an extrapolated impedance was at most 0.135 of the
// finest grid's distance from its extrapolation over lines known exactly
// (stripline, coupled stripline, coplanar lines on a half-space, thick
// edges, asked for 1 % to 0.01 %); the estimate takes at least 0.25 of it,
// which bounds the true error on the tests' exact lines.
constexpr double kFinestGridShare = 0.25;

struct Extrapolation {
  double value = 0.0;
  bool settled = false;  ///< the last three differences shrink as a power law
};

/// The zero-spacing limit from three values on grids kDensityStep apart.
Extrapolation extrapolate(double c1, double c2, double c3) {
  const double d1 = c1 - c2, d2 = c2 - c3;
  if (d2 == 0.0) return {c3, d1 == 0.0};
  const double ratio = d1 / d2;
  // Monotone convergence of order 0.5 to 5: otherwise the sequence is not in
  // its asymptotic range yet and the plain finest value is the best guess.
  if (!(ratio > std::pow(kDensityStep, 0.5) && ratio < std::pow(kDensityStep, 5.0))) return {c3, false};
  return {c3 - d2 / (ratio - 1.0), true};
}

std::string percent(double v) {
  std::ostringstream s;
  s.precision(2);
  s << v * 100.0 << " %";
  return s.str();
}

/// "at an estimated error of 0.018 %", or that there was none yet.
std::string reached(double error) {
  return std::isfinite(error) ? "at an estimated error of " + percent(error) : "before its error could be estimated";
}

/// Seconds since `start`.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Seconds left before the deadline (infinity without one).
double seconds_left(const SolveLimits& limits) {
  if (limits.deadline == std::chrono::steady_clock::time_point::max()) return INFINITY;
  return std::chrono::duration<double>(limits.deadline - std::chrono::steady_clock::now()).count();
}

ModeSolution solve_mode_unguarded(const LineGeometry& g, Mode mode, const SolveLimits& limits) {
  if (std::string fault = geometry_fault(g); !fault.empty()) throw std::invalid_argument(fault);
  const CrossSection section = cross_section(g, mode);
  const double factor = line_capacitance_factor(g) * kEps0;

  const double first_nodes = std::clamp(kFirstGridNodes * std::sqrt(1e-3 / limits.accuracy), 500.0, 8000.0);
  double density = std::pow(kDensityStep, -8);  // the sequence passes through density 1
  while (double(grid_nodes(section, density)) < first_nodes && density < 64.0) density *= kDensityStep;

  std::vector<double> C, Ca;
  std::vector<Extrapolation> eC, eCa;
  ModeSolution s;
  double best_error = INFINITY;
  auto out_of_time = [&] {
    return SolveFailure("the field solve ran out of time " + reached(best_error) + " (the accuracy asked is " +
                        percent(limits.accuracy) + ")");
  };
  const auto stop = [&] { return (limits.interrupted && limits.interrupted()) || seconds_left(limits) < 0.0; };
  double last_seconds = 0.0;
  std::size_t last_nodes = 0;
  for (int grid = 0; grid < kMaxGrids; ++grid, density *= kDensityStep) {
    if (limits.interrupted && limits.interrupted()) throw SolveFailure("the field solve was interrupted");
    if (seconds_left(limits) < 0.0) throw out_of_time();
    const std::size_t nodes = grid_nodes(section, density);
    if (nodes > limits.max_nodes)
      throw SolveFailure("the field solve did not reach " + percent(limits.accuracy) + " within " +
                         std::to_string(limits.max_nodes) + " grid nodes (it stopped " + reached(best_error) +
                         "); ask for less accuracy");
    // A grid is not begun when the last one's time, scaled by the sparse
    // factorization's growth with the nodes (n^1.5 on these planar grids),
    // says it would end past the deadline: the solve ends near its limit
    // rather than a whole grid after it.
    if (last_nodes > 0 && last_seconds * std::pow(double(nodes) / double(last_nodes), kFactorizationGrowth) >
                              seconds_left(limits))
      throw out_of_time();
    const auto grid_start = std::chrono::steady_clock::now();
    const HalfCapacitance h = solve_half_capacitance(section, density, stop);
    if (limits.interrupted && limits.interrupted()) throw SolveFailure("the field solve was interrupted");
    if (seconds_left(limits) < 0.0) throw out_of_time();  // a figure found too late is no success
    last_seconds = seconds_since(grid_start);
    last_nodes = nodes;
    if (!(h.dielectric > 0.0 && h.air > 0.0 && std::isfinite(h.dielectric) && std::isfinite(h.air)))
      throw SolveFailure("the field solve gave no positive capacitance");
    C.push_back(h.dielectric);
    Ca.push_back(h.air);
    s.grids = grid + 1;
    s.nodes = h.nodes;
    const std::size_t n = C.size();
    if (n < 3) continue;
    eC.push_back(extrapolate(C[n - 3], C[n - 2], C[n - 1]));
    eCa.push_back(extrapolate(Ca[n - 3], Ca[n - 2], Ca[n - 1]));
    if (eC.size() < 2) continue;
    const std::size_t m = eC.size();
    const double error_C = std::abs(eC[m - 1].value - eC[m - 2].value) / eC[m - 1].value;
    const double error_Ca = std::abs(eCa[m - 1].value - eCa[m - 2].value) / eCa[m - 1].value;
    const bool settled = eC[m - 1].settled && eCa[m - 1].settled;
    // A sequence not yet settled is only as good as its last step.
    const double step = std::abs(C[n - 1] - C[n - 2]) / C[n - 1] + std::abs(Ca[n - 1] - Ca[n - 2]) / Ca[n - 1];
    // Two extrapolations can agree by chance; the finest grid's own distance
    // from its extrapolation bounds the error too, at a share of it measured
    // on lines known exactly.
    const double finest = std::abs(C[n - 1] - eC[m - 1].value) / eC[m - 1].value +
                          std::abs(Ca[n - 1] - eCa[m - 1].value) / eCa[m - 1].value;
    const double Zo_error = settled ? std::max(0.5 * (error_C + error_Ca), 0.5 * kFinestGridShare * finest) : step;
    best_error = std::min(best_error, Zo_error);
    const double Cm = eC[m - 1].value * factor, Cam = eCa[m - 1].value * factor;
    s.C = Cm;
    s.eff = Cm / Cam;
    s.Zo = 1.0 / (kLightSpeed * std::sqrt(Cm * Cam));
    s.L = 1.0 / (kLightSpeed * kLightSpeed * Cam);
    s.Zo_error = Zo_error;
    s.eff_error = settled ? std::max(error_C + error_Ca, kFinestGridShare * finest) : step;
    if (Zo_error <= limits.accuracy) return s;
  }
  throw SolveFailure("the field solve does not converge (it stopped " + reached(best_error) + " after " +
                     std::to_string(s.grids) + " grids)");
}

}  // namespace

ModeSolution solve_mode(const LineGeometry& g, Mode mode, const SolveLimits& limits) {
  try {
    return solve_mode_unguarded(g, mode, limits);
  } catch (const GridTooLarge& e) {
    throw SolveFailure(std::string("the field solve cannot mesh this cross-section: ") + e.what());
  }
}

LineSolution solve_line(const LineGeometry& g, const SolveLimits& limits) {
  LineSolution s;
  if (is_pair(g.structure)) {
    s.line = solve_mode(g, Mode::Even, limits);
    s.odd = solve_mode(g, Mode::Odd, limits);
  } else {
    s.line = solve_mode(g, Mode::Single, limits);
  }
  return s;
}

}  // namespace tracecalc::solver
