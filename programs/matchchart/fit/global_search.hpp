// The smallest worst case of a few smooth terms over the unit box: a global
// search over the whole box (NLopt's multi-level single-linkage on a
// low-discrepancy sequence, with short subplex descents; seeded, so that the
// same problem always gives the same answer), then a local finish from the
// best distinct points it met, each as the epigraph problem "least t with
// every term <= t" (NLopt's COBYLA), which follows the kinks of a worst case
// where a simplex on the maximum alone stalls.
#pragma once

#include <cstdint>
#include <functional>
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
  std::uint64_t seed = 1;
  int global_evaluations_per_dimension = 1000;
  int local_starts = 8;
  int local_evaluations_per_dimension = 600;
};

struct SearchResult {
  std::vector<double> u;
  double worst = 0;  ///< the largest term at u
  long evaluations = 0;
};

/// Throws std::invalid_argument for a problem without dimensions or terms.
SearchResult minimise_worst_term(const MinimaxProblem& problem, const SearchSettings& settings = {});

}  // namespace matchchart
