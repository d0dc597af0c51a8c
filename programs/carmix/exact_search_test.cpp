// The complete search against a plain one written here: every coefficient
// vector in the box of the order, the order and the window tested for each,
// on chosen and seeded cases (coinciding carriers, carriers at 0, negative
// carriers, windows at and below 0); the listing order; the refusals.
#include "programs/carmix/exact_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

namespace carmix {
namespace {

// Checks search_exact by running it on small queries and comparing its output with an exhaustive
// enumeration or with products worked out by hand. Collect is the sink for these runs: it stores
// the products and, during the search, checks each reported order and the progress shares. A query
// passes through searched and plain_search, and expect_same sorts both results before comparing
// them, because the sink receives products in no set order. The remaining tests cover the tie
// order of the listing, ending a search by throwing from a checkpoint, the refusal limits and the
// step estimate.
class Collect : public ExactSink {
 public:
  void product_found(const ExactProduct& p, std::int32_t order) override {
    products.push_back(p);
    EXPECT_EQ(order, exact_product_order(p));
  }
  void checkpoint(double share) override {
    // Equal shares in a row are accepted; only a step backwards fails.
    EXPECT_GE(share, last_share);
    EXPECT_LE(share, 1.0);
    last_share = share;
    ++checkpoints;
  }
  std::vector<ExactProduct> products;
  double last_share = 0;
  int checkpoints = 0;
};

// Counts through the box like an odometer, the last carrier turning fastest, from all -N to all
// +N. That is (2N+1)^k vectors, so cases must stay small: seven carriers at order 3 already take
// 7^7 = 823,543.
std::vector<ExactProduct> plain_search(const ExactQuery& q) {
  std::vector<ExactProduct> found;
  const int k = q.taking_part;
  const std::int32_t N = q.upper_order;
  std::vector<std::int32_t> n(static_cast<std::size_t>(k), -N);
  while (true) {
    std::int32_t order = 0;
    std::int64_t F = 0;
    for (int j = 0; j < k; ++j) {
      order += std::abs(n[j]);
      F += n[j] * q.carriers[j];
    }
    // The vector of all zeros has order 0 and is no product. F > 0 also drops the mirror image of
    // each product, so a window wholly below 0 yields nothing.
    if (order >= 1 && order <= N && F > 0 && q.FL <= F && F <= q.FU) {
      ExactProduct p;
      p.frequency = F;
      for (int j = 0; j < k; ++j) p.coefficients[j] = static_cast<std::int16_t>(n[j]);
      found.push_back(p);
    }
    // Carry step: trailing coefficients at N go back to -N and the one before them goes up. With N
    // = 1, (0, 1) becomes (1, -1); when every coefficient is at N, j reaches -1 and the count
    // ends.
    int j = k - 1;
    while (j >= 0 && n[j] == N) n[j--] = -N;
    if (j < 0) break;
    ++n[j];
  }
  return found;
}

std::vector<ExactProduct> searched(const ExactQuery& q) {
  Collect sink;
  search_exact(q, sink);
  // last_share starts at 0, so this holds only if the search makes a closing checkpoint at exactly
  // 1, even when it finds nothing.
  EXPECT_EQ(sink.last_share, 1.0);
  return sink.products;
}

// Takes copies, since both lists are sorted here. The size check must come first and stop the
// function, or the loop could index past the shorter list.
void expect_same(std::vector<ExactProduct> got, std::vector<ExactProduct> expected) {
  sort_exact_products(got);
  sort_exact_products(expected);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].frequency, expected[i].frequency) << "row " << i;
    ASSERT_EQ(got[i].coefficients, expected[i].coefficients) << "row " << i;
  }
}

// One megahertz in millihertz, the unit of every frequency in the query.
constexpr std::int64_t kMHz = 1'000'000'000;

