// Cutting a window into stretches: with a few slices a search and small
// bounds, so that slices too full are cut again (several levels deep), the
// stretches must follow each other in ascending order inside the window,
// hold at most the bound each (but a single frequency), and hold between
// them every product, each stretch as many as a search of it alone finds.
#include "programs/carmix/exact_stretches.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace carmix {
namespace {

constexpr std::int64_t kMHz = 1'000'000'000;

class Counter : public ExactSink {
 public:
  void product_found(const ExactProduct&, std::int32_t) override { ++found; }
  std::uint64_t found = 0;
};

std::uint64_t count(ExactSearcher& searcher, std::int64_t FL, std::int64_t FU) {
  Counter counter;
  searcher.search(FL, FU, counter);
  return counter.found;
}

struct Case {
  const char* what;
  std::array<std::int64_t, kCarrierCount> carriers;
  int taking_part;
  std::int64_t FL, FU;
  std::int32_t order;
  std::uint64_t most;
  std::size_t slices;
};

const Case kCases[] = {
    {"the dialogue's carriers, order 20, two slices", {450'350'000'000, 453'700'000'000, 453'325'000'000,
     453'200'000'000, 472'837'500'000, 444'600'000'000, 460'300'000'000}, 7, 440 * kMHz, 460 * kMHz, 20, 500, 2},
    {"carriers to 1 mHz, order 9, three slices", {450'350'000'001, 453'700'000'003, 444'600'000'007, 0, 0, 0, 0},
     3, 300 * kMHz, 600 * kMHz, 9, 40, 3},
    {"two carriers, a bound of one", {10 * kMHz, 11 * kMHz + 1, 0, 0, 0, 0, 0}, 2, 1, 100 * kMHz, 12, 1, 5},
    {"a window of one frequency", {10 * kMHz, 11 * kMHz, 0, 0, 0, 0, 0}, 2, 31 * kMHz, 31 * kMHz, 3, 10, 4},
};

TEST(ExactStretches, CoverEveryProductInBoundedStretches) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ExactQuery q;
    q.carriers = c.carriers;
    q.taking_part = c.taking_part;
    q.FL = c.FL;
    q.FU = c.FU;
    q.upper_order = c.order;
    ExactSearcher searcher(q);
    std::uint64_t told = 0;
    const std::vector<Stretch> stretches =
        cut_into_stretches(searcher, c.FL, c.FU, c.most, [&](std::uint64_t) { ++told; }, c.slices);
    const std::uint64_t all = count(searcher, c.FL, c.FU);
    ASSERT_GT(all, 0u);
    std::uint64_t sum = 0;
    std::int64_t after = c.FL - 1;
    for (const Stretch& s : stretches) {
      SCOPED_TRACE(std::to_string(s.FL) + " .. " + std::to_string(s.FU));
      EXPECT_GT(s.FL, after);
      EXPECT_LE(s.FL, s.FU);
      EXPECT_LE(s.FU, c.FU);
      EXPECT_GT(s.products, 0u);
      EXPECT_TRUE(s.products <= c.most || s.FL == s.FU);
      EXPECT_EQ(count(searcher, s.FL, s.FU), s.products);
      sum += s.products;
      after = s.FU;
    }
    EXPECT_EQ(sum, all);
    EXPECT_GT(stretches.size(), all / (c.most + 1));
    EXPECT_GT(told, 0u);
  }
}

// 1 MHz and six carriers at 0: every product is at 1 MHz, more than any
// bound a listing could hold apart.
TEST(ExactStretches, RefuseOneFrequencyBeyondTheBound) {
  ExactQuery q;
  q.carriers = {kMHz, 0, 0, 0, 0, 0, 0};
  q.FL = kMHz / 2;
  q.FU = 3 * kMHz / 2;
  q.upper_order = 6;
  ExactSearcher searcher(q);
  EXPECT_THROW(cut_into_stretches(searcher, q.FL, q.FU, 100, {}), CrowdedFrequency);
  EXPECT_EQ(cut_into_stretches(searcher, q.FL, q.FU, 1'000'000, {}).size(), 1u);
}

}  // namespace
}  // namespace carmix
