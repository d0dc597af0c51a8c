// The product search against hand-worked tables and against the plain
// seven-loop search: same rows, same order, same progress records, bit for bit.
#include "programs/carmix/search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "programs/carmix/reference_search.hpp"
#include "number_text/float_bits.hpp"

namespace carmix {
namespace {

struct Found {
  std::int32_t order;
  Product product;
};

class RecordingSink : public ProgressSink {
 public:
  void product_found(std::int32_t order, const Product& product) override { found.push_back({order, product}); }
  std::vector<Found> found;
};

struct Search {
  std::vector<Product> table;
  std::vector<Found> progress;
};

Search search(const Carriers& carriers, float FL, float FU, std::int32_t upper_order,
              std::int32_t lower_order = 1) {
  Search s;
  RecordingSink sink;
  find_products(carriers, FL, FU, lower_order, upper_order, s.table, sink);
  s.progress = sink.found;
  return s;
}

bool contains(const std::vector<Product>& table, const Coefficients& n) {
  return std::any_of(table.begin(), table.end(), [&](const Product& p) { return p.coefficients == n; });
}

const Carriers kTenEleven{10.0f, 11.0f, 0, 0, 0, 0, 0};
const Carriers kInitial{450.35f, 453.7f, 453.325f, 453.2f, 472.8375f, 444.6f, 460.3f};

TEST(FindProducts, CoefficientLimitFollowsUpperOrderInSevens) {
  struct Case {
    std::int32_t upper;
    std::int32_t M;
  } const kCases[] = {{0, 2}, {6, 2}, {7, 3}, {13, 3}, {14, 4}, {20, 4}, {27, 5}, {34, 6}, {-6, 2}, {-7, 1}, {-21, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.upper);
    EXPECT_EQ(coefficient_limit(c.upper), c.M);
  }
}

TEST(FindProducts, TwoFaMinusFbAtOrderThreeButThreeFaNeedsOrderSeven) {
  const Carriers carriers{100.0f, 150.0f, 0, 0, 0, 0, 0};
  const Coefficients two_a_minus_b{2, -1, 0, 0, 0, 0, 0};
  const Coefficients three_a{3, 0, 0, 0, 0, 0, 0};
  Search at3 = search(carriers, 40.0f, 310.0f, 3);
  EXPECT_TRUE(contains(at3.table, two_a_minus_b));
  EXPECT_FALSE(contains(at3.table, three_a));  // 3 is beyond M = 2
  Search at7 = search(carriers, 40.0f, 310.0f, 7);
  EXPECT_TRUE(contains(at7.table, two_a_minus_b));
  EXPECT_TRUE(contains(at7.table, three_a));
}

TEST(FindProducts, TenAndElevenAtOrderThreeGiveOneRow) {
  Search s = search(kTenEleven, 8.5f, 9.5f, 3);
  ASSERT_EQ(s.table.size(), 1u);
  EXPECT_EQ(s.table[0].frequency, 9.0f);
  EXPECT_EQ(s.table[0].coefficients, (Coefficients{2, -1, 0, 0, 0, 0, 0}));
  ASSERT_EQ(s.progress.size(), 1u);
  EXPECT_EQ(s.progress[0].order, 3);
}

TEST(FindProducts, TenAndElevenAtOrderFourGiveElevenRowsInDiscoveryOrder) {
  const Coefficients kRows[] = {
      {2, -1, 1, 0, 0, 0, 0}, {2, -1, 0, 1, 0, 0, 0}, {2, -1, 0, 0, 1, 0, 0}, {2, -1, 0, 0, 0, 1, 0},
      {2, -1, 0, 0, 0, 0, 1}, {2, -1, 0, 0, 0, 0, 0}, {2, -1, 0, 0, 0, 0, -1}, {2, -1, 0, 0, 0, -1, 0},
      {2, -1, 0, 0, -1, 0, 0}, {2, -1, 0, -1, 0, 0, 0}, {2, -1, -1, 0, 0, 0, 0},
  };
  Search s = search(kTenEleven, 8.5f, 9.5f, 4);
  ASSERT_EQ(s.table.size(), std::size(kRows));
  ASSERT_EQ(s.progress.size(), std::size(kRows));
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.table[i].frequency, 9.0f);
    EXPECT_EQ(s.table[i].coefficients, kRows[i]);
    EXPECT_EQ(s.progress[i].product.coefficients, kRows[i]);
    EXPECT_EQ(s.progress[i].order, i == 5 ? 3 : 4);
  }
}

