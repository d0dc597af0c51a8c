// The search runs in the unit box as the fit's does: each free value a
// coordinate in [0, 1] mapped onto its bounds (log scale for C, L, R and n,
// linear for lengths), rounded to the float the dialogue would hold. Each
// point gives one term of the minimax: the goal's figure where both
// terminations keep kLeastMargin, else a penalty above any figure that grows
// with the shortfall, so that the search is led back into the stable region.
#include "programs/matchchart/amp/amplifier_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "portable_math/elementary.hpp"
#include "programs/matchchart/fit/fit_notes.hpp"
#include "programs/matchchart/fit/global_search.hpp"

namespace matchchart::amp {
namespace {

constexpr std::size_t kMostSections = 4;
constexpr double kPenalty = 1000;
/// A dB of gain short of --min-gain counts as this many dB of noise figure;
/// the search aims a little above the floor, so that the trade of the two
/// at the minimax's balance leaves the gain at or above the floor itself.
constexpr double kNoisePerGainShortfall = 100;
constexpr double kFloorAim = 0.01;  ///< dB
constexpr double kAtBound = 1e-4;
constexpr unsigned kMostCombinations = 4096;

struct Coordinate {
  bool output;  ///< which network
  std::size_t section;
  SectionParameter parameter;
  Bounds bounds;
  bool logarithmic;
};

TwoPortMatrix from_chain(const ChainMatrix& m) { return {m.A, m.B, m.C, m.D}; }

double vswr_of_reflection(Complex G) {
  const double g = portable_math::abs(G);
  return g < 1 ? (1 + g) / (1 - g) : std::numeric_limits<double>::infinity();
}

std::vector<LoadPoint> frequency_points(const std::vector<DeviceAnalysis>& device) {
  std::vector<LoadPoint> points;
  for (const DeviceAnalysis& a : device) points.push_back({static_cast<float>(a.F), {50, 0}});
  return points;
}

std::vector<Coordinate> coordinates_of(const FitPart& fit, const std::vector<LoadPoint>& points) {
  std::vector<Coordinate> out;
  for (bool output : {false, true}) {
    const Network& n = output ? fit.output : fit.input;
    for (std::size_t s = 0; s < n.size(); ++s)
      for (SectionParameter q : free_parameters(n[s].kind))
        out.push_back({output, s, q, parameter_bounds(fit.bounds, q, n[s].values, points), q != SectionParameter::len});
  }
  return out;
}

void set_values(Network& input, Network& output, const std::vector<Coordinate>& coordinates, const double* u) {
  for (std::size_t k = 0; k < coordinates.size(); ++k) {
    const Coordinate& c = coordinates[k];
    double t = std::clamp(u[k], 0.0, 1.0);
    double value = c.logarithmic ? c.bounds.low * portable_math::pow(c.bounds.high / c.bounds.low, t)
                                 : c.bounds.low + (c.bounds.high - c.bounds.low) * t;
    float stored = std::clamp(static_cast<float>(value), static_cast<float>(c.bounds.low), static_cast<float>(c.bounds.high));
    parameter_value((c.output ? output : input)[c.section].values, c.parameter) = stored;
  }
}

/// The point's term of the minimax; none where a figure is not finite.
std::optional<double> goal_term(const AmplifierPoint& p, const FitPart& fit) {
  const double margin = std::min(p.source_margin, p.load_margin);
  if (!std::isfinite(margin)) return std::nullopt;
  if (margin < kLeastMargin) return kPenalty * (1 + kLeastMargin - margin);
  if (!std::isfinite(p.GT_dB)) return std::nullopt;
  const double floor = fit.min_gain_dB.value_or(0);
  switch (fit.goal) {
    case Goal::Gain: return -p.GT_dB;
    case Goal::Noise:
      if (!p.NF_dB || !std::isfinite(*p.NF_dB)) return std::nullopt;
      return *p.NF_dB + kNoisePerGainShortfall * std::max(0.0, floor + kFloorAim - p.GT_dB);
    case Goal::Flat: return std::max(floor - p.GT_dB, p.GT_dB - (floor + fit.ripple_dB));
  }
  return std::nullopt;
}

/// The design's worst term: the minimax's own figure.
double worst_term(const AmplifierDesign& d, const FitPart& fit) {
  double worst = -std::numeric_limits<double>::infinity();
  for (const AmplifierPoint& p : d.points) {
    std::optional<double> t = goal_term(p, fit);
    worst = std::max(worst, t ? *t : std::numeric_limits<double>::infinity());
  }
  return worst;
}

AmplifierPoint point_of(const Network& input, const Network& output, const DeviceAnalysis& a, double Z0, PartQ q) {
  AmplifierPoint p;
  p.F = a.F;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TwoPortMatrix in_chain = network_chain(input, a.F, q), out_chain = network_chain(output, a.F, q);
  // What each network presents to the device: port 1 with Z0 on port 2.
  auto presented = [&](const TwoPortMatrix& m) {
    Complex Z = (m.p11 * Z0 + m.p12) / (m.p21 * Z0 + m.p22);
    return (Z - Z0) / (Z + Z0);
  };
  p.GammaS = presented(in_chain);
  p.GammaL = presented(out_chain);
  p.source_margin = 1 - portable_math::abs(output_reflection(a.S, p.GammaS));
  p.load_margin = 1 - portable_math::abs(input_reflection(a.S, p.GammaL));
  std::optional<TwoPortMatrix> S = amplifier_scattering(input, a.S, output, a.F, Z0, q);
  if (!S) {
    p.GT_dB = nan;
    return p;
  }
  p.S = *S;
  p.GT_dB = decibels(portable_math::norm(S->p21));
  p.input_vswr = vswr_of_reflection(S->p11);
  p.output_vswr = vswr_of_reflection(S->p22);
  Stability s = stability_of(*S);
  p.K = s.K;
  p.mu = s.mu;
  // The input network from the source: its available gain with Z0 behind it.
  std::optional<TwoPortMatrix> network_S = touchstone::s_from_chain(reversed(in_chain), {Z0, Z0});
  double GA = network_S ? portable_math::norm(network_S->p21) / (1 - portable_math::norm(network_S->p22)) : nan;
  p.input_loss_dB = -decibels(GA);
  if (a.noise) p.NF_dB = decibels(noise_factor(*a.noise, Z0, p.GammaS) / GA);
  return p;
}

/// The point of a value within its bounds: 0 at the low end, 1 at the high.
double position(const Coordinate& c, double value) {
  if (!c.logarithmic) return (value - c.bounds.low) / (c.bounds.high - c.bounds.low);
  return portable_math::log(value / c.bounds.low) / portable_math::log(c.bounds.high / c.bounds.low);
}

void note_bounds(const AmplifierDesign& d, const std::vector<Coordinate>& coordinates, std::vector<std::string>& notes) {
  for (const Coordinate& c : coordinates) {
    const Network& n = c.output ? d.output : d.input;
    const double value = parameter_value(n[c.section].values, c.parameter);
    const double at = position(c, value);
    if (at > kAtBound && at < 1 - kAtBound) continue;
    const bool high = at >= 1 - kAtBound;
    notes.push_back(std::string(c.output ? "output" : "input") + " network section " + std::to_string(c.section + 1) +
                    " (" + section_name(n[c.section].kind) + "): " + parameter_name(c.parameter) + " at its " +
                    (high ? "upper" : "lower") + " bound " + bound_text(c.parameter, high ? c.bounds.high : c.bounds.low));
  }
}

void check_bounds(const FitPart& fit) {
  for (const Bounds* b : {&fit.bounds.C, &fit.bounds.L, &fit.bounds.R, &fit.bounds.n})
    if (!(b->high > b->low)) throw cli::UsageError("a bound's minimum must lie below its maximum (--c-min, --l-min, --r-min, --n-min)");
}

/// The fitted networks with each L, C and R one of its standard neighbours,
/// the combination with the best worst term (every combination up to
/// kMostCombinations, else each the nearest).
std::optional<AmplifierDesign> standard_design(const Network& input, const Network& output,
                                               const std::vector<Coordinate>& coordinates,
                                               const std::vector<DeviceAnalysis>& device, double Z0, const FitPart& fit,
                                               std::vector<std::string>& notes) {
  struct Part {
    bool output;
    std::size_t section;
    SectionParameter parameter;
    Neighbours neighbours;
  };
  std::vector<Part> parts;
  for (const Coordinate& c : coordinates)
    if (is_standard_part(c.parameter))
      parts.push_back({c.output, c.section, c.parameter,
                       standard_neighbours(*fit.series, parameter_value((c.output ? output : input)[c.section].values, c.parameter))});
  const bool every = parts.size() < 31 && (1u << parts.size()) <= kMostCombinations;
  const unsigned combinations = every ? 1u << parts.size() : 1u;
  std::optional<AmplifierDesign> best;
  double best_term = std::numeric_limits<double>::infinity();
  for (unsigned mask = 0; mask < combinations; ++mask) {
    Network i = input, o = output;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const Neighbours& n = parts[p].neighbours;
      float value = every ? (((mask >> p) & 1u) ? n.above : n.below) : n.nearest;
      parameter_value((parts[p].output ? o : i)[parts[p].section].values, parts[p].parameter) = value;
    }
    AmplifierDesign d = evaluate_design(i, o, device, Z0, fit);
    double term = worst_term(d, fit);
    if (!best || term < best_term) {
      best_term = term;
      best = std::move(d);
    }
  }
  if (!every) notes.push_back("standard values: each the nearest (too many parts to try every neighbour)");
  return best;
}

/// The stability margin the built design keeps, and whether it misses its goal.
void note_verdict(AmplifierFitOutcome& outcome) {
  const AmplifierDesign& built = outcome.built();
  double margin = std::numeric_limits<double>::infinity();
  for (const AmplifierPoint& p : built.points) margin = std::min({margin, p.source_margin, p.load_margin});
  const std::string shown = touchstone::message_number(std::round(margin * 1e4) / 1e4);
  if (!built.stable) {
    outcome.notes.push_back("the device is unstable where a termination lands (stability margin " + shown + ")");
  } else {
    outcome.notes.push_back("stability margin of the terminations: " + shown + " (least 1 - |Gamma_in|, 1 - |Gamma_out|)");
  }
  if (!built.met && built.stable) outcome.notes.push_back("the goal is not met");
}

}  // namespace

