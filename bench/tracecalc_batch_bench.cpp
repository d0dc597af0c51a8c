// tracecalc's command line at 100,000 rows: a microstrip width swept
// (--w 1:10.9999:0.0001) against the same widths read from a batch file,
// with the height and permittivity on the command line and with them in
// the file's columns too. All write CSV. A batch row should cost what a
// swept case costs and the reading of its fields, no more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/tracecalc/command_line.hpp"

namespace {

constexpr int kRows = 100000;

/// The widths of the sweep, written as a person writes them: 1.0001 ...
std::string width(int i) {
  const int tenths_of_thousandths = 10000 + i;
  std::string text = std::to_string(tenths_of_thousandths / 10000) + "." +
                     std::to_string(10000 + tenths_of_thousandths % 10000).substr(1);
  return text;
}

std::string write_file(const std::string& name, bool all_columns) {
  const std::string path = std::string(P_tmpdir) + "/" + name;
  std::ofstream file(path);
  file << (all_columns ? "w,h,er\n" : "w\n");
  for (int i = 0; i < kRows; ++i) file << width(i) << (all_columns ? ",1.6,4.4\n" : "\n");
  return path;
}

const std::string& widths_file() {
  static const std::string path = write_file("rfkit_tracecalc_batch_w.csv", false);
  return path;
}

const std::string& geometry_file() {
  static const std::string path = write_file("rfkit_tracecalc_batch_whe.csv", true);
  return path;
}

void run(benchmark::State& state, const std::vector<std::string>& arguments) {
  const cli::Program& program = tracecalc::command_line_program();
  for (auto _ : state) {
    std::ostringstream out, err;
    int status = cli::run_command_line(program, arguments, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sweep(benchmark::State& state) {
  run(state, {"microstrip", "--w", "1:10.9999:0.0001", "--h", "1.6", "--er", "4.4", "--csv"});
}
void BM_BatchWidths(benchmark::State& state) {
  run(state, {"microstrip", "--input", widths_file(), "--h", "1.6", "--er", "4.4", "--csv"});
}
void BM_BatchGeometry(benchmark::State& state) {
  run(state, {"microstrip", "--input", geometry_file(), "--csv"});
}

BENCHMARK(BM_Sweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchWidths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchGeometry)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
