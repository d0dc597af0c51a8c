// Every point the global stage evaluates is offered to a short list of the
// best points that lie apart from each other (by 0.05 of the box in some
// coordinate); the local finish starts from each of them. A point without a
// figure costs kNoFigure, far above any reflection, so both stages leave it.
#include "programs/matchchart/fit/global_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlopt.hpp>
#include <stdexcept>

namespace matchchart {
namespace {

constexpr double kNoFigure = 1e6;
constexpr double kApart = 0.05;
constexpr int kDescentEvaluations = 500;

class Evaluator {
 public:
  Evaluator(const MinimaxProblem& problem, std::size_t keep)
      : problem_(problem), values_(problem.terms), keep_(keep) {}

  /// The terms at u, all kNoFigure when there is no figure or one is not finite.
  const std::vector<double>& terms(const double* u) {
    ++evaluations_;
    bool ok = problem_.evaluate(u, values_.data());
    for (double& v : values_)
      if (!ok || !std::isfinite(v)) v = kNoFigure;
    return values_;
  }

  double worst(const double* u) {
    const std::vector<double>& t = terms(u);
    double w = *std::max_element(t.begin(), t.end());
    offer(u, w);
    return w;
  }

  /// Keeps the `keep_` best points met that lie apart from each other.
  void offer(const double* u, double cost) {
    if (best_.size() == keep_ && !(cost < best_.back().worst)) return;
    const std::size_t d = problem_.dimension;
    for (std::size_t k = 0; k < best_.size(); ++k) {
      bool near = true;
      for (std::size_t j = 0; j < d && near; ++j) near = std::abs(best_[k].u[j] - u[j]) <= kApart;
      if (near) {
        if (cost < best_[k].worst) {
          best_[k] = {std::vector<double>(u, u + d), cost, 0};
          settle(k);
        }
        return;
      }
    }
    if (best_.size() == keep_) best_.pop_back();
    best_.push_back({std::vector<double>(u, u + d), cost, 0});
    settle(best_.size() - 1);
  }

  const std::vector<SearchResult>& best() const { return best_; }
  long evaluations() const { return evaluations_; }

 private:
  void settle(std::size_t k) {
    while (k > 0 && best_[k].worst < best_[k - 1].worst) {
      std::swap(best_[k], best_[k - 1]);
      --k;
    }
  }

  const MinimaxProblem& problem_;
  std::vector<double> values_;
  std::size_t keep_;
  std::vector<SearchResult> best_;
  long evaluations_ = 0;
};

double worst_objective(unsigned n, const double* u, double* gradient, void* data) {
  (void)n;
  (void)gradient;  // derivative-free algorithms only
  return static_cast<Evaluator*>(data)->worst(u);
}

struct Epigraph {
  Evaluator* evaluator;
  std::size_t dimension;
};

/// x = (u, t): minimise t.
double epigraph_objective(unsigned n, const double* x, double* gradient, void* data) {
  (void)data;
  (void)gradient;
  return x[n - 1];
}

/// term_i(u) - t <= 0 for every term.
void epigraph_constraints(unsigned m, double* result, unsigned n, const double* x, double* gradient, void* data) {
  (void)gradient;
  const Epigraph& e = *static_cast<Epigraph*>(data);
  const std::vector<double>& t = e.evaluator->terms(x);
  for (unsigned i = 0; i < m; ++i) result[i] = t[i] - x[n - 1];
  e.evaluator->offer(x, *std::max_element(t.begin(), t.end()));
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
  }
}

}  // namespace

SearchResult minimise_worst_term(const MinimaxProblem& problem, const SearchSettings& settings) {
  if (problem.dimension == 0 || problem.terms == 0 || !problem.evaluate)
    throw std::invalid_argument("a search needs at least one coordinate and one term");
  const std::size_t d = problem.dimension;
  const unsigned n = static_cast<unsigned>(d);
  const std::size_t starts = static_cast<std::size_t>(std::max(1, settings.local_starts));
  Evaluator evaluator(problem, starts);

  // NLopt's random numbers are its own, process-wide; seeding them before
  // each search makes the answer depend on the input alone.
  nlopt::srand(static_cast<unsigned long>(settings.seed));
  {
    nlopt::opt global(nlopt::G_MLSL_LDS, n);
    // The descents only need to find the basins; the finish below is tight.
    nlopt::opt descent(nlopt::LN_SBPLX, n);
    descent.set_xtol_rel(1e-4);
    descent.set_maxeval(kDescentEvaluations);
    global.set_local_optimizer(descent);
    global.set_lower_bounds(std::vector<double>(d, 0.0));
    global.set_upper_bounds(std::vector<double>(d, 1.0));
    global.set_min_objective(worst_objective, &evaluator);
    global.set_maxeval(settings.global_evaluations_per_dimension * static_cast<int>(d));
    global.set_xtol_rel(1e-10);
    std::vector<double> x(d, 0.5);
    run(global, x);
  }

  // A copy: the finishes add their own points to the evaluator's list.
  const std::vector<SearchResult> candidates = evaluator.best();
  Epigraph epigraph{&evaluator, d};
  for (const SearchResult& start : candidates) {
    nlopt::opt local(nlopt::LN_COBYLA, n + 1);
    std::vector<double> low(d + 1, 0.0), high(d + 1, 1.0);
    low[d] = -HUGE_VAL;  // t is free; the terms bound it from below
    high[d] = HUGE_VAL;
    local.set_lower_bounds(low);
    local.set_upper_bounds(high);
    local.set_min_objective(epigraph_objective, nullptr);
    local.add_inequality_mconstraint(epigraph_constraints, &epigraph,
                                     std::vector<double>(problem.terms, 1e-12));
    std::vector<double> step(d + 1, 0.02);
    step[d] = std::max(1e-3, 0.1 * start.worst);
    local.set_initial_step(step);
    local.set_xtol_abs(1e-9);
    local.set_maxeval(settings.local_evaluations_per_dimension * static_cast<int>(d));
    std::vector<double> x = start.u;
    x.push_back(start.worst);
    run(local, x);
  }

  SearchResult result = evaluator.best().front();
  result.evaluations = evaluator.evaluations();
  return result;
}

}  // namespace matchchart
