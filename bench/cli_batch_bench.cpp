// The command-line layer's cost per case: 10,000 cases of one small formula
// given as a sweep (--f 1:10000:1) and as a batch file of 10,000 rows
// (--input), each written as CSV and as JSON. The batch reads and checks a
// row of text per case, so the difference per row is what reading a file
// costs over making a case from a sweep's values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.hpp"

namespace {

constexpr int kCases = 10000;

cli::Program reactance_program() {
  cli::Command command;
  command.summary = "the reactance of an inductance";
  command.options = {cli::number("f", "F", cli::quantity::megahertz(), "frequency").positive(),
                     cli::number("l", "L", cli::quantity::nanohenry(), "inductance").positive()};
  command.compute = [](const cli::Case& c, cli::Row& row) {
    row.set("Z", 6.2832f * c.real("f") * c.real("l") / 1000.0f, "ohms");
  };
  return cli::Program{"bench", "a reactance", {command}};
}

const std::string& batch_file() {
  static const std::string path = [] {
    std::string name = std::string(P_tmpdir) + "/rfkit_cli_batch_bench.csv";
    std::ofstream file(name);
    file << "f,l\n";
    for (int i = 1; i <= kCases; ++i) file << i << ",100n\n";
    return name;
  }();
  return path;
}

void run(benchmark::State& state, const std::vector<std::string>& arguments) {
  const cli::Program program = reactance_program();
  for (auto _ : state) {
    std::ostringstream out, err;
    int status = cli::run_command_line(program, arguments, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetItemsProcessed(state.iterations() * kCases);
}

void BM_SweepCsv(benchmark::State& state) { run(state, {"--f", "1:10000:1", "--l", "100n", "--csv"}); }
void BM_BatchCsv(benchmark::State& state) { run(state, {"--input", batch_file(), "--csv"}); }
void BM_SweepJson(benchmark::State& state) { run(state, {"--f", "1:10000:1", "--l", "100n", "--json"}); }
void BM_BatchJson(benchmark::State& state) { run(state, {"--input", batch_file(), "--json"}); }

BENCHMARK(BM_SweepCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchJson)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
