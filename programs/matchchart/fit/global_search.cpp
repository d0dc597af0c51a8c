// The sample is Roberts' additive recurrence (the fractional parts of
// n * alpha, alpha the powers of the inverse of the generalised golden
// ratio), rotated by the seed; it covers the box evenly in any dimension.
// Starts are taken from the best samples in order, skipping any closer than
// the sample's own spacing to one already taken, so that one basin does not
// take every start. Two descents reach the same optimum when they end
// within kSame of each other in every coordinate. A point without a figure
// costs kNoFigure, far above any reflection, so every stage leaves it.
#include "programs/matchchart/fit/global_search.hpp"

#include <algorithm>
#include <cmath>
#include <nlopt.hpp>
#include <numeric>

#include "portable_math/elementary.hpp"
#include <stdexcept>

namespace matchchart {
namespace {

constexpr double kNoFigure = 1e6;
constexpr double kSame = 2e-3;
constexpr double kStep = 1e-7;  ///< of the difference quotients, in the unit box

class Evaluator {
 public:
  explicit Evaluator(const MinimaxProblem& problem) : problem_(problem), values_(problem.terms) {}

  /// The terms at u, all kNoFigure when there is no figure or one is not finite.
  const std::vector<double>& terms(const double* u) {
    ++evaluations_;
    bool ok = problem_.evaluate(u, values_.data());
    for (double& v : values_)
      if (!ok || !std::isfinite(v)) v = kNoFigure;
    double w = *std::max_element(values_.begin(), values_.end());
    if (w < best_worst_) {
      best_worst_ = w;
      best_u_.assign(u, u + problem_.dimension);
    }
    return values_;
  }

  double worst(const double* u) {
    const std::vector<double>& t = terms(u);
    return *std::max_element(t.begin(), t.end());
  }

  /// Forgets the best point met, for a new descent.
  void restart() { best_worst_ = HUGE_VAL; }
  double best_worst() const { return best_worst_; }
  const std::vector<double>& best_u() const { return best_u_; }
  long evaluations() const { return evaluations_; }

