// The search runs in the unit box: each free value is a coordinate u in
// [0, 1] mapped onto its bounds, so that every quantity gets the same share
// of the search whatever its unit. The search works the values and the
// impedances in double precision, smooth enough for its difference
// quotients; each local optimum is then rounded to the floats the dialogue
// keeps and evaluated again in the program's own section arithmetic, the
// figures reported.
#include "programs/matchchart/fit/fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "portable_math/elementary.hpp"
#include "programs/matchchart/display/fault.hpp"
#include "programs/matchchart/fit/global_search.hpp"
#include "programs/matchchart/fit/two_port.hpp"

namespace matchchart {
namespace {

constexpr std::size_t kMostSections = 4;
constexpr std::size_t kSubsetPoints = 24;
constexpr double kPerfect = 1e-6;  ///< |G|: VSWR 1.000002

struct Coordinate {
  std::size_t section;
  SectionParameter parameter;
  Bounds bounds;
  bool logarithmic;
};

std::vector<Coordinate> coordinates_of(const Network& sections, const std::vector<LoadPoint>& points,
                                       const FitBounds& bounds) {
  std::vector<Coordinate> out;
  for (std::size_t s = 0; s < sections.size(); ++s)
    for (SectionParameter q : free_parameters(sections[s].kind))
      out.push_back({s, q, parameter_bounds(bounds, q, sections[s].values, points), q != SectionParameter::len});
  return out;
}

double value_at(const Coordinate& c, double u) {
  double t = std::clamp(u, 0.0, 1.0);
  return c.logarithmic ? c.bounds.low * portable_math::pow(c.bounds.high / c.bounds.low, t)
                       : c.bounds.low + (c.bounds.high - c.bounds.low) * t;
}

double& precise_value(PreciseValues& values, SectionParameter parameter) {
  switch (parameter) {
    case SectionParameter::C: return values.C;
    case SectionParameter::L: return values.L;
    case SectionParameter::Zl: return values.Zl;
    case SectionParameter::v: return values.v;
    case SectionParameter::len: return values.length;
    case SectionParameter::n: return values.n;
    case SectionParameter::R: return values.R;
  }
  return values.C;
}

void set_values(Network& network, const std::vector<Coordinate>& coordinates, const double* u) {
  for (std::size_t k = 0; k < coordinates.size(); ++k) {
    const Coordinate& c = coordinates[k];
    double value = value_at(c, u[k]);
    // Rounding to 32 bits must not step outside the bounds.
    float stored = std::clamp(static_cast<float>(value), static_cast<float>(c.bounds.low),
                              static_cast<float>(c.bounds.high));
    parameter_value(network[c.section].values, c.parameter) = stored;
  }
}


void check_bounds(const char* what, Bounds b, bool logarithmic) {
  if (!(b.high > b.low) || (logarithmic && !(b.low > 0)) || !std::isfinite(b.high) || b.low < 0)
    throw std::invalid_argument(std::string("the bounds of ") + what +
                                (logarithmic ? " must be a range above 0" : " must be a range from 0 up"));
}

}  // namespace

Bounds parameter_bounds(const FitBounds& bounds, SectionParameter parameter, const SectionValues& fixed,
                       const std::vector<LoadPoint>& points) {
  switch (parameter) {
    case SectionParameter::C: check_bounds("C", bounds.C, true); return bounds.C;
    case SectionParameter::L: check_bounds("L", bounds.L, true); return bounds.L;
    case SectionParameter::R: check_bounds("R", bounds.R, true); return bounds.R;
    case SectionParameter::n: check_bounds("n", bounds.n, true); return bounds.n;
    case SectionParameter::len: {
      Bounds b = bounds.len;
      if (b.high == 0) {
        // 360 degrees at the lowest frequency: theta = len * 1.2 * f / 39.37 / v.
        double lowest = std::numeric_limits<double>::infinity();
        for (const LoadPoint& p : points) lowest = std::min(lowest, static_cast<double>(p.F));
        if (!(fixed.v > 0) || !(lowest > 0))
          throw std::invalid_argument("a line needs a velocity factor and frequencies above 0");
        b.high = 360 * 39.37 * fixed.v / (1.2 * lowest);
      }
      check_bounds("len", b, false);
      return b;
    }
    case SectionParameter::Zl:
    case SectionParameter::v: break;
  }
  throw std::invalid_argument("a line's Zl and v are given, not fitted");
}

NetworkAnswer evaluate_network(const Network& network, const std::vector<LoadPoint>& points, double Z0) {
  NetworkAnswer answer;
  answer.network = network;
  try {
    answer.trace = network_trace(network, points);
    for (const Impedance& z : answer.trace.back()) answer.vswr.push_back(vswr_of(z.R, z.X, Z0));
  } catch (const display::Fault&) {
    answer.trace.clear();
    answer.vswr.assign(points.size(), std::numeric_limits<double>::infinity());
  }
  answer.worst_vswr = answer.vswr.empty() ? 0 : *std::max_element(answer.vswr.begin(), answer.vswr.end());
  return answer;
}

double reflection_of_vswr(double vswr) { return (vswr - 1) / (vswr + 1); }

NetworkAnswer fit_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                          const FitOptions& options) {
  SearchRecord record;
  return fit_network(sections, points, Z0, options, record);
}

