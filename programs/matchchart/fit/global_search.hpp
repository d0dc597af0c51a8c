// The smallest worst case of a few smooth terms over the unit box, by a
// multi-start search whose record can be stated: a low-discrepancy sample
// of the whole box, local descents from the best samples that lie apart
// from each other, each a sequential quadratic program on the epigraph
// "least t with every term <= t" (NLopt's SLSQP, differences for the
// derivatives, COBYLA where it stops short), and every distinct local
// optimum kept with the number of starts that reached it. Deterministic:
// the same problem always gives the same answer.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace matchchart {

struct MinimaxProblem {
  std::size_t dimension = 0;
  std::size_t terms = 0;
  /// Writes the `terms` values at u (each coordinate in [0, 1]); false when
  /// the point has no figure (an arithmetic fault), which counts as worst.
  std::function<bool(const double* u, double* values)> evaluate;
};

struct SearchSettings {
  std::uint64_t seed = 1;  ///< shifts the sample (a Cranley-Patterson rotation)
  int samples_per_dimension = 1024;
  /// Short descents (a few iterations each) from the best samples, spread.
  int scouts_per_dimension = 256;
  int most_scouts = 1024;
  int scout_iterations = 16;
  /// Full descents from the best distinct ends of the short ones.
  int starts_per_dimension = 16;
  int least_starts = 24;
  int most_starts = 64;
  int local_iterations = 300;
  /// With a subset of the terms: the best optima over the subset that are
  /// finished over every term.
  int finished = 8;
  /// The search ends as soon as a local optimum's worst term is at or below
  /// this (a goal met); -infinity never stops early.
  double good_enough = -std::numeric_limits<double>::infinity();
  /// Called between descents (never inside one): a place to show progress
  /// or to end the search by throwing.
  std::function<void(int descents_done, int descents)> checkpoint;
};

/// One local optimum: where, how bad, and how many starts ended there.
struct LocalOptimum {
  std::vector<double> u;
  double worst = 0;
  int starts = 0;
};

struct SearchResult {
  std::vector<double> u;
  double worst = 0;  ///< the largest term at u
  long evaluations = 0;
  int samples = 0;  ///< points of the global sample
  int scouts = 0;   ///< short descents run
  int starts = 0;   ///< full descents run
  int finished = 0;  ///< optima over a subset finished over every term
  bool stopped_early = false;  ///< good_enough was reached
  /// Every distinct local optimum, the best first (with a subset, those
  /// finished over every term; their starts are the subset's descents).
  std::vector<LocalOptimum> optima;
};

/// Throws std::invalid_argument for a problem without dimensions or terms.
/// With `subset` (the same coordinates, some of the terms: a problem of many
/// terms seen through a few), the sample, the scouts and the descents work
/// on the subset and the best of their optima are finished on `problem`.
SearchResult minimise_worst_term(const MinimaxProblem& problem, const SearchSettings& settings = {},
                                 const MinimaxProblem* subset = nullptr);

}  // namespace matchchart