 private:
  const MinimaxProblem& problem_;
  std::vector<double> values_;
  double best_worst_ = HUGE_VAL;
  std::vector<double> best_u_;
  long evaluations_ = 0;
};

/// x = (u, t): minimise t.
double epigraph_objective(unsigned n, const double* x, double* gradient, void*) {
  if (gradient) {
    std::fill(gradient, gradient + n, 0.0);
    gradient[n - 1] = 1;
  }
  return x[n - 1];
}

/// term_i(u) - t <= 0 for every term, with forward differences for the
/// derivatives (backward at the top of the box).
void epigraph_constraints(unsigned m, double* result, unsigned n, const double* x, double* gradient, void* data) {
  Evaluator& e = *static_cast<Evaluator*>(data);
  const unsigned d = n - 1;
  const std::vector<double> here = e.terms(x);
  for (unsigned i = 0; i < m; ++i) result[i] = here[i] - x[d];
  if (!gradient) return;
  std::vector<double> y(x, x + d);
  for (unsigned j = 0; j < d; ++j) {
    const double h = y[j] + kStep <= 1 ? kStep : -kStep;
    y[j] = x[j] + h;
    const std::vector<double>& there = e.terms(y.data());
    for (unsigned i = 0; i < m; ++i) gradient[i * n + j] = (there[i] - here[i]) / h;
    y[j] = x[j];
  }
  for (unsigned i = 0; i < m; ++i) gradient[i * n + d] = -1;
}

/// Runs an NLopt algorithm to its end or its budget. Any ending that leaves
/// a point (a round-off limit, a budget, even an internal failure after
/// progress) is accepted: the best point met is kept by the evaluator anyway.
void run(nlopt::opt& optimiser, std::vector<double>& x) {
  double f = 0;
  try {
    optimiser.optimize(x, f);
  } catch (const nlopt::roundoff_limited&) {
  } catch (const nlopt::forced_stop&) {
  } catch (const std::runtime_error&) {
  } catch (const std::invalid_argument&) {
  }
}

/// One descent from u with worst term `worst`; leaves the best point met in
/// the evaluator.
void descend(Evaluator& evaluator, const MinimaxProblem& problem, const std::vector<double>& u, double worst, nlopt::algorithm algorithm, int budget) {
  const std::size_t d = problem.dimension;
  const unsigned n = static_cast<unsigned>(d + 1);
  nlopt::opt local(algorithm, n);
  std::vector<double> low(d + 1, 0.0), high(d + 1, 1.0);
  low[d] = -HUGE_VAL;  // t is free; the terms bound it from below
  high[d] = HUGE_VAL;
  local.set_lower_bounds(low);
  local.set_upper_bounds(high);
  local.set_min_objective(epigraph_objective, nullptr);
  local.add_inequality_mconstraint(epigraph_constraints, &evaluator, std::vector<double>(problem.terms, 1e-12));
  if (algorithm == nlopt::LN_COBYLA) {
    std::vector<double> step(d + 1, 2e-3);
    step[d] = std::max(1e-4, 0.01 * worst);
    local.set_initial_step(step);
    local.set_xtol_abs(1e-10);
  } else {
    local.set_xtol_rel(1e-12);
    local.set_ftol_abs(1e-13);
  }
  local.set_maxeval(budget);
  std::vector<double> x = u;
  x.push_back(worst);
  run(local, x);
}

/// The powers of 1/phi_d, phi_d the root above 1 of x^(d+1) = x + 1.
std::vector<double> recurrence_steps(std::size_t d) {
  double phi = 2;
  for (int i = 0; i < 60; ++i) phi = portable_math::pow(1 + phi, 1.0 / static_cast<double>(d + 1));
  std::vector<double> alpha(d);
  double power = 1;
  for (std::size_t j = 0; j < d; ++j) alpha[j] = (power /= phi);
  return alpha;
}

/// A fraction in [0, 1) from the seed and a coordinate (splitmix64).
double rotation(std::uint64_t seed, std::size_t j) {
  std::uint64_t z = seed + 0x9e3779b97f4a7c15ull * (j + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double apart(const std::vector<double>& a, const double* b) {
  double most = 0;
  for (std::size_t j = 0; j < a.size(); ++j) most = std::max(most, std::abs(a[j] - b[j]));
  return most;
}

/// Up to `wanted` of the points (d coordinates each) in `order`, each
/// farther than `radius` from every one taken before it; the rest in order
/// when too few are so far apart.
std::vector<std::size_t> spread_choice(const std::vector<double>& points, std::size_t d,
                                       const std::vector<std::size_t>& order, std::size_t wanted, double radius) {
  std::vector<std::size_t> chosen;
  std::vector<bool> taken(points.size() / d, false);
  for (std::size_t k : order) {
    if (chosen.size() == wanted) break;
    bool near = false;
    for (std::size_t c = 0; c < chosen.size() && !near; ++c)
      near = apart(std::vector<double>(&points[chosen[c] * d], &points[chosen[c] * d] + d), &points[k * d]) < radius;
    if (!near) chosen.push_back(k), taken[k] = true;
  }
  for (std::size_t k : order) {
    if (chosen.size() == wanted) break;
    if (!taken[k]) chosen.push_back(k), taken[k] = true;
  }
  return chosen;
}

}  // namespace

SearchResult minimise_worst_term(const MinimaxProblem& whole, const SearchSettings& settings,
                                 const MinimaxProblem* subset) {
  if (whole.dimension == 0 || whole.terms == 0 || !whole.evaluate)
    throw std::invalid_argument("a search needs at least one coordinate and one term");
  if (subset && (subset->dimension != whole.dimension || subset->terms == 0 || !subset->evaluate))
    throw std::invalid_argument("a subset of the terms has the same coordinates and at least one term");
  const MinimaxProblem& problem = subset ? *subset : whole;
  const std::size_t d = problem.dimension;
  Evaluator evaluator(problem);
  SearchResult result;

  // The global phase: the whole box, evenly.
  const std::size_t samples = static_cast<std::size_t>(std::max(1, settings.samples_per_dimension)) * d;
  const std::vector<double> alpha = recurrence_steps(d);
  std::vector<double> offset(d);
  for (std::size_t j = 0; j < d; ++j) offset[j] = rotation(settings.seed, j);
  std::vector<double> sample(samples * d);
  std::vector<double> cost(samples);
  for (std::size_t k = 0; k < samples; ++k) {
    double* u = &sample[k * d];
    for (std::size_t j = 0; j < d; ++j) {
      double t = offset[j] + static_cast<double>(k) * alpha[j];
      u[j] = t - std::floor(t);
    }
    cost[k] = evaluator.worst(u);
  }
  result.samples = static_cast<int>(samples);

  // The scouts: short descents from the best samples, spread, to tell
  // the basins apart far better than the samples' own figures can.
  std::vector<std::size_t> order(samples);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] < cost[b]; });
  const std::size_t scouts = std::min<std::size_t>(
      {samples, static_cast<std::size_t>(std::max(1, settings.scouts_per_dimension)) * d,
       static_cast<std::size_t>(std::max(1, settings.most_scouts))});
  const double spacing = portable_math::pow(static_cast<double>(samples), -1.0 / static_cast<double>(d));
  std::vector<std::size_t> chosen = spread_choice(sample, d, order, scouts, spacing);
  std::vector<double> ends;
  std::vector<double> end_cost;
  const std::size_t wanted = std::min<std::size_t>(
      chosen.size(), static_cast<std::size_t>(std::max(
                         1, std::min(settings.most_starts,
                                     std::max(settings.least_starts, settings.starts_per_dimension * static_cast<int>(d))))));
  const int descents = static_cast<int>(chosen.size() + wanted);
  int done = 0;
  auto checkpoint = [&] {
    if (settings.checkpoint && (++done % 16 == 0)) settings.checkpoint(done, descents);
  };
  for (std::size_t k : chosen) {
    checkpoint();
    std::vector<double> u(&sample[k * d], &sample[k * d] + d);
    evaluator.restart();
    evaluator.worst(u.data());
    descend(evaluator, problem, u, cost[k], nlopt::LD_SLSQP, settings.scout_iterations);
    ends.insert(ends.end(), evaluator.best_u().begin(), evaluator.best_u().end());
    end_cost.push_back(evaluator.best_worst());
    ++result.scouts;
    if (evaluator.best_worst() <= settings.good_enough) break;  // a goal met: the full descents start there
  }