NetworkAnswer fit_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                          const FitOptions& options, SearchRecord& record) {
  if (sections.empty() || sections.size() > kMostSections)
    throw std::invalid_argument("a network of 1 to 4 sections is fitted");
  if (points.empty()) throw std::invalid_argument("no points to match");
  const std::vector<Coordinate> coordinates = coordinates_of(sections, points, options.bounds);
  std::vector<PreciseValues> trial;
  for (const NetworkSection& s : sections) trial.push_back(precise_values(s.values));
  // The terms of the points in `which`.
  auto problem_of = [&](std::vector<std::size_t> which) {
    MinimaxProblem problem;
    problem.dimension = coordinates.size();
    problem.terms = which.size();
    problem.evaluate = [&, which](const double* u, double* values) {
      for (std::size_t k = 0; k < coordinates.size(); ++k)
        precise_value(trial[coordinates[k].section], coordinates[k].parameter) = value_at(coordinates[k], u[k]);
      for (std::size_t t = 0; t < which.size(); ++t) {
        const LoadPoint& p = points[which[t]];
        ChainMatrix m;
        for (std::size_t s = sections.size(); s-- > 0;) m = m * section_matrix(sections[s].kind, trial[s], p.F);
        // |G|^2, smooth where |G| itself has its cone at a perfect match.
        Complex G = reflection_of(input_impedance(m, {p.Z.R, p.Z.X}), Z0);
        values[t] = G.real() * G.real() + G.imag() * G.imag();
        if (!std::isfinite(values[t])) return false;
      }
      return true;
    };
    return problem;
  };
  std::vector<std::size_t> every(points.size());
  std::iota(every.begin(), every.end(), 0);
  const MinimaxProblem problem = problem_of(every);
  // Many points are searched through a few spread over the band, both
  // edges among them; the best optima are then finished over them all.
  std::optional<MinimaxProblem> subset;
  if (points.size() > kSubsetPoints) {
    std::vector<std::size_t> by_frequency = every;
    std::stable_sort(by_frequency.begin(), by_frequency.end(),
                     [&](std::size_t a, std::size_t b) { return points[a].F < points[b].F; });
    std::vector<std::size_t> few;
    for (std::size_t k = 0; k < kSubsetPoints; ++k)
      few.push_back(by_frequency[k * (points.size() - 1) / (kSubsetPoints - 1)]);
    subset = problem_of(few);
  }
  SearchSettings settings;
  settings.seed = options.seed;
  settings.checkpoint = options.checkpoint;
  // A match within kPerfect of |G| = 0 is one no network betters: the
  // search ends there, as at a target met; but not with lines, whose
  // perfect matches repeat every half wavelength and the shortest is wanted.
  bool lines = false;
  for (const NetworkSection& s : sections)
    lines = lines || s.kind == SectionKind::SeriesLine || s.kind == SectionKind::ShuntLine;
  if (!lines) settings.good_enough = kPerfect * kPerfect;
  if (options.target_vswr >= 1) {
    const double G = reflection_of_vswr(options.target_vswr);
    settings.good_enough = std::max(settings.good_enough, G * G);
  }
  SearchResult found = minimise_worst_term(problem, settings, subset ? &*subset : nullptr);
  record = {};
  record.subset_points = subset ? static_cast<int>(kSubsetPoints) : 0;
  record.finished = found.finished;
  record.samples = found.samples;
  record.starts = found.starts;
  record.evaluations = found.evaluations;
  record.stopped_early = found.stopped_early;
  record.perfect = found.stopped_early && found.worst <= kPerfect * kPerfect;
  for (const LocalOptimum& optimum : found.optima) {
    Network network = sections;
    set_values(network, coordinates, optimum.u.data());
    record.optima.push_back({network, evaluate_network(network, points, Z0).worst_vswr, optimum.starts});
  }
  // Rounding to 32 bits may reorder optima that were within a rounding.
  std::stable_sort(record.optima.begin(), record.optima.end(),
                   [](const LocalFit& a, const LocalFit& b) { return a.worst_vswr < b.worst_vswr; });
  return evaluate_network(record.optima.front().network, points, Z0);
}

}  // namespace matchchart
