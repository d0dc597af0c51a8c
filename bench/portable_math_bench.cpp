// The portable elementary functions and complex quotient against the C
// library's and std::complex's, over a few thousand arguments of the
// ranges the matching fit uses: the price of the same bits everywhere.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "portable_math/complex.hpp"
#include "portable_math/elementary.hpp"

namespace {

// The seed is fixed, so two calls with the same range give the same 4096 numbers, and a library
// function and its portable counterpart are timed on equal arguments.
std::vector<double> arguments(double lo, double hi) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<double> out(4096);
  for (double& x : out) x = d(random);
  return out;
}

// Both sides are called through a pointer, so neither is inlined.
void one_argument(benchmark::State& state, double (*function)(double), double lo, double hi) {
  // Drawn before the timed loop, so the random generator does not count.
  const std::vector<double> xs = arguments(lo, hi);
  for (auto _ : state)
    for (double x : xs) benchmark::DoNotOptimize(function(x));
  // One item is one call: each iteration makes 4096 of them.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}

// These wrappers give each function the plain double(double) signature that one_argument takes;
// the std functions are overloaded, and pow, hypot and atan2 need a second argument.
double libm_exp(double x) { return std::exp(x); }
double libm_log(double x) { return std::log(x); }
double libm_tan(double x) { return std::tan(x); }
double libm_sin(double x) { return std::sin(x); }
double portable_exp(double x) { return portable_math::exp(x); }
double portable_log(double x) { return portable_math::log(x); }
double portable_sin(double x) { return portable_math::sin(x); }
double portable_tan(double x) { return portable_math::tan(x); }
// The base is fixed and t runs from 0 to 1, so the results spread from 1 to 1e6.
double libm_pow(double t) { return std::pow(1e6, t); }
double portable_pow(double t) { return portable_math::pow(1e6, t); }
// The second argument is derived from the first: x = 100 gives hypot(100, 76).
double libm_hypot(double x) { return std::hypot(x, 0.75 * x + 1); }
double portable_hypot(double x) { return portable_math::hypot(x, 0.75 * x + 1); }
// With x from -3 to 3 the pair runs from (-3, 4) through (0.5, 0.5) to (3, -2), so the second
// argument changes sign at x = 1 and three quadrants are reached.
double libm_atan2(double x) { return std::atan2(x, 1 - x); }
double portable_atan2(double x) { return portable_math::atan2(x, 1 - x); }

BENCHMARK_CAPTURE(one_argument, libm_exp, libm_exp, -20, 20);
BENCHMARK_CAPTURE(one_argument, portable_exp, portable_exp, -20, 20);
// The range starts above zero because the logarithm needs a positive argument.
BENCHMARK_CAPTURE(one_argument, libm_log, libm_log, 1e-3, 1e6);
BENCHMARK_CAPTURE(one_argument, portable_log, portable_log, 1e-3, 1e6);
BENCHMARK_CAPTURE(one_argument, libm_pow, libm_pow, 0, 1);
BENCHMARK_CAPTURE(one_argument, portable_pow, portable_pow, 0, 1);
BENCHMARK_CAPTURE(one_argument, libm_sin, libm_sin, -7, 7);
BENCHMARK_CAPTURE(one_argument, portable_sin, portable_sin, -7, 7);
BENCHMARK_CAPTURE(one_argument, libm_tan, libm_tan, -7, 7);
BENCHMARK_CAPTURE(one_argument, portable_tan, portable_tan, -7, 7);
BENCHMARK_CAPTURE(one_argument, libm_atan2, libm_atan2, -3, 3);
BENCHMARK_CAPTURE(one_argument, portable_atan2, portable_atan2, -3, 3);
BENCHMARK_CAPTURE(one_argument, libm_hypot, libm_hypot, -1e3, 1e3);
BENCHMARK_CAPTURE(one_argument, portable_hypot, portable_hypot, -1e3, 1e3);

template <typename Complex>
void quotients(benchmark::State& state) {
  // Four numbers make one quotient, two for each operand, so 4096 numbers give 1024 quotients an
  // iteration. Changing the step of 4 means changing the divisor in SetItemsProcessed too.
  const std::vector<double> xs = arguments(-100, 100);
  for (auto _ : state)
    for (std::size_t i = 0; i + 3 < xs.size(); i += 4)
      benchmark::DoNotOptimize(Complex(xs[i], xs[i + 1]) / Complex(xs[i + 2], xs[i + 3]));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size() / 4));
}
// Both instances run the same template on the same numbers; Name replaces the template spelling in
// the report.
BENCHMARK(quotients<std::complex<double>>)->Name("std_complex_quotient");
BENCHMARK(quotients<portable_math::Complex>)->Name("portable_complex_quotient");

}  // namespace

BENCHMARK_MAIN();
