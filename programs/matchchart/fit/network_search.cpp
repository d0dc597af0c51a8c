// Each evaluation rounds the values to the floats the answer will hold, so
// that the search never gains from digits the dialogue cannot keep; the
// impedances themselves are worked in double precision, smooth enough for
// the local finish to follow.
#include "programs/matchchart/fit/network_search.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "programs/matchchart/fit/two_port.hpp"

namespace matchchart {
namespace {

// Turns a network's free values into points of the unit box and has the minimax search lower the
// largest reflection over the load points. Both entry points build the same coordinate list, and
// one routine writes a box point into a network, so a given point gives the same stored floats in
// either. The search works on a scratch network; its best point is then written into a fresh copy
// of the input and evaluated again for the answer.
constexpr std::size_t kMostSections = 4;

struct Coordinate {
  std::size_t section;
  SectionParameter parameter;
  Bounds bounds;
  bool logarithmic;
};

// The order here, section by section and then as free_parameters lists them, fixes which entry of
// u drives which value.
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
    // A coordinate outside the box counts as its nearest edge, so 1.2 acts as 1.
    double t = std::clamp(u[k], 0.0, 1.0);
    // On the log scale equal steps multiply the value by equal ratios: bounds 1 to 100 give 10 at
    // t = 0.5, where the linear scale gives 50.5. The log form needs both bounds above zero.
    double value = c.logarithmic ? c.bounds.low * std::pow(c.bounds.high / c.bounds.low, t)
                                 : c.bounds.low + (c.bounds.high - c.bounds.low) * t;
    // Rounding to 32 bits must not step outside the bounds.
    float stored = std::clamp(static_cast<float>(value), static_cast<float>(c.bounds.low),
                              static_cast<float>(c.bounds.high));
    parameter_value(network[c.section].values, c.parameter) = stored;
  }
}

}  // namespace

Network network_at_coordinates(const Network& sections, const std::vector<LoadPoint>& points,
                               const FitBounds& bounds, const std::vector<double>& u) {
  std::vector<Coordinate> coordinates = coordinates_of(sections, points, bounds);
  // set_values reads u through a bare pointer, one entry per coordinate, so a short vector would
  // be read past its end.
  if (u.size() != coordinates.size()) throw std::invalid_argument("one coordinate per free value");
  Network network = sections;
  set_values(network, coordinates, u.data());
  return network;
}

NetworkAnswer search_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                             const FitOptions& options, const SearchSettings& settings) {
  if (sections.empty() || sections.size() > kMostSections)
    throw std::invalid_argument("a network of 1 to 4 sections is fitted");
  if (points.empty()) throw std::invalid_argument("no points to match");
  const std::vector<Coordinate> coordinates = coordinates_of(sections, points, options.bounds);
  // Shared by all evaluations; each call overwrites every free value, so nothing carries over from
  // the one before.
  Network trial = sections;
  MinimaxProblem problem;
  problem.dimension = coordinates.size();
  problem.terms = points.size();
  problem.evaluate = [&](const double* u, double* values) {
    set_values(trial, coordinates, u);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const LoadPoint& p = points[i];
      Complex Z = input_impedance(network_matrix(trial, p.F), {p.Z.R, p.Z.X});
      values[i] = std::abs(reflection_of(Z, Z0));
      // One infinite or NaN reflection rejects the whole trial point, leaving the later terms
      // unset.
      if (!std::isfinite(values[i])) return false;
    }
    return true;
  };
  SearchSettings used = settings;
  // The seed in options replaces whatever seed settings carried.
  used.seed = options.seed;
  SearchResult best = minimise_worst_term(problem, used);
  // Starts from the input because trial holds the last point evaluated, which need not be the
  // best.
  Network answer = sections;
  set_values(answer, coordinates, best.u.data());
  return evaluate_network(answer, points, Z0);
}

}  // namespace matchchart