TEST(FindProducts, WindowEdgesAreInclusiveAndZeroIsDropped) {
  // At upper order 1 the only products are the single carriers: 10, 11, and
  // 0 from each zero carrier, which is never listed.
  struct Case {
    float FL;
    float FU;
    std::vector<float> frequencies;
  } const kCases[] = {
      {10.0f, 11.0f, {10.0f, 11.0f}},
      {10.0f, 10.0f, {10.0f}},
      {11.0f, 11.0f, {11.0f}},
      {std::nextafter(10.0f, 11.0f), std::nextafter(11.0f, 10.0f), {}},
      {-20.0f, 10.5f, {10.0f}},
      {0.0f, 0.0f, {}},
      {-5.0f, 5.0f, {}},
      {11.0f, 10.0f, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.FL << " .. " << c.FU);
    Search s = search(kTenEleven, c.FL, c.FU, 1);
    ASSERT_EQ(s.table.size(), c.frequencies.size());
    for (std::size_t i = 0; i < s.table.size(); ++i) EXPECT_EQ(s.table[i].frequency, c.frequencies[i]);
  }
}

TEST(FindProducts, ExactlyZeroFrequenciesAreDropped) {
  // 10a + 10b lands in [-5, 5] only at 0.
  Search s = search(Carriers{10.0f, 10.0f, 0, 0, 0, 0, 0}, -5.0f, 5.0f, 6);
  EXPECT_TRUE(s.table.empty());
  EXPECT_TRUE(s.progress.empty());
}

TEST(FindProducts, MirrorCombinationIsListedOnceWithItsPositiveSigns) {
  Search s = search(kTenEleven, -2.0f, 2.0f, 2);
  ASSERT_EQ(s.table.size(), 1u);
  EXPECT_EQ(s.table[0].frequency, 1.0f);
  EXPECT_EQ(s.table[0].coefficients, (Coefficients{-1, 1, 0, 0, 0, 0, 0}));
}

TEST(FindProducts, UpperOrderBelowOneGivesNoRow) {
  for (std::int32_t upper : {0, -1, -7, -20, -1000, INT32_MIN}) {
    SCOPED_TRACE(upper);
    Search s = search(kInitial, -1.0e30f, 1.0e30f, upper);
    EXPECT_TRUE(s.table.empty());
    EXPECT_TRUE(s.progress.empty());
  }
}

TEST(FindProducts, HugeUpperOrderWithAWindowOutOfReachEndsWithNoRow) {
  // M is over 300 million here; no combination of the carriers comes near 1e30.
  Search s = search(kInitial, 1.0e30f, 2.0e30f, INT32_MAX);
  EXPECT_TRUE(s.table.empty());
}

TEST(FindProducts, LowerOrderAboveOneLeavesOutTheSmallerOrders) {
  // 9 = 2*10 - 11 is of order 3; with lower order 4 only the ten rows that
  // add a zero carrier remain.
  Search s = search(kTenEleven, 8.5f, 9.5f, 4, 4);
  EXPECT_EQ(s.table.size(), 10u);
  EXPECT_FALSE(contains(s.table, Coefficients{2, -1, 0, 0, 0, 0, 0}));
}

