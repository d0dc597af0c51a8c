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
#include <functional>
#include <utility>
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
// The estimate takes at least this share of the finest grid's distance from
// its extrapolation: on the lines known exactly (stripline, coupled
// stripline, coplanar lines on a half-space, thick edges) that keeps it
// above the true error at every accuracy the tests ask for, where the
// change between extrapolations alone fell up to 160 times short.
constexpr double kFinestGridShare = 0.25;
// The recession of the conductor faces converges more slowly (the field's
// square at a corner); its estimate takes the whole of the finest grid's
// distance from the extrapolation, and no less than 1e-4: against Cohn's
// exact thick stripline its sequences settled up to 6.7e-5 from the true
// value with the estimate below that.
constexpr double kRecessionShare = 1.0;
constexpr double kRecessionFloor = 1e-4;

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

/// Runs grids of growing density, each through `grid(density, stop)`,
/// which solves it and returns the error estimate it reached (infinity
/// while there is none yet), until that meets the accuracy; throws
/// SolveFailure with the reason otherwise. `grids` counts them.
void refine(const CrossSection& section, const SolveLimits& limits, int& grids,
            const std::function<double(double, const std::function<bool()>&)>& grid) {
  const double first_nodes = std::clamp(kFirstGridNodes * std::sqrt(1e-3 / limits.accuracy), 500.0, 8000.0);
  double density = std::pow(kDensityStep, -8);  // the sequence passes through density 1
  while (double(grid_nodes(section, density)) < first_nodes && density < 64.0) density *= kDensityStep;

  double best_error = INFINITY;
  auto out_of_time = [&] {
    return SolveFailure("the field solve ran out of time " + reached(best_error) + " (the accuracy asked is " +
                        percent(limits.accuracy) + ")");
  };
  const auto stop = [&] { return (limits.interrupted && limits.interrupted()) || seconds_left(limits) < 0.0; };
  double last_seconds = 0.0;
  std::size_t last_nodes = 0;
  for (int step = 0; step < kMaxGrids; ++step, density *= kDensityStep) {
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
    const double error = grid(density, stop);
    if (limits.interrupted && limits.interrupted()) throw SolveFailure("the field solve was interrupted");
    if (seconds_left(limits) < 0.0) throw out_of_time();  // a figure found too late is no success
    last_seconds = seconds_since(grid_start);
    last_nodes = nodes;
    grids = step + 1;
    best_error = std::min(best_error, error);
    if (error <= limits.accuracy) return;
  }
  throw SolveFailure("the field solve does not converge (it stopped " + reached(best_error) + " after " +
                     std::to_string(grids) + " grids)");
}

