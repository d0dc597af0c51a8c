// One fit of a two-section network (series L, shunt C) over a ten-point
// load, the size of a typical measured antenna match; it should take well
// under 100 ms.
#include <benchmark/benchmark.h>

#include "programs/matchchart/fit/fit.hpp"

namespace {

using namespace matchchart;

void BM_FitTwoSectionsTenPoints(benchmark::State& state) {
  std::vector<LoadPoint> points;
  for (int k = 0; k < 10; ++k)
    points.push_back({400.0f + 10.0f * static_cast<float>(k),
                      {18.0f + 3.0f * static_cast<float>(k), -40.0f + 9.0f * static_cast<float>(k)}});
  Network network{{SectionKind::SeriesL, {}}, {SectionKind::ShuntC, {}}};
  for (auto _ : state) {
    NetworkAnswer answer = fit_network(network, points, 50);
    benchmark::DoNotOptimize(answer.worst_vswr);
  }
}
BENCHMARK(BM_FitTwoSectionsTenPoints)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