  // The starts: the best ends of the scouts, apart from each other.
  std::vector<std::size_t> end_order(end_cost.size());
  std::iota(end_order.begin(), end_order.end(), 0);
  std::stable_sort(end_order.begin(), end_order.end(),
                   [&](std::size_t a, std::size_t b) { return end_cost[a] < end_cost[b]; });
  std::vector<std::size_t> starts = spread_choice(ends, d, end_order, std::min(wanted, end_cost.size()), 5 * kSame);

  // The descents, each to its local optimum.
  for (std::size_t s : starts) {
    checkpoint();
    std::vector<double> u(&ends[s * d], &ends[s * d] + d);
    evaluator.restart();
    evaluator.worst(u.data());
    descend(evaluator, problem, u, end_cost[s], nlopt::LD_SLSQP, settings.local_iterations);
    // A finish without derivatives where the kinks stop the quadratic model.
    std::vector<double> reached = evaluator.best_u();
    descend(evaluator, problem, reached, evaluator.best_worst(), nlopt::LN_COBYLA,
            40 * static_cast<int>(d + 1));
    ++result.starts;
    const std::vector<double> end = evaluator.best_u();
    const double worst = evaluator.best_worst();
    auto same = std::find_if(result.optima.begin(), result.optima.end(),
                             [&](const LocalOptimum& o) { return apart(o.u, end.data()) <= kSame; });
    if (same == result.optima.end()) {
      result.optima.push_back({end, worst, 1});
    } else {
      ++same->starts;
      if (worst < same->worst) same->u = end, same->worst = worst;
    }
    if (worst <= settings.good_enough) {
      result.stopped_early = true;
      break;
    }
  }
  auto by_worst = [](const LocalOptimum& a, const LocalOptimum& b) { return a.worst < b.worst; };
  std::stable_sort(result.optima.begin(), result.optima.end(), by_worst);
  result.evaluations = evaluator.evaluations();

  // With a subset, the best optima are finished over every term.
  if (subset) {
    Evaluator finisher(whole);
    std::vector<LocalOptimum> found = std::move(result.optima);
    if (found.size() > static_cast<std::size_t>(std::max(1, settings.finished))) found.resize(settings.finished);
    result.optima.clear();
    for (const LocalOptimum& o : found) {
      if (settings.checkpoint) settings.checkpoint(done, descents);
      finisher.restart();
      const double worst = finisher.worst(o.u.data());
      descend(finisher, whole, o.u, worst, nlopt::LD_SLSQP, settings.local_iterations);
      std::vector<double> reached = finisher.best_u();
      descend(finisher, whole, reached, finisher.best_worst(), nlopt::LN_COBYLA, 40 * static_cast<int>(d + 1));
      const std::vector<double> end = finisher.best_u();
      auto same = std::find_if(result.optima.begin(), result.optima.end(),
                               [&](const LocalOptimum& r) { return apart(r.u, end.data()) <= kSame; });
      if (same == result.optima.end()) {
        result.optima.push_back({end, finisher.best_worst(), o.starts});
      } else {
        same->starts += o.starts;
        if (finisher.best_worst() < same->worst) same->u = end, same->worst = finisher.best_worst();
      }
    }
    std::stable_sort(result.optima.begin(), result.optima.end(), by_worst);
    result.finished = static_cast<int>(found.size());
    result.evaluations += finisher.evaluations();
  }
  result.u = result.optima.front().u;
  result.worst = result.optima.front().worst;
  return result;
}

}  // namespace matchchart
