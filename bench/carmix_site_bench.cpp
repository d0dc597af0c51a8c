// Speed and peak memory of carmix's site count and of its exact search.
// Raster sites: transmitters and receivers on a 25 kHz raster across 470 to
// 700 MHz (seeded), each 200 kHz wide; 1,000 x 1,000 at third and fifth
// order, 10,000 and 100,000 transmitters at third order; counted the
// quickest exact way (method 0: the channel histogram where it applies),
// always by sorted ranges (method 1) or always by the histogram (method 2).
// Mixed sites: frequencies to 1 Hz, bandwidths of 12.5, 25 and 200 kHz.
// The exact search: the dialogue's initial carriers between 449 and 451 MHz
// at upper orders 20 to 80.
// Run: build-*/bench/carmix_site_bench (the "hits" counter is the site's
// total, "peak_MB" the resident high-water mark of making the site and
// counting it, above what the process held before, beside the estimates
// the command line goes by).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "peak_memory.hpp"
#include "programs/carmix/exact_search.hpp"
#include "programs/carmix/site_analysis.hpp"

namespace {

constexpr std::int64_t kMHz = 1'000'000'000;
constexpr std::int64_t kRaster = 25'000'000;  // 25 kHz

template <class Entry>
std::vector<Entry> on_raster(std::size_t count, const char* prefix, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> channel(0, 9200);
  std::vector<Entry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].name = prefix + std::to_string(i);
    entries[i].frequency = 470 * kMHz + kRaster * channel(random);
    entries[i].bandwidth = 200'000'000;
  }
  return entries;
}

/// Frequencies to 1 Hz across 470 to 700 MHz, bandwidths 12.5, 25 or 200 kHz.
template <class Entry>
std::vector<Entry> mixed(std::size_t count, const char* prefix, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> hertz(0, 230'000'000);
  const std::int64_t widths[3] = {12'500'000, 25'000'000, 200'000'000};
  std::vector<Entry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].name = prefix + std::to_string(i);
    entries[i].frequency = 470 * kMHz + 1000 * hertz(random);
    entries[i].bandwidth = widths[random() % 3];
  }
  return entries;
}

carmix::SiteCountMethod method_of(std::int64_t n) {
  if (n == 1) return carmix::SiteCountMethod::ranges;
  if (n == 2) return carmix::SiteCountMethod::histogram;
  return carmix::SiteCountMethod::fastest;
}

/// Counts the site; `resident` is the memory the process held before the
/// site was made, so that the peak is that of the site and its count.
void count(benchmark::State& state, const std::vector<carmix::Transmitter>& transmitters,
           const std::vector<carmix::Receiver>& receivers, double resident) {
  const std::vector<int> orders = {static_cast<int>(state.range(2))};
  const auto method = method_of(state.range(3));
  std::int64_t hits = 0;
  for (auto _ : state) {
    const carmix::SiteCounts counts = carmix::count_site(transmitters, receivers, orders, 3, {}, method);
    hits = 0;
    for (const auto& row : counts.hits)
      for (std::int64_t n : row) hits += n;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  // The site's and its count's peak: above what the process held before.
  state.counters["peak_MB"] = bench::peak_memory_mb() - resident;
  state.counters["estimated_MB"] =
      carmix::site_count_bytes(transmitters, receivers, orders, 3, method) / (1024.0 * 1024.0);
  state.counters["estimated_s"] = carmix::site_count_steps(transmitters, receivers, orders, 3, method) / carmix::kSiteStepsPerSecond;
}

void BM_count_site(benchmark::State& state) {
  const double resident = bench::reset_peak_memory();
  const auto transmitters = on_raster<carmix::Transmitter>(static_cast<std::size_t>(state.range(0)), "TX", 1);
  const auto receivers = on_raster<carmix::Receiver>(static_cast<std::size_t>(state.range(1)), "RX", 2);
  count(state, transmitters, receivers, resident);
}
BENCHMARK(BM_count_site)
    ->Args({1000, 1000, 3, 0})
    ->Args({1000, 1000, 5, 0})
    ->Args({10000, 100, 3, 0})
    ->Args({10000, 1000, 3, 0})
    ->Args({100000, 1000, 3, 0})
    ->Args({100000, 1000, 5, 2})
    ->Args({1000, 1000, 3, 1})
    ->Args({1000, 1000, 5, 1})
    ->Args({10000, 100, 3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_count_mixed_site(benchmark::State& state) {
  const double resident = bench::reset_peak_memory();
  const auto transmitters = mixed<carmix::Transmitter>(static_cast<std::size_t>(state.range(0)), "TX", 3);
  const auto receivers = mixed<carmix::Receiver>(static_cast<std::size_t>(state.range(1)), "RX", 4);
  count(state, transmitters, receivers, resident);
}
BENCHMARK(BM_count_mixed_site)
    ->Args({1000, 1000, 3, 0})
    ->Args({3000, 1000, 3, 0})
    ->Args({10000, 1000, 3, 0})
    ->Args({1000, 1000, 5, 0})
    ->Args({10000, 1000, 5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

class CountingSink : public carmix::ExactSink {
 public:
  void product_found(const carmix::ExactProduct& p, std::int32_t) override {
    ++count;
    benchmark::DoNotOptimize(p.frequency);
  }
  std::int64_t count = 0;
};

void BM_exact_search(benchmark::State& state) {
  carmix::ExactQuery q;
  q.carriers = {450'350'000'000, 453'700'000'000, 453'325'000'000, 453'200'000'000,
                472'837'500'000, 444'600'000'000, 460'300'000'000};
  q.FL = 449 * kMHz;
  q.FU = 451 * kMHz;
  q.upper_order = static_cast<std::int32_t>(state.range(0));
  std::int64_t products = 0;
  for (auto _ : state) {
    CountingSink sink;
    carmix::search_exact(q, sink);
    products = sink.count;
  }
  state.counters["products"] = static_cast<double>(products);
  state.counters["estimated_steps"] = carmix::exact_search_steps(q);
}
BENCHMARK(BM_exact_search)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
