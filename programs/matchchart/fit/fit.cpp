// The search runs in the unit box: each free value is a coordinate u in
// [0, 1] mapped onto its bounds, so that every quantity gets the same share
// of the samples whatever its unit. The objective is the worst |reflection|
// over the points, computed from the 32-bit values that the answer will
// report, so the polish never gains from digits the dialogue cannot hold.
#include "programs/matchchart/fit/fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "programs/matchchart/display/fault.hpp"

namespace matchchart {
namespace {

constexpr std::size_t kMostSections = 4;
constexpr double kUnreachable = 1e30;

struct Coordinate {
  std::size_t section;
  SectionParameter parameter;
  Bounds bounds;
  bool logarithmic;
};

/// A uniform number in [0, 1) from the generator's top 53 bits, the same on
/// every platform (the standard distributions are not).
double uniform(std::mt19937_64& generator) {
  return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

class Problem {
 public:
  Problem(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
          const FitBounds& bounds)
      : network_(sections), points_(points), Z0_(Z0) {
    for (std::size_t s = 0; s < sections.size(); ++s)
      for (SectionParameter q : free_parameters(sections[s].kind)) {
        Bounds b = parameter_bounds(bounds, q, sections[s].values, points);
        coordinates_.push_back({s, q, b, q != SectionParameter::len});
      }
  }

  std::size_t dimension() const { return coordinates_.size(); }

  const Network& network_at(const std::vector<double>& u) {
    for (std::size_t k = 0; k < coordinates_.size(); ++k) {
      const Coordinate& c = coordinates_[k];
      double t = std::clamp(u[k], 0.0, 1.0);
      double value = c.logarithmic ? c.bounds.low * std::pow(c.bounds.high / c.bounds.low, t)
                                   : c.bounds.low + (c.bounds.high - c.bounds.low) * t;
      float stored = static_cast<float>(value);
      // Rounding to 32 bits must not step outside the bounds.
      stored = std::clamp(stored, static_cast<float>(c.bounds.low), static_cast<float>(c.bounds.high));
      parameter_value(network_[c.section].values, c.parameter) = stored;
    }
    return network_;
  }

  /// The worst |reflection| of the network at u; kUnreachable on a fault.
  double worst_reflection(const std::vector<double>& u) {
    ++evaluations_;
    const Network& network = network_at(u);
    double worst = 0;
    try {
      for (const LoadPoint& p : points_) {
        Impedance z = p.Z;
        for (const NetworkSection& s : network) z = apply_section_at(s.kind, s.values, p.F, z);
        double G = reflection_magnitude(z.R, z.X, Z0_);
        if (!std::isfinite(G)) return kUnreachable;
        worst = std::max(worst, G);
      }
    } catch (const display::Fault&) {
      return kUnreachable;
    }
    return worst;
  }

  long evaluations() const { return evaluations_; }

 private:
  Network network_;
  const std::vector<LoadPoint>& points_;
  double Z0_;
  std::vector<Coordinate> coordinates_;
  long evaluations_ = 0;
};

struct Candidate {
  std::vector<double> u;
  double cost = 0;
};

/// Nelder-Mead in the unit box (points outside are clamped before they are
/// evaluated and kept clamped), from `start` with an initial step.
Candidate nelder_mead(Problem& problem, const Candidate& start, double step, int budget) {
  const std::size_t d = start.u.size();
  auto clamp_all = [](std::vector<double>& u) {
    for (double& x : u) x = std::clamp(x, 0.0, 1.0);
  };
  std::vector<Candidate> simplex{start};
  for (std::size_t k = 0; k < d; ++k) {
    Candidate c{start.u, 0};
    c.u[k] += (start.u[k] + step <= 1) ? step : -step;
    clamp_all(c.u);
    c.cost = problem.worst_reflection(c.u);
    simplex.push_back(std::move(c));
  }
  auto by_cost = [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; };
  int used = static_cast<int>(d);
  while (used < budget) {
    std::stable_sort(simplex.begin(), simplex.end(), by_cost);
    double spread = 0;
    for (std::size_t k = 1; k <= d; ++k)
      for (std::size_t j = 0; j < d; ++j) spread = std::max(spread, std::abs(simplex[k].u[j] - simplex[0].u[j]));
    if (spread < 1e-9) break;

    std::vector<double> centroid(d, 0.0);
    for (std::size_t k = 0; k < d; ++k)
      for (std::size_t j = 0; j < d; ++j) centroid[j] += simplex[k].u[j] / static_cast<double>(d);
    auto toward = [&](double factor) {
      Candidate c{std::vector<double>(d), 0};
      for (std::size_t j = 0; j < d; ++j) c.u[j] = centroid[j] + factor * (simplex[d].u[j] - centroid[j]);
      clamp_all(c.u);
      c.cost = problem.worst_reflection(c.u);
      ++used;
      return c;
    };
    Candidate reflected = toward(-1);
    if (reflected.cost < simplex[0].cost) {
      Candidate expanded = toward(-2);
      simplex[d] = expanded.cost < reflected.cost ? expanded : reflected;
    } else if (reflected.cost < simplex[d - 1].cost) {
      simplex[d] = reflected;
    } else {
      Candidate contracted = reflected.cost < simplex[d].cost ? toward(-0.5) : toward(0.5);
      if (contracted.cost < std::min(reflected.cost, simplex[d].cost)) {
        simplex[d] = contracted;
      } else {
        for (std::size_t k = 1; k <= d; ++k) {
          for (std::size_t j = 0; j < d; ++j) simplex[k].u[j] = simplex[0].u[j] + 0.5 * (simplex[k].u[j] - simplex[0].u[j]);
          simplex[k].cost = problem.worst_reflection(simplex[k].u);
          ++used;
        }
      }
    }
  }
  return *std::min_element(simplex.begin(), simplex.end(), by_cost);
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double most = 0;
  for (std::size_t j = 0; j < a.size(); ++j) most = std::max(most, std::abs(a[j] - b[j]));
  return most;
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
  Problem problem(sections, points, Z0, options.bounds);
  const std::size_t d = problem.dimension();

  // Seeded samples over the whole box, the cheapest few hundred per value.
  std::mt19937_64 generator(options.seed);
  const int samples = 400 * static_cast<int>(d);
  std::vector<Candidate> pool;
  pool.reserve(static_cast<std::size_t>(samples));
  for (int k = 0; k < samples; ++k) {
    Candidate c{std::vector<double>(d), 0};
    for (double& x : c.u) x = uniform(generator);
    c.cost = problem.worst_reflection(c.u);
    pool.push_back(std::move(c));
  }
  std::stable_sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });

  // Polish the best starts that lie apart from each other.
  constexpr std::size_t kStarts = 8;
  std::vector<Candidate> starts;
  for (const Candidate& c : pool) {
    if (starts.size() == kStarts) break;
    bool apart = std::all_of(starts.begin(), starts.end(),
                             [&](const Candidate& s) { return distance(s.u, c.u) > 0.1; });
    if (apart) starts.push_back(c);
  }
  const int budget = 250 * static_cast<int>(d) + 100;
  Candidate best = pool.front();
  for (const Candidate& start : starts) {
    Candidate polished = nelder_mead(problem, start, 0.05, budget);
    // A restart with a fresh, smaller simplex gets past a collapsed one.
    polished = nelder_mead(problem, polished, 0.005, budget / 2);
    if (polished.cost < best.cost) best = polished;
  }
  for (int round = 0; round < 4; ++round) {
    Candidate again = nelder_mead(problem, best, 0.001, budget / 2);
    if (!(again.cost < best.cost)) break;
    best = again;
  }
  return evaluate_network(problem.network_at(best.u), points, Z0);
}

}  // namespace matchchart
