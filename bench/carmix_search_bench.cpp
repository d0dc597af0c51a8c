// Speed of the product search with the initial carriers at upper orders 6 to
// 80, each with a window that accepts from 1,000 products (449 to 451 from
// order 20 on; 776,928 at order 80), the progress records going nowhere; and the
// plain seven-loop search with its exchange sort on the same windows; and the
// sort alone, of the products in discovery order.
// Run: build-*/bench/carmix_search_bench (the "products" counter is the table size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "programs/carmix/frequency_sort.hpp"
#include "programs/carmix/reference_search.hpp"
#include "programs/carmix/search.hpp"

namespace {

using carmix::Carriers;
using carmix::Product;

const Carriers kInitial{450.35f, 453.7f, 453.325f, 453.2f, 472.8375f, 444.6f, 460.3f};
struct Window {
  float FL;
  float FU;
};

// The lower orders find too few products between 449 and 451.
Window window_for(std::int32_t upper) {
  if (upper <= 6) return {400.0f, 500.0f};
  if (upper <= 13) return {445.0f, 455.0f};
  return {449.0f, 451.0f};
}

class NullSink : public carmix::ProgressSink {
 public:
  void product_found(std::int32_t order, const Product& product) override {
    benchmark::DoNotOptimize(order);
    benchmark::DoNotOptimize(product.frequency);
  }
};

void BM_find_products(benchmark::State& state) {
  const auto upper = static_cast<std::int32_t>(state.range(0));
  const Window window = window_for(upper);
  std::vector<Product> table;
  NullSink sink;
  for (auto _ : state) {
    carmix::find_products(kInitial, window.FL, window.FU, 1, upper, table, sink);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["products"] = static_cast<double>(table.size());
}
BENCHMARK(BM_find_products)->Arg(6)->Arg(13)->Arg(20)->Arg(27)->Arg(34)->Arg(80)->Unit(benchmark::kMillisecond);

/// Keeps every product told, in discovery order: the table before its sort.
class CollectingSink : public carmix::ProgressSink {
 public:
  void product_found(std::int32_t, const Product& product) override { products.push_back(product); }
  std::vector<Product> products;
};

void BM_sort_by_frequency(benchmark::State& state) {
  const auto upper = static_cast<std::int32_t>(state.range(0));
  const Window window = window_for(upper);
  CollectingSink found;
  carmix::tell_products(kInitial, window.FL, window.FU, 1, upper, found);
  std::vector<Product> table;
  for (auto _ : state) {
    state.PauseTiming();
    table = found.products;
    state.ResumeTiming();
    carmix::sort_by_frequency(table);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["products"] = static_cast<double>(table.size());
}
BENCHMARK(BM_sort_by_frequency)->Arg(34)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_find_products_reference(benchmark::State& state) {
  const auto upper = static_cast<std::int32_t>(state.range(0));
  const Window window = window_for(upper);
  std::vector<Product> table;
  NullSink sink;
  for (auto _ : state) {
    carmix::find_products_reference(kInitial, window.FL, window.FU, 1, upper, table, sink);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["products"] = static_cast<double>(table.size());
}
BENCHMARK(BM_find_products_reference)->Arg(6)->Arg(13)->Arg(20)->Arg(27)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