TEST(FindProducts, TableBeyondOldLimitIsCompleteAndSorted) {
  // With FA = 1 and the rest 0, the products in [0.5, 2.5] at upper order 6
  // (M = 2) are NxFa = 1 or 2 with any six further coefficients of -2..2
  // whose magnitudes sum to at most 5 or 4: 2777 and 1145 combinations.
  Search s = search(Carriers{1.0f, 0, 0, 0, 0, 0, 0}, 0.5f, 2.5f, 6);
  ASSERT_EQ(s.table.size(), 2777u + 1145u);
  for (std::size_t i = 0; i < s.table.size(); ++i) {
    const Product& p = s.table[i];
    const float expected = i < 2777 ? 1.0f : 2.0f;
    ASSERT_EQ(p.frequency, expected) << "row " << i;
    ASSERT_EQ(p.coefficients[0], static_cast<std::int32_t>(expected)) << "row " << i;
    ASSERT_LE(product_order(p.coefficients), 6) << "row " << i;
    // Equal frequencies stay in discovery order, which runs every
    // coefficient from +M down: strictly decreasing as a tuple.
    if (i > 0 && s.table[i - 1].frequency == p.frequency) {
      ASSERT_TRUE(s.table[i - 1].coefficients > p.coefficients) << "row " << i;
    }
  }
  // Discovery order has NxFa = 2 first; the progress records keep it.
  ASSERT_EQ(s.progress.size(), s.table.size());
  EXPECT_EQ(s.progress.front().product.coefficients[0], 2);
  EXPECT_EQ(s.progress.back().product.coefficients[0], 1);
}

TEST(FindProducts, ARepeatedSearchStartsFromAnEmptyTable) {
  std::vector<Product> table;
  RecordingSink sink;
  find_products(kTenEleven, 8.5f, 9.5f, 1, 4, table, sink);
  find_products(kTenEleven, 8.5f, 9.5f, 1, 3, table, sink);
  EXPECT_EQ(table.size(), 1u);
}

TEST(FindProducts, ARepeatedSearchOfTheSameSizeKeepsTheTablesMemory) {
  std::vector<Product> table;
  RecordingSink sink;
  find_products(kInitial, 440.0f, 460.0f, 1, 13, table, sink);
  const std::size_t rows = table.size();
  ASSERT_GT(rows, 2048u);
  const Product* const memory = table.data();
  const std::size_t room = table.capacity();
  find_products(kInitial, 440.0f, 460.0f, 1, 13, table, sink);
  EXPECT_EQ(table.size(), rows);
  EXPECT_EQ(table.data(), memory);
  EXPECT_EQ(table.capacity(), room);
}

bool same(const Product& a, const Product& b) {
  return number_text::bits_of(a.frequency) == number_text::bits_of(b.frequency) &&
         a.coefficients == b.coefficients;
}

void expect_same_as_reference(const Carriers& carriers, float FL, float FU, std::int32_t upper,
                              int taking_part = kCarrierCount, std::int32_t lower = 1) {
  Search fast;
  RecordingSink fast_sink;
  find_products(carriers, FL, FU, lower, upper, fast.table, fast_sink, taking_part);
  fast.progress = fast_sink.found;
  Search plain;
  RecordingSink sink;
  find_products_reference(carriers, FL, FU, lower, upper, plain.table, sink, taking_part);
  plain.progress = sink.found;
  ASSERT_EQ(fast.table.size(), plain.table.size());
  for (std::size_t i = 0; i < fast.table.size(); ++i)
    ASSERT_TRUE(same(fast.table[i], plain.table[i])) << "row " << i;
  ASSERT_EQ(fast.progress.size(), plain.progress.size());
  for (std::size_t i = 0; i < fast.progress.size(); ++i) {
    ASSERT_EQ(fast.progress[i].order, plain.progress[i].order) << "record " << i;
    ASSERT_TRUE(same(fast.progress[i].product, plain.progress[i].product)) << "record " << i;
  }
}

