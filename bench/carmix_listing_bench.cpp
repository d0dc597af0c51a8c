// Time and peak memory of carmix's complete command-line listing, the rows
// going to /dev/null: the exact search's listing at upper orders 40 and 80
// (429,978 and 23,993,435 products between 449 and 451 MHz with the
// dialogue's carriers), as a table, CSV and JSON, streamed in stretches of
// up to 1.5 million products and, for comparison, in stretches of what
// --max-memory 24MB leaves room for (400,000); and the dialogue's search at order 80,
// whose listing comes from one table of all its products.
// Run: build-*/bench/carmix_listing_bench ("peak_MB": the case's resident
// high-water mark above what the process held before it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "peak_memory.hpp"
#include "programs/carmix/command_line.hpp"

namespace {

int run_to_null(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::cout.flush();
  const int saved = ::dup(1);
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 1);
  const int status = carmix::run_command_line(static_cast<int>(arguments.size()), argv.data());
  std::cout.flush();
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(null);
  ::close(saved);
  return status;
}

void BM_listing(benchmark::State& state) {
  std::vector<std::string> arguments = {"carmix", "--window", "449:451", "--order", std::to_string(state.range(0)),
                                        "--carriers", "450.35,453.7,453.325,453.2,472.8375,444.6,460.3"};
  if (state.range(1) == 1) arguments.push_back("--csv");
  if (state.range(1) == 2) arguments.push_back("--json");
  if (state.range(2) > 0) arguments.insert(arguments.end(), {"--max-memory", std::to_string(state.range(2)) + "MB"});
  if (state.range(3) == 1) arguments.push_back("--dialogue-search");
  const double resident = bench::reset_peak_memory();
  int status = 0;
  for (auto _ : state) status = run_to_null(arguments);
  state.counters["status"] = status;
  state.counters["peak_MB"] = bench::peak_memory_mb() - resident;
}
// Order, format (0 table, 1 CSV, 2 JSON), --max-memory in MB (0: unset),
// the dialogue's search (1).
BENCHMARK(BM_listing)
    ->Args({40, 1, 0, 0})
    ->Args({80, 0, 0, 0})
    ->Args({80, 1, 0, 0})
    ->Args({80, 2, 0, 0})
    ->Args({80, 1, 24, 0})
    ->Args({80, 1, 0, 1})
    ->Args({80, 2, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