TwoPortMatrix network_chain(const Network& network, double F, PartQ q) { return from_chain(network_matrix(network, F, q)); }

TwoPortMatrix reversed(const TwoPortMatrix& m) {
  // A reciprocal network (AD - BC = 1) seen from its other end: [[D, B], [C, A]].
  const Complex det = determinant(m);
  return {m.p22 / det, m.p12 / det, m.p21 / det, m.p11 / det};
}

std::optional<TwoPortMatrix> amplifier_scattering(const Network& input, const TwoPortMatrix& device_S,
                                                  const Network& output, double F, double Z0, PartQ q) {
  std::optional<TwoPortMatrix> device = touchstone::chain_from_s(device_S, {Z0, Z0});
  if (!device) return std::nullopt;
  return touchstone::s_from_chain(reversed(network_chain(input, F, q)) * *device * network_chain(output, F, q), {Z0, Z0});
}

AmplifierDesign evaluate_design(const Network& input, const Network& output, const std::vector<DeviceAnalysis>& device,
                                double Z0, const FitPart& fit) {
  AmplifierDesign d;
  d.input = input;
  d.output = output;
  for (const DeviceAnalysis& a : device) d.points.push_back(point_of(input, output, a, Z0, fit.q));
  d.stable = std::all_of(d.points.begin(), d.points.end(),
                         [](const AmplifierPoint& p) { return p.source_margin > 0 && p.load_margin > 0; });
  const double term = worst_term(d, fit);
  switch (fit.goal) {
    case Goal::Gain: d.worst = -term; d.met = !fit.min_gain_dB || d.worst >= *fit.min_gain_dB; break;
    case Goal::Noise: {
      d.worst = -std::numeric_limits<double>::infinity();
      d.met = true;
      for (const AmplifierPoint& p : d.points) {
        d.worst = std::max(d.worst, p.NF_dB.value_or(std::numeric_limits<double>::infinity()));
        if (!(p.GT_dB >= *fit.min_gain_dB)) d.met = false;
      }
      break;
    }
    case Goal::Flat: d.worst = term; d.met = term <= 0; break;
  }
  d.met = d.met && d.stable && std::isfinite(d.worst) && term < kPenalty;
  return d;
}

