// About how many products a search will find, before it runs, so that the
// table's memory is known in advance: the last one to three carriers are
// tabled (every combination with its contribution and order, sorted), and
// combinations of the others are drawn at random, uniformly among those
// within the order and the coefficient limit; each draw counts exactly the
// tabled combinations that bring it into the window, and the mean times
// the number of such combinations is the estimate. Exact where the table
// holds every carrier.
#pragma once

#include <array>
#include <cstdint>

#include "programs/carmix/search.hpp"

namespace carmix {

struct EstimateQuery {
  std::array<double, kCarrierCount> carriers{};  ///< in any one unit
  int taking_part = kCarrierCount;
  double FL = 0;  ///< products above 0 and within FL .. FU, in that unit
  double FU = 0;
  std::int32_t lower_order = 1;
  std::int32_t upper_order = 1;
  std::int32_t coefficient_limit = 1;  ///< the largest size of one coefficient
};

/// The expected number of products; `draws` random combinations of the
/// outer carriers (from a fixed seed, so the same query gives the same
/// figure).
double estimate_products(const EstimateQuery& query, int draws = 20000);

}  // namespace carmix
