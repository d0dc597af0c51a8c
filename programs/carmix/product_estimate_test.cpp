// The estimate of a search's products against the number the searches
// find: the exact search's and the dialogue's, on windows from a few
// thousand products to tens of millions; within a factor of 1.25 (the
// promise is 2), and exact where every carrier is tabled.
#include "programs/carmix/product_estimate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "programs/carmix/exact_search.hpp"
#include "programs/carmix/search.hpp"

namespace carmix {
namespace {

constexpr std::int64_t kMHz = 1'000'000'000;
const std::int64_t kCarriers[kCarrierCount] = {450'350'000'000, 453'700'000'000, 453'325'000'000, 453'200'000'000,
                                               472'837'500'000, 444'600'000'000, 460'300'000'000};

// Counts the calls and drops the products, so a case of tens of millions keeps no table here.
class Counter : public ExactSink {
 public:
  void product_found(const ExactProduct&, std::int32_t) override { ++found; }
  std::int64_t found = 0;
};

class DialogueCounter : public ProgressSink {
 public:
  void product_found(std::int32_t, const Product&) override { ++found; }
  std::int64_t found = 0;
};

struct Case {
  const char* what;
  int taking_part;
  // Whole megahertz only: the exact query's bounds are cast to integers before they are scaled, so
  // 449.5 would become 449.
  double FL_MHz, FU_MHz;
  std::int32_t order;
  bool dialogue;
};

const Case kCases[] = {
    {"seven carriers, 449 to 451, order 80", 7, 449, 451, 80, false},
    {"seven carriers, 449 to 451, order 40", 7, 449, 451, 40, false},
    {"seven carriers, 300 to 600, order 20", 7, 300, 600, 20, false},
    {"five carriers, 0 to 2000, order 30", 5, 0, 2000, 30, false},
    {"four carriers, 449 to 451, order 60", 4, 449, 451, 60, false},
    {"the dialogue's search, 449 to 451, order 80", 7, 449, 451, 80, true},
    {"the dialogue's search, 100 to 900, order 27", 7, 100, 900, 27, true},
};

TEST(ProductEstimate, IsCloseToTheProductsFound) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EstimateQuery e;
    for (int k = 0; k < kCarrierCount; ++k) e.carriers[k] = static_cast<double>(kCarriers[k]) / kMHz;
    e.taking_part = c.taking_part;
    e.FL = c.FL_MHz;
    e.FU = c.FU_MHz;
    e.upper_order = c.order;
    // The dialogue's search caps each coefficient at order / 7 + 2, so order 80 gives 13 and order
    // 27 gives 5. No such cap is set on the exact query, so there one coefficient may use up the
    // whole order.
    e.coefficient_limit = c.dialogue ? coefficient_limit(c.order) : c.order;
    const double estimate = estimate_products(e);
    double found = 0;
    if (c.dialogue) {
      Carriers carriers;
      // In the order of kCarriers, so that taking_part leaves out the same trailing carriers in
      // the search and in the estimate.
      float* slots[kCarrierCount] = {&carriers.FA, &carriers.FB, &carriers.FC, &carriers.FD,
                                     &carriers.FE, &carriers.FO1, &carriers.FO2};
      for (int k = 0; k < kCarrierCount; ++k) *slots[k] = static_cast<float>(e.carriers[k]);
      DialogueCounter counter;
      tell_products(carriers, static_cast<float>(c.FL_MHz), static_cast<float>(c.FU_MHz), 1, c.order, counter,
                    c.taking_part);
      found = static_cast<double>(counter.found);
    } else {
      ExactQuery q;
      for (int k = 0; k < kCarrierCount; ++k) q.carriers[k] = kCarriers[k];
      q.taking_part = c.taking_part;
      q.FL = static_cast<std::int64_t>(c.FL_MHz) * kMHz;
      q.FU = static_cast<std::int64_t>(c.FU_MHz) * kMHz;
      q.upper_order = c.order;
      Counter counter;
      search_exact(q, counter);
      found = static_cast<double>(counter.found);
    }
    // With few products the ratio below would mean little, and a search that found nothing must
    // not pass.
    EXPECT_GT(found, 1000);
    // With 1,000,000 found, the estimate must lie strictly between 800,000 and 1,250,000.
    EXPECT_LT(estimate, 1.25 * found) << found;
    EXPECT_GT(estimate, found / 1.25) << found;
  }
}

TEST(ProductEstimate, IsExactWhenEveryCarrierIsTabled) {
  // 10 and 11 MHz, order 3, 29.5 to 33.5: 3·10 = 30, 2·10 + 11 = 31, 10 + 2·11 = 32, 3·11 = 33.
  EstimateQuery e;
  // The five carriers not given are 0. With two taking part both are tabled and none is left to
  // draw, so the count is exact and can be compared with plain equality.
  e.carriers = {10, 11};
  e.taking_part = 2;
  e.FL = 29.5;
  e.FU = 33.5;
  e.upper_order = 3;
  e.coefficient_limit = 3;
  EXPECT_EQ(estimate_products(e), 4);
  e.coefficient_limit = 2;  // 3·10 and 3·11 are beyond the limit
  EXPECT_EQ(estimate_products(e), 2);
  // FU is still 33.5, so the window is now empty and the estimate returns 0 before it builds a
  // table.
  e.FL = 40;
  EXPECT_EQ(estimate_products(e), 0);
}

}  // namespace
}  // namespace carmix