AmplifierFitOutcome fit_amplifier(const std::vector<DeviceAnalysis>& device, double Z0, const FitPart& fit) {
  if (device.empty()) throw cli::UsageError("no frequency to fit at");
  if (fit.input.size() > kMostSections || fit.output.size() > kMostSections)
    throw cli::UsageError("each network takes 1 to 4 sections");
  if (fit.goal == Goal::Noise)
    for (const DeviceAnalysis& a : device)
      if (!a.noise)
        throw cli::UsageError("--goal noise needs noise data at every frequency; " +
                              touchstone::message_number(a.F) + " MHz has none");
  check_bounds(fit);
  const std::vector<LoadPoint> points = frequency_points(device);
  std::vector<Coordinate> coordinates;
  try {
    coordinates = coordinates_of(fit, points);
  } catch (const std::invalid_argument& e) {
    throw cli::UsageError(e.what());
  }
  AmplifierFitOutcome outcome;
  outcome.alone = evaluate_design({}, {}, device, Z0, fit);

  Network input = fit.input, output = fit.output;
  MinimaxProblem problem;
  problem.dimension = coordinates.size();
  problem.terms = device.size();
  problem.evaluate = [&](const double* u, double* values) {
    set_values(input, output, coordinates, u);
    for (std::size_t i = 0; i < device.size(); ++i) {
      std::optional<double> t = goal_term(point_of(input, output, device[i], Z0, fit.q), fit);
      if (!t) return false;
      values[i] = *t;
    }
    return true;
  };
  SearchResult best = minimise_worst_term(problem);
  set_values(input, output, coordinates, best.u.data());
  outcome.fitted = evaluate_design(input, output, device, Z0, fit);
  note_bounds(outcome.fitted, coordinates, outcome.notes);

  if (fit.series) outcome.standard = standard_design(input, output, coordinates, device, Z0, fit, outcome.notes);
  note_verdict(outcome);
  return outcome;
}

}  // namespace matchchart::amp