ModeSolution solve_section_unguarded(const CrossSection& section, double factor_eps0, const SolveLimits& limits) {
  const double factor = factor_eps0 * kEps0;
  std::vector<double> C, Ca, tand, recession;
  std::vector<Extrapolation> eC, eCa, eR;
  ModeSolution s;
  refine(section, limits, s.grids, [&](double density, const std::function<bool()>& stop) {
    const HalfCapacitance h = solve_half_capacitance(section, density, stop);
    if (stop()) return double(INFINITY);
    if (!(h.dielectric > 0.0 && h.air > 0.0 && std::isfinite(h.dielectric) && std::isfinite(h.air)))
      throw SolveFailure("the field solve gave no positive capacitance");
    C.push_back(h.dielectric);
    Ca.push_back(h.air);
    tand.push_back(h.loss_tangent);
    recession.push_back(h.air_recession);
    s.nodes = h.nodes;
    const std::size_t n = C.size();
    if (n < 3) return double(INFINITY);
    eC.push_back(extrapolate(C[n - 3], C[n - 2], C[n - 1]));
    eCa.push_back(extrapolate(Ca[n - 3], Ca[n - 2], Ca[n - 1]));
    eR.push_back(extrapolate(recession[n - 3], recession[n - 2], recession[n - 1]));
    if (eC.size() < 2) return double(INFINITY);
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
    const double Cm = eC[m - 1].value * factor, Cam = eCa[m - 1].value * factor;
    s.C = Cm;
    s.eff = Cm / Cam;
    s.Zo = 1.0 / (kLightSpeed * std::sqrt(Cm * Cam));
    s.L = 1.0 / (kLightSpeed * kLightSpeed * Cam);
    s.Zo_error = Zo_error;
    s.eff_error = settled ? std::max(error_C + error_Ca, kFinestGridShare * finest) : step;
    // The loss tangent's share moves with the field as C does; the
    // recession is extrapolated on its own, with its own estimate.
    s.tand_eff = tand[n - 1];
    const double R = eR[m - 1].value, R_before = eR[m - 2].value;
    const double R_error = eR[m - 1].settled ? std::max(std::abs(R - R_before), kRecessionShare * std::abs(recession[n - 1] - R)) / std::abs(R)
                                             : std::abs(recession[n - 1] - recession[n - 2]) / std::abs(recession[n - 1]);
    // L = 1/(c²·C_air), so dL/dr = −(dC_air/dr)/(c²·C_air²).
    s.dL_dr = -R * factor / (kLightSpeed * kLightSpeed * Cam * Cam);
    // The recession rides on the same field as C_air: it is no better known.
    s.dL_dr_error = std::isfinite(R) ? std::max({R_error, Zo_error, kRecessionFloor}) : std::nan("");
    return Zo_error;
  });
  return s;
}

/// A 2×2 symmetric matrix.
struct Matrix2 {
  double a11, a12, a22;
};

/// The figures of a pair from its matrices (in units of eps0): mode 0 the
/// c-mode, 1 the pi-mode.
struct CoupledFigures {
  double eff[2], R[2], Z[2][2];  ///< Z[mode][line]
};

