// One synthesis of each kind: the nested search of a coupled microstrip
// pair is the slowest and must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include "programs/tracecalc/synthesis.hpp"

namespace {

using namespace tracecalc;

// The answer passes through DoNotOptimize, here and in the benchmarks below, because the compiler
// could otherwise drop a call whose result nobody reads.
void BM_MicrostripWidth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_microstrip(50.0f, 1.6f, 4.4f));
}
// Microseconds keep figures readable for calls that should take well under a millisecond.
BENCHMARK(BM_MicrostripWidth)->Unit(benchmark::kMicrosecond);

void BM_StriplineWidth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_stripline(50.0f, 3.2f, 2.2f));
}
BENCHMARK(BM_StriplineWidth)->Unit(benchmark::kMicrosecond);

void BM_CoplanarGap(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_coplanar_gap(100.0f, 1.0f, 4.4f));
}
BENCHMARK(BM_CoplanarGap)->Unit(benchmark::kMicrosecond);

// Takes two target values, 60 and 40, where the single-line benchmarks take one; BM_StriplinePair
// uses the same two, with other values for the last two arguments.
void BM_MicrostripPair(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_microstrip_pair(60.0f, 40.0f, 1.6f, 4.4f));
}
BENCHMARK(BM_MicrostripPair)->Unit(benchmark::kMicrosecond);

void BM_StriplinePair(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_stripline_pair(60.0f, 40.0f, 3.2f, 2.2f));
}
BENCHMARK(BM_StriplinePair)->Unit(benchmark::kMicrosecond);

// From here on the arguments are double literals, where the benchmarks above pass floats; keep the
// literal types when changing values, so that no conversion is added to the call.
void BM_HammerstadJensenWidth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_hj_microstrip(50.0, 1.6, 0.035, 4.4));
}
BENCHMARK(BM_HammerstadJensenWidth)->Unit(benchmark::kMicrosecond);

void BM_WheelerStriplineWidth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_wheeler_stripline(50.0, 1.6, 0.035, 3.66));
}
BENCHMARK(BM_WheelerStriplineWidth)->Unit(benchmark::kMicrosecond);

void BM_CoplanarWaveguideWidth(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synthesize_cpw_width(50.0, 0.2, 1.6, 4.4, true));
}
BENCHMARK(BM_CoplanarWaveguideWidth)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
