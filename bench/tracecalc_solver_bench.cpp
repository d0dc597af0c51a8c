// The field solver's standing targets on one core: a single microstrip
// with thickness to 0.2 % under half a second, a coupled pair (both modes)
// to 0.5 % under two seconds, a three-layer microstrip under a solder mask
// to 0.2 % under half a second, and a pair of unequal strips (its whole
// cross-section) to 0.2 %. The counters give the finest grid and the error
// estimate reached.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "programs/tracecalc/solver/line_solution.hpp"
#include "programs/tracecalc/solver/testing/line_geometry_for_tests.hpp"

namespace {

using namespace tracecalc::solver;

void solve_to(benchmark::State& state, const LineGeometry& g, double accuracy) {
  SolveLimits limits;
  limits.accuracy = accuracy;
  LineSolution s;
  for (auto _ : state) {
    s = solve_line(g, limits);
    benchmark::DoNotOptimize(s);
  }
  state.counters["nodes"] = double(std::max(s.line.nodes, s.odd.nodes));
  state.counters["error_pct"] = 100.0 * std::max(s.line.Zo_error, s.odd.Zo_error);
}

void BM_MicrostripWithThickness(benchmark::State& state) {
  solve_to(state, line_geometry(Structure::Microstrip, 3.06, 0.0, 1.6, 4.4, 0.035), 2e-3);
}
BENCHMARK(BM_MicrostripWithThickness)->Unit(benchmark::kMillisecond);

void BM_ThinMicrostrip(benchmark::State& state) {
  solve_to(state, line_geometry(Structure::Microstrip, 0.3, 0.0, 0.508, 3.66, 0.035), 2e-3);
}
BENCHMARK(BM_ThinMicrostrip)->Unit(benchmark::kMillisecond);

void BM_CoupledMicrostrip(benchmark::State& state) {
  solve_to(state, line_geometry(Structure::CoupledMicrostrip, 1.0, 0.3, 1.6, 4.4, 0.035), 5e-3);
}
BENCHMARK(BM_CoupledMicrostrip)->Unit(benchmark::kMillisecond);

void BM_CoupledStripline(benchmark::State& state) {
  solve_to(state, line_geometry(Structure::CoupledStripline, 0.5, 0.2, 1.6, 2.2, 0.035), 5e-3);
}
BENCHMARK(BM_CoupledStripline)->Unit(benchmark::kMillisecond);

void BM_ThreeLayerMicrostripWithMask(benchmark::State& state) {
  LineGeometry g = line_geometry(Structure::Microstrip, 0.3, 0.0, 0.3, 4.4, 0.035);
  g.layers = {{0.1, 4.4, 0.02}, {0.1, 3.9, 0.015}, {0.1, 3.66, 0.004}};
  g.mask = 0.02;
  g.mask_er = 3.5;
  solve_to(state, g, 2e-3);
}
BENCHMARK(BM_ThreeLayerMicrostripWithMask)->Unit(benchmark::kMillisecond);

void BM_UnequalCoupledMicrostrip(benchmark::State& state) {
  LineGeometry g = line_geometry(Structure::CoupledMicrostrip, 0.5, 0.2, 0.8, 4.4, 0.035);
  g.Wb = 1.5;
  SolveLimits limits;
  limits.accuracy = 2e-3;
  CoupledSolution s;
  for (auto _ : state) {
    s = solve_coupled(g, limits);
    benchmark::DoNotOptimize(s);
  }
  state.counters["nodes"] = double(s.nodes);
  state.counters["error_pct"] = 100.0 * std::max(s.Zc_error, s.Zpi_error);
}
BENCHMARK(BM_UnequalCoupledMicrostrip)->Unit(benchmark::kMillisecond);

void BM_BroadsideStripline(benchmark::State& state) {
  LineGeometry g = line_geometry(Structure::CoupledStripline, 0.5, 0.2, 1.2, 3.66, 0.035);
  g.broadside = true;
  g.shift = 0.2;
  SolveLimits limits;
  limits.accuracy = 2e-3;
  CoupledSolution s;
  for (auto _ : state) {
    s = solve_coupled(g, limits);
    benchmark::DoNotOptimize(s);
  }
  state.counters["nodes"] = double(s.nodes);
  state.counters["error_pct"] = 100.0 * std::max(s.Zc_error, s.Zpi_error);
}
BENCHMARK(BM_BroadsideStripline)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