/// The generalized eigenproblem (C − λ·C_air)·V = 0, which is that of
/// L·C = C_air⁻¹·C/c² with λ = eff: det(C − λ·C_air) = 0 is the quadratic
/// det(C_air)·λ² − (C11·Ca22 + C22·Ca11 − 2·C12·Ca12)·λ + det(C) = 0. The
/// current of a mode is I = v·C·V = c·sqrt(eff)·C_air·V (v = c/sqrt(eff)),
/// so each line's impedance in it is Vi/Ii. In one medium λ is double and
/// every V a mode: the modes are then taken as the eigenvectors of C_air.
CoupledFigures coupled_figures(Matrix2 C, Matrix2 Ca, bool symmetric) {
  if (symmetric) {  // the strips alike: the modes are (1, 1) and (1, −1)
    C.a11 = C.a22 = 0.5 * (C.a11 + C.a22);
    Ca.a11 = Ca.a22 = 0.5 * (Ca.a11 + Ca.a22);
  }
  CoupledFigures f{};
  const double a = Ca.a11 * Ca.a22 - Ca.a12 * Ca.a12;
  const double b = C.a11 * Ca.a22 + C.a22 * Ca.a11 - 2.0 * C.a12 * Ca.a12;
  const double c = C.a11 * C.a22 - C.a12 * C.a12;
  if (!(a > 0.0 && c > 0.0)) throw SolveFailure("the field solve gave no positive-definite capacitance matrix");
  const double discriminant = std::max(0.0, b * b - 4.0 * a * c);
  const double root = std::sqrt(discriminant);
  // Rounding leaves a double root about sqrt(1e-16) apart: modes closer
  // than a millionth are one.
  const bool degenerate = root <= 1e-6 * b;
  double lambda[2] = {(b + root) / (2.0 * a), (b - root) / (2.0 * a)};
  double V[2][2];
  for (int k = 0; k < 2; ++k) {
    if (symmetric) {
      const double sign = k == 0 ? 1.0 : -1.0;
      V[k][0] = 1.0;
      V[k][1] = sign;
      lambda[k] = (C.a11 + sign * C.a12) / (Ca.a11 + sign * Ca.a12);
    } else if (degenerate) {
      lambda[k] = 0.5 * b / a;
      // The eigenvectors of C_air: μ = (p + r)/2 ± sqrt(((p − r)/2)² + q²).
      const double mean = 0.5 * (Ca.a11 + Ca.a22), half = 0.5 * (Ca.a11 - Ca.a22);
      const double mu = mean + (k == 0 ? -1.0 : 1.0) * std::hypot(half, Ca.a12);
      const double u1[2] = {Ca.a12, mu - Ca.a11}, u2[2] = {mu - Ca.a22, Ca.a12};
      const bool first = std::hypot(u1[0], u1[1]) >= std::hypot(u2[0], u2[1]);
      V[k][0] = first ? u1[0] : u2[0];
      V[k][1] = first ? u1[1] : u2[1];
    } else {
      // Either row of (C − λ·C_air)·V = 0, whichever is the larger.
      const double r11 = C.a11 - lambda[k] * Ca.a11, r12 = C.a12 - lambda[k] * Ca.a12, r22 = C.a22 - lambda[k] * Ca.a22;
      const bool first = std::hypot(r11, r12) >= std::hypot(r12, r22);
      V[k][0] = first ? -r12 : r22;
      V[k][1] = first ? r11 : -r12;
    }
    if (!(std::abs(V[k][0]) > 1e-12 * std::abs(V[k][1])))
      throw SolveFailure("the strips hardly couple: a mode lives on one strip alone");
    f.eff[k] = lambda[k];
    f.R[k] = V[k][1] / V[k][0];
  }
  // The c-mode has its voltages in phase.
  if (f.R[0] < 0.0 && f.R[1] > 0.0) {
    std::swap(f.eff[0], f.eff[1]);
    std::swap(f.R[0], f.R[1]);
  }
  for (int k = 0; k < 2; ++k) {
    const double v[2] = {1.0, f.R[k]};
    const double current[2] = {Ca.a11 * v[0] + Ca.a12 * v[1], Ca.a12 * v[0] + Ca.a22 * v[1]};
    for (int line = 0; line < 2; ++line) {
      const double Z = v[line] / (kLightSpeed * kEps0 * std::sqrt(f.eff[k]) * current[line]);
      if (!(std::isfinite(Z) && Z > 0.0)) throw SolveFailure("the field solve gave no positive mode impedance");
      f.Z[k][line] = Z;
    }
  }
  return f;
}

double relative_change(double now, double before) { return std::abs(now - before) / std::abs(now); }