TEST(FindProducts, MatchesThePlainSearchOnChosenCases) {
  struct Case {
    Carriers carriers;
    float FL;
    float FU;
    std::int32_t upper;
  } const kCases[] = {
      {kInitial, 449.575f, 449.625f, 2},
      {kInitial, 449.575f, 449.625f, 13},
      {kInitial, 449.0f, 451.0f, 6},
      {kInitial, 449.0f, 451.0f, 13},
      {kInitial, 0.0f, 3000.0f, 6},
      {kInitial, -1.0e30f, 1.0e30f, 4},
      {kInitial, 1.0f, 20.0f, 10},
      // Coinciding, zero and negative carriers, duplicates of one frequency.
      {{450.0f, 450.0f, 0, 0, -450.0f, 1.0f, 1.0f}, 0.5f, 451.0f, 6},
      {{-3.5f, 7.25f, -7.25f, 0.1f, 0.2f, 0.3f, -0.6f}, -1.0f, 0.75f, 12},
      // Huge and tiny carriers: the 32-bit sums round and may overflow.
      {{3.0e38f, 3.0e38f, -3.0e38f, 1.0f, 1.0e-3f, 1.0e-40f, 2.0e-45f}, 0.0f, 3.4e38f, 7},
      {{1.0e-40f, 3.0e-41f, 7.0e-42f, 1.0e-44f, 0, 1.0e-39f, 5.0e-45f}, 0.0f, 2.0e-40f, 7},
      {{1.0e7f, 1.0f, 1.0e-1f, 3.0f, 1.0e7f, -1.0e7f, 0.5f}, 1.0e7f, 1.0e7f, 13},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "window " << c.FL << " .. " << c.FU << " upper " << c.upper);
    expect_same_as_reference(c.carriers, c.FL, c.FU, c.upper);
  }
}

TEST(FindProducts, MatchesThePlainSearchOnSeededCases) {
  std::mt19937 random(1987);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  for (int run = 0; run < 40; ++run) {
    Carriers c{};
    for (float* f : {&c.FA, &c.FB, &c.FC, &c.FD, &c.FE, &c.FO1, &c.FO2}) {
      const int kind = std::uniform_int_distribution<int>(0, 5)(random);
      *f = kind == 0 ? 0.0f : kind == 1 ? std::round(uniform(-20, 20)) : uniform(-1000, 1000);
    }
    const float centre = uniform(-200, 2000);
    const float width = uniform(0, 50);
    const std::int32_t upper = std::uniform_int_distribution<std::int32_t>(-2, 13)(random);
    SCOPED_TRACE(testing::Message() << "run " << run);
    expect_same_as_reference(c, centre - width, centre + width, upper);
    const int taking_part = std::uniform_int_distribution<int>(1, 6)(random);
    SCOPED_TRACE(testing::Message() << "carriers taking part " << taking_part);
    expect_same_as_reference(c, centre - width, centre + width, upper, taking_part);
  }
}