TEST(ExactSearch, FindsThreeFaAtThirdOrderAndThreeFaMinusTwoFbAtFifth) {
  ExactQuery q;
  q.carriers[0] = 10 * kMHz;
  q.taking_part = 1;
  q.FL = 29'500'000'000;
  q.FU = 30'500'000'000;
  q.upper_order = 3;
  std::vector<ExactProduct> found = searched(q);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].frequency, 30 * kMHz);
  EXPECT_EQ(found[0].coefficients[0], 3);

  q.carriers[1] = 11 * kMHz;
  q.taking_part = 2;
  // 3·10 - 2·11 = 8 MHz uses order 3 + 2 = 5. The next way to reach 8 is -8·10 + 8·11, of order
  // 16, so exactly one product is expected.
  q.FL = 7'500'000'000;
  q.FU = 8'500'000'000;
  q.upper_order = 5;
  found = searched(q);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].frequency, 8 * kMHz);
  EXPECT_EQ(found[0].coefficients[0], 3);
  EXPECT_EQ(found[0].coefficients[1], -2);
}

TEST(ExactSearch, MatchesThePlainSearchOnChosenCases) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> carriers;
    std::int64_t FL, FU;
    std::int32_t order;
  } const kCases[] = {
      {"the dialogue's carriers", {450'350, 453'700, 453'325, 453'200, 472'837}, 449'000, 451'000, 4},
      {"two equal carriers", {100, 100, 37}, 1, 500, 4},
      {"carriers at 0", {0, 0, 5, 0}, 0, 20, 4},
      {"negative carriers", {-7, 3, -11}, -50, 50, 5},
      {"window below 0", {7, 3}, -100, -1, 6},
      {"window one point wide", {1'840'112'500, 1'841'312'500, 1'843'512'500, 1'844'737'500, 1'845'912'500},
       1'842'512'500, 1'842'512'500, 5},
      {"seven carriers", {11, 13, 17, 19, 23, 29, 31}, 40, 60, 3},
      {"one carrier, high order", {3}, 1, 1'000, 200},
      {"order 1", {5, 6, 7}, 1, 10, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ExactQuery q;
    std::copy(c.carriers.begin(), c.carriers.end(), q.carriers.begin());
    q.taking_part = static_cast<int>(c.carriers.size());
    q.FL = c.FL;
    q.FU = c.FU;
    q.upper_order = c.order;
    expect_same(searched(q), plain_search(q));
  }
}

TEST(ExactSearch, MatchesThePlainSearchOnSeededCases) {
  // The fixed seed repeats the same sequence of trials on each run with a given standard library.
  std::mt19937_64 random(2026);
  for (int trial = 0; trial < 150; ++trial) {
    SCOPED_TRACE(trial);
    ExactQuery q;
    q.taking_part = std::uniform_int_distribution<int>(1, 5)(random);
    // The narrow spread draws carriers from -5 to 20, where coinciding values and sums are common;
    // the wide one draws from -250 to 1000.
    const std::int64_t spread = std::uniform_int_distribution<int>(0, 1)(random) ? 1000 : 20;
    for (int k = 0; k < q.taking_part; ++k)
      q.carriers[k] = std::uniform_int_distribution<std::int64_t>(-spread / 4, spread)(random);
    // Keeps the plain search affordable: at most 15^3 = 3,375 vectors for three carriers and 9^5 =
    // 59,049 for five.
    q.upper_order = std::uniform_int_distribution<std::int32_t>(1, q.taking_part <= 3 ? 7 : 4)(random);
    q.FL = std::uniform_int_distribution<std::int64_t>(-spread, 2 * spread)(random);
    q.FU = q.FL + std::uniform_int_distribution<std::int64_t>(0, spread)(random);
    expect_same(searched(q), plain_search(q));
  }
}

TEST(ExactSearch, ListsEqualFrequenciesWithTheLargerCoefficientsFirst) {
  // 10 and 11 with three carriers at 0, upper order 4: 2 FA - FB = 9 alone
  // and with a +-1 on each zero carrier.
  ExactQuery q;
  q.carriers = {10 * kMHz, 11 * kMHz, 0, 0, 0, 0, 0};
  q.taking_part = 5;
  q.FL = 8'500'000'000;
  q.FU = 9'500'000'000;
  q.upper_order = 4;
  std::vector<ExactProduct> found = searched(q);
  sort_exact_products(found);
  // Ties compare coefficients from the first carrier on, larger first. So -1 on the fifth carrier
  // precedes -1 on the fourth: the two rows first differ at the fourth, where 0 beats -1.
  const std::array<std::int16_t, 7> kExpected[] = {
      {2, -1, 1, 0, 0, 0, 0}, {2, -1, 0, 1, 0, 0, 0},  {2, -1, 0, 0, 1, 0, 0}, {2, -1, 0, 0, 0, 0, 0},
      {2, -1, 0, 0, -1, 0, 0}, {2, -1, 0, -1, 0, 0, 0}, {2, -1, -1, 0, 0, 0, 0},
  };
  ASSERT_EQ(found.size(), std::size(kExpected));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].frequency, 9 * kMHz);
    EXPECT_EQ(found[i].coefficients, kExpected[i]) << i;
  }
}

TEST(ExactSearch, CheckpointsComeWhileNothingIsFoundAndCanEndTheSearch) {
  class Stopping : public ExactSink {
   public:
    void product_found(const ExactProduct&, std::int32_t) override {}
    void checkpoint(double share) override {
      // The closing share of 1 is not counted, so the throw can only come from a checkpoint made
      // before the search is complete.
      if (share < 1.0 && ++count == 3) throw std::runtime_error("stopped");
    }
    int count = 0;
  } sink;
  ExactQuery q;
  // On a grid of 4 mHz no sum lands in 1 .. 3 mHz.
  q.carriers = {4000, 4004, 4008, 4012, 4016, 4020, 4024};
  q.FL = 1;
  q.FU = 3;
  // With all seven carriers taking part, this order makes the search long enough to pass several
  // checkpoints.
  q.upper_order = 40;
  EXPECT_THROW(search_exact(q, sink), std::runtime_error);
  EXPECT_EQ(sink.count, 3);
}

TEST(ExactSearch, RefusesOrdersAndSumsBeyondItsIntegers) {
  ExactQuery q;
  q.carriers[0] = 1'000'000'000'000'000'000;  // 10^9 MHz
  q.taking_part = 1;
  q.FL = 1;
  q.FU = 2;
  // 4·10^18 is accepted and 5·10^18 refused, though 5·10^18 itself is below 2^63, about
  // 9.22·10^18: the limit on sums sits under the full 64-bit range.
  q.upper_order = 4;
  EXPECT_EQ(exact_search_refusal(q), "");
  q.upper_order = 5;
  EXPECT_NE(exact_search_refusal(q).find("64-bit"), std::string::npos);
  // A carrier of 1 keeps the sums tiny, so only the limit on the order can refuse from here on.
  q.carriers[0] = 1;
  q.upper_order = kLargestExactOrder;
  EXPECT_EQ(exact_search_refusal(q), "");
  q.upper_order = kLargestExactOrder + 1;
  EXPECT_NE(exact_search_refusal(q).find("at most 32767"), std::string::npos);
}

TEST(ExactSearch, TheEstimateGrowsWithTheOrder) {
  ExactQuery q;
  q.carriers = {450'350, 453'700, 453'325, 453'200, 472'837, 444'600, 460'300};
  q.FL = 449'000;
  q.FU = 451'000;
  double before = 0;
  for (std::int32_t order : {1, 3, 10, 30, 100, 300, 1000}) {
    q.upper_order = order;
    const double steps = exact_search_steps(q);
    // Strictly greater, starting from 0, so the estimate for order 1 must already be positive.
    EXPECT_GT(steps, before) << order;
    before = steps;
  }
}

}  // namespace
}  // namespace carmix
