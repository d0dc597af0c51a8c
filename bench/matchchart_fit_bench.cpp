// One fit over a ten-point load, the size of a typical measured antenna
// match: a two-section network (series L, shunt C), which should take well
// under 100 ms, and a four-section high-pass ladder on 150 ohms || 2 pF over
// 200-700 MHz, the hardest size the fit takes (target: under 0.5 s); the
// same ladder over 201 points, a network analyser's sweep (target: under
// 2 s); and four tanks (eight values) on a series-RLC antenna.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>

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

void BM_FitFourSections(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<LoadPoint> points;
  for (int k = 0; k < count; ++k) {
    double f = 200 + 500.0 * k / (count - 1);
    std::complex<double> Z = 1.0 / std::complex<double>(1.0 / 150, 2 * M_PI * f * 1e6 * 2e-12);
    points.push_back({static_cast<float>(f), {static_cast<float>(Z.real()), static_cast<float>(Z.imag())}});
  }
  Network network{{SectionKind::ShuntL, {}}, {SectionKind::SeriesC, {}}, {SectionKind::ShuntL, {}},
                  {SectionKind::SeriesC, {}}};
  for (auto _ : state) {
    NetworkAnswer answer = fit_network(network, points, 50);
    benchmark::DoNotOptimize(answer.worst_vswr);
  }
}
BENCHMARK(BM_FitFourSections)->Arg(10)->Arg(201)->Unit(benchmark::kMillisecond);

/// Four tanks, eight values: the largest search the fit takes.
void BM_FitFourTanks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<LoadPoint> points;
  for (int k = 0; k < count; ++k) {
    double f = 400 + 80.0 * k / (count - 1);
    double w = 2 * M_PI * f * 1e6;
    points.push_back({static_cast<float>(f), {20.0f, static_cast<float>(w * 40e-9 - 1 / (w * 3.4e-12))}});
  }
  Network network{{SectionKind::ShuntTunedParallelLC, {}}, {SectionKind::SeriesTunedParallelLC, {}},
                  {SectionKind::ShuntTunedParallelLC, {}}, {SectionKind::SeriesTunedParallelLC, {}}};
  for (auto _ : state) {
    NetworkAnswer answer = fit_network(network, points, 50);
    benchmark::DoNotOptimize(answer.worst_vswr);
  }
}
BENCHMARK(BM_FitFourTanks)->Arg(10)->Arg(201)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