TEST(FindProducts, MatchesThePlainSearchWhereTheInnermostTermsCrowdOrThinOut) {
  // The three innermost carriers are looked up together by their sum for
  // each running sum of the outer four: these cases put many of those sums
  // on one value, spread them thin, make them zero, tiny or huge, and let
  // the window catch many of them or none.
  struct Case {
    const char* what;
    Carriers carriers;
    float FL;
    float FU;
    std::int32_t upper;
    std::int32_t lower;
    int taking_part;
  } const kCases[] = {
      {"449 to 451 at upper order 20, from order 15", kInitial, 449.0f, 451.0f, 20, 15, 7},
      {"exactly order 13", kInitial, 440.0f, 460.0f, 13, 13, 7},
      {"far out, where few sums reach", kInitial, 5000.0f, 5010.0f, 13, 1, 7},
      {"near zero", kInitial, 1.0f, 10.0f, 13, 1, 7},
      {"the window below zero", kInitial, -3000.0f, 3.0f, 6, 1, 7},
      {"one point of the window", kTenEleven, 9.0f, 9.0f, 13, 1, 7},
      {"integer carriers, many equal frequencies", {1, 2, 3, 4, 5, 6, 7}, 10.0f, 11.0f, 9, 1, 7},
      // e + o1 + o2 takes 19 values: dozens of triples on each.
      {"innermost three equal", {5, 7, 11, 13, 1, 1, 1}, 3.0f, 4.0f, 13, 1, 7},
      {"innermost three zero", {5, 7, 11, 13, 0, 0, 0}, 3.0f, 6.0f, 8, 1, 7},
      {"innermost three tiny", {450.0f, 453.5f, 453.25f, 453.0f, 1.0e-3f, 2.0e-3f, -5.0e-4f}, 449.0f, 451.0f, 13, 1, 7},
      {"innermost three subnormal", {1.0f, 3.0f, 4.0f, 0.5f, 1.0e-40f, 3.0e-42f, 1.0e-45f}, 0.0f, 1.0e-38f, 13, 1, 7},
      {"innermost three huge", {1.0f, 2.0f, 1.0f, 1.0f, 3.0e38f, -3.0e38f, 1.0e38f}, 0.0f, 3.4e38f, 7, 1, 7},
      {"FE negative, FO1 zero", {450.35f, 453.7f, 453.325f, 453.2f, -472.8375f, 0, 460.3f}, 440.0f, 460.0f, 13, 1, 7},
      {"four carriers take part", kInitial, 440.0f, 460.0f, 13, 1, 4},
      {"five carriers take part", kInitial, 440.0f, 460.0f, 13, 1, 5},
      {"six carriers take part", kInitial, 440.0f, 460.0f, 13, 2, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    expect_same_as_reference(c.carriers, c.FL, c.FU, c.upper, c.taking_part, c.lower);
  }
}

TEST(FindProducts, InfiniteOrNaNCarriersGiveNoProduct) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Carriers kCases[] = {
      {450.35f, 453.7f, 453.325f, 453.2f, 472.8375f, 444.6f, nan},
      {450.35f, 453.7f, 453.325f, 453.2f, inf, 444.6f, 460.3f},
      {-inf, 453.7f, 453.325f, 453.2f, 472.8375f, 444.6f, 460.3f},
      {450.35f, nan, 453.325f, 453.2f, 472.8375f, -inf, 460.3f},
  };
  for (const Carriers& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.FA << " " << c.FB << " " << c.FE << " " << c.FO1 << " " << c.FO2);
    expect_same_as_reference(c, 440.0f, 460.0f, 6);
    expect_same_as_reference(c, -3.0e38f, 3.0e38f, 3);
    EXPECT_TRUE(search(c, 440.0f, 460.0f, 6).table.empty());
  }
}

TEST(FindProducts, MatchesThePlainSearchOnSeededCasesWithEqualFrequencies) {
  // Small integer carriers, some equal or zero, give many equal sums and
  // many equal frequencies; the lower order and the carriers taking part
  // vary too.
  std::mt19937 random(4711);
  auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int run = 0; run < 30; ++run) {
    Carriers c{};
    for (float* f : {&c.FA, &c.FB, &c.FC, &c.FD, &c.FE, &c.FO1, &c.FO2}) *f = static_cast<float>(integer(-6, 9));
    const float FL = static_cast<float>(integer(-3, 15)) + 0.5f * static_cast<float>(integer(0, 1));
    const float FU = FL + static_cast<float>(integer(0, 3));
    const std::int32_t upper = integer(1, 13);
    const std::int32_t lower = integer(1, upper);
    const int taking_part = integer(1, 7);
    SCOPED_TRACE(testing::Message() << "run " << run);
    expect_same_as_reference(c, FL, FU, upper, taking_part, lower);
  }
}

