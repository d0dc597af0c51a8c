// Speed of the product search with the initial carriers and the window 449 to
// 451, at upper orders 6 to 34, with the progress records going nowhere; and
// the plain seven-loop search with its exchange sort on the same windows.
// Run: build-*/bench/carmix_search_bench (the "products" counter is the table size).
#include <benchmark/benchmark.h>

#include <vector>

#include "programs/carmix/reference_search.hpp"
#include "programs/carmix/search.hpp"

namespace {

using carmix::Carriers;
using carmix::Product;

const Carriers kInitial{450.35f, 453.7f, 453.325f, 453.2f, 472.8375f, 444.6f, 460.3f};
constexpr float kFL = 449.0f;
constexpr float kFU = 451.0f;

class NullSink : public carmix::ProgressSink {
 public:
  void product_found(std::int32_t order, const Product& product) override {
    benchmark::DoNotOptimize(order);
    benchmark::DoNotOptimize(product.frequency);
  }
};

void BM_find_products(benchmark::State& state) {
  const auto upper = static_cast<std::int32_t>(state.range(0));
  std::vector<Product> table;
  NullSink sink;
  for (auto _ : state) {
    carmix::find_products(kInitial, kFL, kFU, 1, upper, table, sink);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["products"] = static_cast<double>(table.size());
}
BENCHMARK(BM_find_products)->Arg(6)->Arg(13)->Arg(20)->Arg(27)->Arg(34)->Unit(benchmark::kMillisecond);

void BM_find_products_reference(benchmark::State& state) {
  const auto upper = static_cast<std::int32_t>(state.range(0));
  std::vector<Product> table;
  NullSink sink;
  for (auto _ : state) {
    carmix::find_products_reference(kInitial, kFL, kFU, 1, upper, table, sink);
    benchmark::DoNotOptimize(table.data());
  }
  state.counters["products"] = static_cast<double>(table.size());
}
BENCHMARK(BM_find_products_reference)->Arg(6)->Arg(13)->Arg(20)->Arg(27)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