CoupledSolution solve_coupled_unguarded(const LineGeometry& g, const SolveLimits& limits) {
  if (std::string fault = geometry_fault(g); !fault.empty()) throw std::invalid_argument(fault);
  if (!is_pair(g.structure)) throw std::invalid_argument("a coupled solve needs a pair");
  const CrossSection section = whole_cross_section(g);
  const bool symmetric = is_symmetric_pair(g);
  // Six sequences: C11, C12, C22 with the dielectrics, then in air.
  std::vector<std::vector<double>> sequences(6);
  std::vector<std::vector<Extrapolation>> extrapolations(6);
  CoupledSolution s;
  auto matrices = [](const double* x) { return std::pair{Matrix2{x[0], x[1], x[2]}, Matrix2{x[3], x[4], x[5]}}; };
  auto figures = [&](const double* x) {
    const auto [C, Ca] = matrices(x);
    return coupled_figures(C, Ca, symmetric);
  };
  refine(section, limits, s.grids, [&](double density, const std::function<bool()>& stop) {
    const CapacitanceMatrix h = solve_capacitance_matrix(section, density, stop);
    if (stop()) return double(INFINITY);
    const double entries[6] = {h.dielectric[0][0], h.dielectric[0][1], h.dielectric[1][1],
                               h.air[0][0],        h.air[0][1],        h.air[1][1]};
    for (int e = 0; e < 6; ++e) {
      if (!std::isfinite(entries[e])) throw SolveFailure("the field solve gave no finite capacitance");
      sequences[e].push_back(entries[e]);
    }
    s.nodes = h.nodes;
    const std::size_t n = sequences[0].size();
    if (n < 2) return double(INFINITY);
    double raw[6], raw_before[6];
    for (int e = 0; e < 6; ++e) {
      raw[e] = sequences[e][n - 1];
      raw_before[e] = sequences[e][n - 2];
    }
    const CoupledFigures finest = figures(raw);
    if (n < 3) return double(INFINITY);
    bool settled = true;
    for (int e = 0; e < 6; ++e) {
      const std::vector<double>& q = sequences[e];
      extrapolations[e].push_back(extrapolate(q[n - 3], q[n - 2], q[n - 1]));
      settled = settled && extrapolations[e].back().settled;
    }
    if (extrapolations[0].size() < 2) return double(INFINITY);
    const std::size_t m = extrapolations[0].size();
    double now[6], before[6];
    for (int e = 0; e < 6; ++e) {
      now[e] = extrapolations[e][m - 1].value;
      before[e] = extrapolations[e][m - 2].value;
    }
    const CoupledFigures f = figures(now), f_before = figures(before), raw_step = figures(raw_before);
    // Each figure's error as a single line's: the change of its
    // extrapolation from the grid before, at least a share of the finest
    // grid's distance from it, or the plain last step while the sequences
    // have not settled.
    auto err = [&](auto pick) {
      if (!settled) return relative_change(pick(finest), pick(raw_step));
      const double value = pick(f);
      return std::max(relative_change(value, pick(f_before)), kFinestGridShare * relative_change(value, pick(finest)));
    };
    s.Zc_error = std::max(err([](const CoupledFigures& x) { return x.Z[0][0]; }),
                          err([](const CoupledFigures& x) { return x.Z[0][1]; }));
    s.Zpi_error = std::max(err([](const CoupledFigures& x) { return x.Z[1][0]; }),
                           err([](const CoupledFigures& x) { return x.Z[1][1]; }));
    s.eff_c_error = err([](const CoupledFigures& x) { return x.eff[0]; });
    s.eff_pi_error = err([](const CoupledFigures& x) { return x.eff[1]; });
    s.eff_c = f.eff[0];
    s.eff_pi = f.eff[1];
    s.Rc = f.R[0];
    s.Rpi = f.R[1];
    s.Zc_a = f.Z[0][0];
    s.Zc_b = f.Z[0][1];
    s.Zpi_a = f.Z[1][0];
    s.Zpi_b = f.Z[1][1];
    const auto [C, Ca] = matrices(now);
    s.C[0][0] = C.a11 * kEps0;
    s.C[0][1] = s.C[1][0] = C.a12 * kEps0;
    s.C[1][1] = C.a22 * kEps0;
    // L = C_air⁻¹/c².
    const double det = (Ca.a11 * Ca.a22 - Ca.a12 * Ca.a12) * kEps0 * kLightSpeed * kLightSpeed;
    s.L[0][0] = Ca.a22 / det;
    s.L[0][1] = s.L[1][0] = -Ca.a12 / det;
    s.L[1][1] = Ca.a11 / det;
    return std::max(s.Zc_error, s.Zpi_error);
  });
  return s;
}

}  // namespace

ModeSolution solve_section(const CrossSection& section, double factor, const SolveLimits& limits) {
  try {
    return solve_section_unguarded(section, factor, limits);
  } catch (const GridTooLarge& e) {
    throw SolveFailure(std::string("the field solve cannot mesh this cross-section: ") + e.what());
  }
}

ModeSolution solve_mode(const LineGeometry& g, Mode mode, const SolveLimits& limits) {
  if (std::string fault = geometry_fault(g); !fault.empty()) throw std::invalid_argument(fault);
  return solve_section(cross_section(g, mode), line_capacitance_factor(g), limits);
}

CoupledSolution solve_coupled(const LineGeometry& g, const SolveLimits& limits) {
  try {
    return solve_coupled_unguarded(g, limits);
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
