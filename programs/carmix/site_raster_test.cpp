// The count through the channel histogram: when it applies (one raster, one
// bandwidth), two sites worked by hand (one with transmitters sharing a
// channel, whose repeats must not count), and seeded sites counted three
// ways: by a plain loop over every coefficient vector written here, by the
// histogram and by sorted ranges.
#include "programs/carmix/site_raster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/carmix/site_analysis.hpp"

namespace carmix {
namespace {

constexpr std::int64_t kMHz = 1'000'000'000;

std::vector<Transmitter> transmitters(const std::vector<std::int64_t>& frequencies, std::int64_t bandwidth) {
  std::vector<Transmitter> tx;
  for (std::int64_t f : frequencies) tx.push_back({"TX" + std::to_string(tx.size() + 1), f, bandwidth, ""});
  return tx;
}

TEST(ChannelRaster, IsFoundOnlyForOneBandwidthOnACommonStep) {
  const std::vector<Receiver> rx = {{"RX", 100 * kMHz, 0}};
  const auto raster = channel_raster(transmitters({470'025'000'000, 470'100'000'000, 470'000'000'000}, 5), rx);
  ASSERT_TRUE(raster.has_value());
  EXPECT_EQ(raster->base, 470'000'000'000);
  EXPECT_EQ(raster->step, 25'000'000);  // gcd of 25 kHz and 100 kHz
  EXPECT_EQ(raster->channels, 5);
  EXPECT_EQ(raster->index, (std::vector<std::int64_t>{1, 4, 0}));
  EXPECT_EQ(raster->occupied, (std::vector<std::int64_t>{0, 1, 4}));
  // One channel for transmitters all on one frequency.
  EXPECT_EQ(channel_raster(transmitters({kMHz, kMHz}, 0), rx)->channels, 1);
  // Two bandwidths: the product's band depends on which transmitters it has.
  auto mixed = transmitters({kMHz, 2 * kMHz}, 0);
  mixed[1].bandwidth = 1;
  EXPECT_FALSE(channel_raster(mixed, rx).has_value());
  // Steps of 1 mHz over a megahertz: more channels than allowed.
  EXPECT_FALSE(channel_raster(transmitters({kMHz, kMHz + 1, 2 * kMHz}, 0), rx).has_value());
  EXPECT_TRUE(channel_raster(transmitters({kMHz, kMHz + 1, kMHz + 1000}, 0), rx, 1001).has_value());
  EXPECT_FALSE(channel_raster(transmitters({kMHz, kMHz + 1, kMHz + 1000}, 0), rx, 1000).has_value());
  EXPECT_FALSE(channel_raster({}, rx).has_value());
}

struct HandCase {
  const char* what;
  std::vector<std::int64_t> tx_MHz;
  std::vector<std::pair<std::int64_t, std::int64_t>> rx_kHz;  // frequency, bandwidth
  std::map<std::pair<std::size_t, std::string>, std::int64_t> hits;  // (receiver, type) -> hits
  std::vector<std::int64_t> culprits;
};

// Third order, no bandwidths. 100, 101, 103 MHz: 2·TX1 − TX2 = 99 and
// 2·TX2 − TX3 = 99; TX1 + TX3 − TX2 = 102 and 2·TX2 − TX1 = 102; nothing else
// within 250 kHz of 99 or 102. 100, 100, 101 MHz: 2·TX1 − TX3 = 2·TX2 − TX3 =
// TX1 + TX2 − TX3 = 99, 2·TX1 − TX2 = 2·TX2 − TX1 = 100 (2·TX1 − TX1 would be
// 100 too, but it is not a product of two transmitters).
const HandCase kHandCases[] = {
    {"100, 101, 103", {100, 101, 103}, {{99'000, 500}, {102'000, 500}},
     {{{0, "2A\u2212B"}, 2}, {{1, "2A\u2212B"}, 1}, {{1, "A+B\u2212C"}, 1}}, {3, 4, 2}},
    {"100, 100, 101", {100, 100, 101}, {{99'000, 0}, {100'000, 0}},
     {{{0, "2A\u2212B"}, 2}, {{0, "A+B\u2212C"}, 1}, {{1, "2A\u2212B"}, 2}}, {4, 4, 3}},
};

TEST(RasterCount, SitesWorkedByHand) {
  for (const HandCase& h : kHandCases) {
    SCOPED_TRACE(h.what);
    std::vector<std::int64_t> f;
    for (std::int64_t x : h.tx_MHz) f.push_back(x * kMHz);
    const auto tx = transmitters(f, 0);
    std::vector<Receiver> rx;
    for (const auto& [R, B] : h.rx_kHz) rx.push_back({"RX" + std::to_string(rx.size()), R * 1'000'000, B * 1'000'000});
    for (SiteCountMethod method : {SiteCountMethod::histogram, SiteCountMethod::ranges}) {
      const SiteCounts counts = count_site(tx, rx, {3}, 3, {}, method);
      for (std::size_t r = 0; r < rx.size(); ++r) {
        for (std::size_t t = 0; t < counts.types.size(); ++t) {
          const auto it = h.hits.find({r, counts.types[t].name});
          EXPECT_EQ(counts.hits[r][t], it == h.hits.end() ? 0 : it->second) << r << " " << counts.types[t].name;
        }
      }
      EXPECT_EQ(counts.culprit, h.culprits);
    }
  }
}

/// Every coefficient vector over the transmitters with an order asked for,
/// at most `max_tx` transmitters and a positive coefficient among them.
SiteCounts plain_count(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx, const std::vector<int>& orders,
                       int max_tx) {
  SiteCounts counts;
  for (int order : orders)
    for (ProductType& type : product_types(order, max_tx)) counts.types.push_back(std::move(type));
  counts.hits.assign(rx.size(), std::vector<std::int64_t>(counts.types.size(), 0));
  counts.culprit.assign(tx.size(), 0);
  const int top = *std::max_element(orders.begin(), orders.end());
  std::vector<int> n(tx.size(), -top);
  while (true) {
    std::vector<int> c;
    int order = 0;
    std::int64_t F = 0, W = 0;
    for (std::size_t i = 0; i < tx.size(); ++i) {
      if (n[i] == 0) continue;
      c.push_back(n[i]);
      order += std::abs(n[i]);
      F += n[i] * tx[i].frequency;
      W += std::abs(n[i]) * tx[i].bandwidth;
    }
    std::sort(c.rbegin(), c.rend());
    if (!c.empty() && c.front() > 0 && static_cast<int>(c.size()) <= max_tx &&
        std::find(orders.begin(), orders.end(), order) != orders.end()) {
      std::size_t t = 0;
      while (counts.types[t].coefficients != c || counts.types[t].order != order) ++t;
      for (std::size_t r = 0; r < rx.size(); ++r) {
        if (std::llabs(2 * F - 2 * rx[r].frequency) > W + rx[r].bandwidth) continue;
        ++counts.hits[r][t];
        for (std::size_t i = 0; i < tx.size(); ++i) counts.culprit[i] += n[i] != 0;
      }
    }
    std::size_t i = 0;
    while (i < n.size() && n[i] == top) n[i++] = -top;
    if (i == n.size()) break;
    ++n[i];
  }
  return counts;
}

TEST(RasterCount, SeededSitesAgreeWithAPlainLoopAndWithSortedRanges) {
  std::mt19937 random(26);
  const std::int64_t steps[] = {25'000'000, 12'500'000, 7'000'000, 1};
  for (int trial = 0; trial < 120; ++trial) {
    const std::size_t T = 2 + random() % 4;
    const std::int64_t step = steps[random() % 4];
    const std::int64_t spread = 1 + static_cast<std::int64_t>(random() % (trial % 3 == 0 ? 4 : 40));
    const std::int64_t base = 100 * kMHz + static_cast<std::int64_t>(random() % 1000) * 1'000'000;
    std::vector<std::int64_t> f;
    for (std::size_t i = 0; i < T; ++i) f.push_back(base + step * static_cast<std::int64_t>(random() % spread));
    const std::int64_t widths[] = {0, 25'000'000, 200'000'000, 3};
    const auto tx = transmitters(f, widths[random() % 4]);
    std::vector<Receiver> rx;
    for (std::size_t r = 0, R = 1 + random() % 5; r < R; ++r) {
      const std::int64_t at = base + step * (static_cast<std::int64_t>(random() % (3 * spread + 1)) - spread);
      rx.push_back({"RX", at + static_cast<std::int64_t>(random() % 3) - 1, widths[random() % 4]});
    }
    const std::vector<std::vector<int>> order_sets = {{3}, {2, 3}, {3, 5}, {1, 3}, {5}, {4}};
    const std::vector<int>& orders = order_sets[random() % order_sets.size()];
    const int max_tx = static_cast<int>(2 + random() % std::min<std::size_t>(4, T - 1 + 1));
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(T) + " transmitters, step " +
                 std::to_string(step) + ", max-tx " + std::to_string(max_tx));
    ASSERT_TRUE(channel_raster(tx, rx).has_value());
    const SiteCounts plain = plain_count(tx, rx, orders, max_tx);
    for (SiteCountMethod method : {SiteCountMethod::histogram, SiteCountMethod::ranges, SiteCountMethod::fastest}) {
      const SiteCounts counts = count_site(tx, rx, orders, max_tx, {}, method);
      EXPECT_EQ(counts.hits, plain.hits) << static_cast<int>(method);
      EXPECT_EQ(counts.culprit, plain.culprit) << static_cast<int>(method);
    }
  }
}

// Larger sites than a plain loop can do: the histogram against sorted ranges.
TEST(RasterCount, LargerSeededSitesAgreeWithSortedRanges) {
  std::mt19937 random(29);
  for (int trial = 0; trial < 8; ++trial) {
    const std::size_t T = 20 + random() % 40;
    std::vector<std::int64_t> f;
    for (std::size_t i = 0; i < T; ++i) f.push_back(470 * kMHz + 25'000'000 * static_cast<std::int64_t>(random() % 60));
    const auto tx = transmitters(f, trial % 2 == 0 ? 0 : 200'000'000);
    std::vector<Receiver> rx;
    for (int r = 0; r < 30; ++r)
      rx.push_back({"RX", 470 * kMHz + 25'000'000 * (static_cast<std::int64_t>(random() % 120) - 30),
                    static_cast<std::int64_t>(random() % 3) * 100'000'000});
    const std::vector<int> orders = {2, 3, 5};
    const int max_tx = 2 + trial % 4;
    SCOPED_TRACE("trial " + std::to_string(trial));
    const SiteCounts histogram = count_site(tx, rx, orders, max_tx, {}, SiteCountMethod::histogram);
    const SiteCounts ranges = count_site(tx, rx, orders, max_tx, {}, SiteCountMethod::ranges);
    EXPECT_EQ(histogram.hits, ranges.hits);
    EXPECT_EQ(histogram.culprit, ranges.culprit);
  }
}

/// Every tuple of distinct transmitters for each type, equal coefficients
/// taking ascending transmitters: the definition, step by step.
SiteCounts tuple_loop(const std::vector<Transmitter>& tx, const std::vector<Receiver>& rx,
                      const std::vector<ProductType>& types) {
  SiteCounts counts;
  counts.types = types;
  counts.hits.assign(rx.size(), std::vector<std::int64_t>(types.size(), 0));
  counts.culprit.assign(tx.size(), 0);
  for (std::size_t t = 0; t < types.size(); ++t) {
    const std::vector<int>& c = types[t].coefficients;
    std::vector<std::size_t> tuple;
    std::function<void()> extend = [&] {
      const std::size_t at = tuple.size();
      if (at == c.size()) {
        std::int64_t F = 0, W = 0;
        for (std::size_t i = 0; i < at; ++i) {
          F += c[i] * tx[tuple[i]].frequency;
          W += std::abs(c[i]) * tx[tuple[i]].bandwidth;
        }
        for (std::size_t r = 0; r < rx.size(); ++r) {
          if (std::llabs(2 * F - 2 * rx[r].frequency) > W + rx[r].bandwidth) continue;
          ++counts.hits[r][t];
          for (std::size_t x : tuple) ++counts.culprit[x];
        }
        return;
      }
      for (std::size_t x = at > 0 && c[at] == c[at - 1] ? tuple.back() + 1 : 0; x < tx.size(); ++x) {
        if (std::find(tuple.begin(), tuple.end(), x) != tuple.end()) continue;
        tuple.push_back(x);
        extend();
        tuple.pop_back();
      }
    };
    extend();
  }
  return counts;
}

// Mixed bandwidths and frequencies to 1 Hz, counted by sorted ranges in
// blocks of a few queries and points (so that a site of tens of
// transmitters has many blocks, halved ones among them, and products
// reaching across a block's edge), the repeats of the last transmitter
// either way, against the tuples one by one.
TEST(RangeCount, BlocksOfAnySizeAgreeWithEveryTuple) {
  std::mt19937 random(41);
  const std::int64_t widths[] = {0, 12'500'000, 25'000'000, 200'000'000, 3};
  std::int64_t hits = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::size_t T = 8 + random() % 40;
    const std::int64_t spread = trial % 4 == 0 ? 50'000'000 : 3'000'000'000;  // 50 kHz or 3 MHz
    // Frequencies to 1 kHz, or on a 12.5 kHz grid, where bands touch edge to edge.
    const std::int64_t grain = trial % 3 == 0 ? 12'500'000 : 1'000'000;
    std::vector<Transmitter> tx;
    for (std::size_t i = 0; i < T; ++i)
      tx.push_back({"TX" + std::to_string(i), 470 * kMHz + grain * static_cast<std::int64_t>(random() % (spread / grain)),
                    widths[random() % 5], ""});
    std::vector<Receiver> rx;
    for (std::size_t r = 0, R = 1 + random() % 30; r < R; ++r)
      rx.push_back({"RX", 470 * kMHz - spread + grain * static_cast<std::int64_t>(random() % (3 * spread / grain)),
                    widths[random() % 5] * static_cast<std::int64_t>(1 + random() % 3)});
    const std::vector<std::vector<int>> order_sets = {{3}, {2, 3}, {3, 5}, {1, 2, 3}};
    const std::vector<int>& orders = order_sets[random() % order_sets.size()];
    // The repeats of the last transmitter looked up receiver by receiver,
    // or counted as a dominance, in turn.
    const SiteBlocks blocks{1 + random() % 64, 1 + random() % 64, trial % 2 == 0 ? 1e9 : -1.0};
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(T) + " transmitters, blocks of " +
                 std::to_string(blocks.queries) + " and " + std::to_string(blocks.points));
    const SiteCounts counts = count_site(tx, rx, orders, 3, {}, SiteCountMethod::ranges, blocks);
    const SiteCounts expected = tuple_loop(tx, rx, counts.types);
    EXPECT_EQ(counts.hits, expected.hits);
    EXPECT_EQ(counts.culprit, expected.culprit);
    for (const auto& row : expected.hits)
      for (std::int64_t n : row) hits += n;
    if (trial % 8 == 0) {
      const SiteCounts whole = count_site(tx, rx, orders, 3, {}, SiteCountMethod::ranges);
      EXPECT_EQ(whole.hits, expected.hits);
      EXPECT_EQ(whole.culprit, expected.culprit);
    }
  }
  EXPECT_GT(hits, 10000);
}

/// The hits of a site whose transmitters crowd a few channels, counted by
/// channels: each assignment of channels to the type's positions stands for
/// the falling factorials of the channels' transmitter counts (distinct
/// transmitters), divided by the orderings of equal coefficients at the end.
/// In 128 bits, as the counts pass 64.
__extension__ using Exact = unsigned __int128;

struct CrowdedCounts {
  std::map<std::pair<std::size_t, std::size_t>, Exact> hits;  // (receiver, type) -> hits
  std::vector<Exact> per_channel;                             // a transmitter's hits, by its channel
};

CrowdedCounts count_by_channels(const std::vector<std::int64_t>& channel_MHz, const std::vector<Exact>& on_channel,
                                std::int64_t bandwidth, const std::vector<Receiver>& rx,
                                const std::vector<ProductType>& types) {
  CrowdedCounts out;
  out.per_channel.assign(channel_MHz.size(), 0);
  const std::size_t H = channel_MHz.size();
  for (std::size_t t = 0; t < types.size(); ++t) {
    const std::vector<int>& c = types[t].coefficients;
    const std::size_t k = c.size();
    Exact orderings = 1;
    for (std::size_t i = 0, run = 1; i < k; ++i, ++run) {
      if (i > 0 && c[i] != c[i - 1]) run = 1;
      orderings *= run;
    }
    std::vector<Exact> hits(rx.size(), 0), shares(H, 0);
    std::vector<std::size_t> at(k, 0);
    while (true) {
      std::vector<Exact> used(H, 0);
      std::int64_t F = 0;
      for (std::size_t i = 0; i < k; ++i) {
        ++used[at[i]];
        F += c[i] * channel_MHz[at[i]] * kMHz;
      }
      auto tuples_with = [&](std::size_t less_on) {
        Exact n = 1;
        for (std::size_t h = 0; h < H; ++h) {
          const Exact have = on_channel[h] - (h == less_on ? 1 : 0), want = used[h] - (h == less_on ? 1 : 0);
          for (Exact j = 0; j < want; ++j) n *= have - j;
        }
        return n;
      };
      for (std::size_t r = 0; r < rx.size(); ++r) {
        if (std::llabs(2 * F - 2 * rx[r].frequency) > types[t].order * bandwidth + rx[r].bandwidth) continue;
        hits[r] += tuples_with(H);
        for (std::size_t h = 0; h < H; ++h)
          if (used[h] > 0) shares[h] += used[h] * tuples_with(h);
      }
      std::size_t i = 0;
      while (i < k && ++at[i] == H) at[i++] = 0;
      if (i == k) break;
    }
    for (std::size_t r = 0; r < rx.size(); ++r)
      if (hits[r] > 0) out.hits[{r, t}] = hits[r] / orderings;
    for (std::size_t h = 0; h < H; ++h) out.per_channel[h] += shares[h] / orderings;
  }
  return out;
}

// Thousands of transmitters on four channels, products of up to five:
// tuple counts past 2^62 summed in 128 bits, hits up to some 10^17, all
// against the count by channels; a site whose hits pass 64 bits is refused.
TEST(RasterCount, CrowdedChannelsCountPastSixtyFourBits) {
  const std::vector<std::int64_t> channel_MHz = {100, 101, 103, 106};
  const std::vector<Exact> on_channel = {3000, 1500, 1200, 800};
  std::vector<std::int64_t> f;
  for (std::size_t h = 0; h < channel_MHz.size(); ++h)
    for (Exact n = 0; n < on_channel[h]; ++n) f.push_back(channel_MHz[h] * kMHz);
  const std::int64_t bandwidth = 10'000'000;
  const auto tx = transmitters(f, bandwidth);
  const std::vector<Receiver> rx = {{"RX1", 99 * kMHz, 0}, {"RX2", 102 * kMHz, 500'000'000},
                                    {"RX3", 104 * kMHz, 0}, {"RX4", 96 * kMHz, 2'000'000'000}};
  const std::vector<int> orders = {3, 5};
  ASSERT_EQ(raster_arithmetic(static_cast<double>(tx.size()), 4, 5), RasterArithmetic::wide);
  const SiteCounts counts = count_site(tx, rx, orders, 5, {}, SiteCountMethod::fastest);
  const CrowdedCounts expected = count_by_channels(channel_MHz, on_channel, bandwidth, rx, counts.types);
  Exact largest = 0;
  for (std::size_t r = 0; r < rx.size(); ++r) {
    for (std::size_t t = 0; t < counts.types.size(); ++t) {
      SCOPED_TRACE(rx[r].name + " " + counts.types[t].name);
      const auto it = expected.hits.find({r, t});
      const Exact want = it == expected.hits.end() ? 0 : it->second;
      largest = std::max(largest, want);
      EXPECT_TRUE(static_cast<Exact>(counts.hits[r][t]) == want) << static_cast<double>(want);
    }
  }
  EXPECT_GT(static_cast<double>(largest), 1e16);
  for (std::size_t x = 0; x < tx.size(); x += 97) {
    const std::size_t h = static_cast<std::size_t>(std::find(channel_MHz.begin(), channel_MHz.end(),
                                                             tx[x].frequency / kMHz) - channel_MHz.begin());
    EXPECT_TRUE(static_cast<Exact>(counts.culprit[x]) == expected.per_channel[h]) << x;
  }
  // 20,000 transmitters on one channel: A+B+C+D−E alone has some 20,000^5/24 hits on 300 MHz.
  const auto crowd = transmitters(std::vector<std::int64_t>(20000, 100 * kMHz), 0);
  EXPECT_THROW(count_site(crowd, {{"RX", 300 * kMHz, 0}}, {5}, 5, {}, SiteCountMethod::fastest), std::overflow_error);
}

TEST(RasterCount, TellsOfItsWorkAndStopsWhenAsked) {
  const auto tx = transmitters({470 * kMHz, 470 * kMHz + 25'000'000, 471 * kMHz}, 0);
  const std::vector<Receiver> rx = {{"RX", 470 * kMHz, 0}};
  std::uint64_t told = 0;
  const auto raster = channel_raster(tx, rx);
  ASSERT_TRUE(raster.has_value());
  std::vector<std::int64_t> per_receiver(1, 0), per_transmitter(3, 0);
  raster_count_type(*raster, rx, {1, 1, -1}, 3, per_receiver, per_transmitter, [&](std::uint64_t n) { told += n; });
  EXPECT_GT(told, 0u);
  EXPECT_THROW(raster_count_type(*raster, rx, {1, 1, -1}, 3, per_receiver, per_transmitter,
                                 [](std::uint64_t) { throw std::runtime_error("stop"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace carmix
