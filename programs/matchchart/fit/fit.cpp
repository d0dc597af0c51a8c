// The search runs in the unit box: each free value is a coordinate u in
// [0, 1] mapped onto its bounds, so that every quantity gets the same share
// of the search whatever its unit. Each evaluation rounds the values to the
// floats the answer will hold, so that the search never gains from digits
// the dialogue cannot keep; the impedances are worked in double precision,
// smooth enough for the local finish to follow, and the answer is evaluated
// again in the program's own section arithmetic, the figures reported.
#include "programs/matchchart/fit/fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "portable_math/elementary.hpp"
#include "programs/matchchart/display/fault.hpp"
#include "programs/matchchart/fit/global_search.hpp"
#include "programs/matchchart/fit/two_port.hpp"

namespace matchchart {
namespace {

constexpr std::size_t kMostSections = 4;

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

void set_values(Network& network, const std::vector<Coordinate>& coordinates, const double* u) {
  for (std::size_t k = 0; k < coordinates.size(); ++k) {
    const Coordinate& c = coordinates[k];
    double t = std::clamp(u[k], 0.0, 1.0);
    double value = c.logarithmic ? c.bounds.low * portable_math::pow(c.bounds.high / c.bounds.low, t)
                                 : c.bounds.low + (c.bounds.high - c.bounds.low) * t;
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

NetworkAnswer fit_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                          const FitOptions& options) {
  if (sections.empty() || sections.size() > kMostSections)
    throw std::invalid_argument("a network of 1 to 4 sections is fitted");
  if (points.empty()) throw std::invalid_argument("no points to match");
  const std::vector<Coordinate> coordinates = coordinates_of(sections, points, options.bounds);
  Network trial = sections;
  MinimaxProblem problem;
  problem.dimension = coordinates.size();
  problem.terms = points.size();
  problem.evaluate = [&](const double* u, double* values) {
    set_values(trial, coordinates, u);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const LoadPoint& p = points[i];
      Complex Z = input_impedance(network_matrix(trial, p.F), {p.Z.R, p.Z.X});
      values[i] = portable_math::abs(reflection_of(Z, Z0));
      if (!std::isfinite(values[i])) return false;
    }
    return true;
  };
  SearchSettings settings;
  settings.seed = options.seed;
  SearchResult best = minimise_worst_term(problem, settings);
  Network answer = sections;
  set_values(answer, coordinates, best.u.data());
  return evaluate_network(answer, points, Z0);
}

}  // namespace matchchart