TEST(FindProducts, TellingWithoutATableGivesTheSameProductsInDiscoveryOrder) {
  struct Case {
    float FL;
    float FU;
    std::int32_t upper;
    int taking_part;
  } const kCases[] = {{449.0f, 451.0f, 13, 7}, {440.0f, 460.0f, 20, 4}, {1.0f, 20.0f, 10, 7}, {449.575f, 449.625f, 2, 7}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.FL << " .. " << c.FU << " upper " << c.upper);
    std::vector<Product> table;
    RecordingSink stored;
    find_products(kInitial, c.FL, c.FU, 1, c.upper, table, stored, c.taking_part);
    RecordingSink told;
    tell_products(kInitial, c.FL, c.FU, 1, c.upper, told, c.taking_part);
    ASSERT_EQ(told.found.size(), stored.found.size());
    for (std::size_t i = 0; i < told.found.size(); ++i) {
      ASSERT_EQ(told.found[i].order, stored.found[i].order) << i;
      ASSERT_TRUE(same(told.found[i].product, stored.found[i].product)) << i;
    }
  }
}

TEST(FindProducts, CarriersThatTakeNoPartKeepACoefficientOfZero) {
  // FA = 10 and FB = 11 alone at upper order 4 in 8.5 to 9.5: only 2 FA - FB,
  // where five carriers at 0 that take part give it eleven times.
  std::vector<Product> table;
  RecordingSink sink;
  find_products(kTenEleven, 8.5f, 9.5f, 1, 4, table, sink, 2);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].frequency, 9.0f);
  EXPECT_EQ(table[0].coefficients, (Coefficients{2, -1, 0, 0, 0, 0, 0}));

  // FO1 and FO2 given values but not taking part appear in no product.
  const Carriers carriers{450.35f, 453.7f, 453.325f, 0, 0, 444.6f, 460.3f};
  find_products(carriers, 440.0f, 460.0f, 1, 5, table, sink, 3);
  ASSERT_FALSE(table.empty());
  for (const Product& p : table) {
    SCOPED_TRACE(p.frequency);
    EXPECT_EQ(p.coefficients[3], 0);
    EXPECT_EQ(p.coefficients[5], 0);
    EXPECT_EQ(p.coefficients[6], 0);
  }
  // The three carriers themselves are products of order 1.
  for (const Coefficients& n : {Coefficients{1, 0, 0, 0, 0, 0, 0}, Coefficients{0, 1, 0, 0, 0, 0, 0},
                                Coefficients{0, 0, 1, 0, 0, 0, 0}})
    EXPECT_TRUE(contains(table, n));
}

/// Counts the checkpoints and ends the search by throwing at the given one.
class StoppingSink : public ProgressSink {
 public:
  explicit StoppingSink(int stop_at) : stop_at_(stop_at) {}
  void product_found(std::int32_t, const Product&) override { ++products; }
  void checkpoint() override {
    if (++checkpoints == stop_at_) throw std::runtime_error("stopped");
  }
  int products = 0;
  int checkpoints = 0;

 private:
  int stop_at_;
};

TEST(FindProducts, CheckpointsComeAlsoWhileNothingIsFound) {
  // Carriers on a grid of 0.25 have every sum on that grid (exactly, at
  // these magnitudes), so none lands in 0.3 to 0.4; the loops still run
  // through many FD passes to find that out.
  StoppingSink sink(0);
  std::vector<Product> table;
  find_products({1000.0f, 1001.0f, 1002.5f, 1003.25f, 0, 0, 0}, 0.3f, 0.4f, 1, 20, table, sink);
  EXPECT_EQ(sink.products, 0);
  EXPECT_TRUE(table.empty());
  EXPECT_GT(sink.checkpoints, 100);
}

TEST(FindProducts, ACheckpointCanEndTheSearchWithTheProductsFoundSoFar) {
  StoppingSink whole(0);
  std::vector<Product> table;
  find_products(kInitial, 440.0f, 460.0f, 1, 13, table, whole);
  ASSERT_GT(whole.checkpoints, 20);
  const std::size_t all = table.size();

  StoppingSink stopping(whole.checkpoints / 2);
  EXPECT_THROW(find_products(kInitial, 440.0f, 460.0f, 1, 13, table, stopping), std::runtime_error);
  EXPECT_EQ(table.size(), static_cast<std::size_t>(stopping.products));
  EXPECT_GT(table.size(), 0u);
  EXPECT_LT(table.size(), all);
}

}  // namespace
}  // namespace carmix
