// Speed of write_formatted alone: one statement per iteration inside a
// single run, on the console (going nowhere) and on a file unit in a
// temporary folder, with the templates of the busiest records.
// Run: build/bench/console_output_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "console/console.hpp"

namespace {

namespace fs = std::filesystem;

// Accepts all output and reports success, so the stream never turns bad and the timing holds the
// formatting without a terminal's or disk's cost.
class NullBuffer : public std::streambuf {
 protected:
  // not_eof turns an end-of-file argument into another value, since returning end-of-file would
  // signal a failed write.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

constexpr const char* kListingLine = "(2X,I3,1X,F8.3,5(2X,I3),2(3X,I3),1X,I2,1X,A,A)";
constexpr const char* kProgress =
    "('+      ',I2,'=ORDER',2X,I2,'FA ',I2,'FB ',I2,'FC ',I2,'FD ',I2,'FE ',I2,'FO1 ',I2,'FO2 =',F9.3,5X)";
constexpr const char* kResult = "(/,'  Minimum-loss pad = ',F8.1,'(db)')";

/// Runs `statement(i)` once per benchmark iteration inside one console run.
template <typename Statement>
void in_one_run(benchmark::State& state, Statement statement) {
  NullBuffer sink;
  std::ostream out(&sink);
  // Stays empty: no statement here reads from the console.
  std::istringstream in;
  console::run_program(
      [&] {
        // Starts at 0 in each call, and the statements below open their unit when they see 0; the
        // counter must not be moved outside the run, or a later run would write to a unit it never
        // opened.
        std::int32_t i = 0;
        // The loop sits inside the run, so starting and ending the run are not timed.
        for (auto _ : state) statement(i++);
      },
      in, out);
  state.SetItemsProcessed(state.iterations());
}

void BM_progress_record(benchmark::State& state) {
  in_one_run(state, [](std::int32_t i) {
    if (i == 0) console::open_unit(6, "con", console::OpenMode::Console);
    console::write_formatted(6, kProgress,
                             {20, 5, -3, 2, 0, -4, 1, 0, 449.575f + static_cast<float>(i % 1000) * 0.001f});
  });
}
BENCHMARK(BM_progress_record);

void BM_listing_line_to_file(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("console-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string file = (folder / "LISTING.OUT").string();
  in_one_run(state, [&](std::int32_t i) {
    // The open falls within the first timed iteration, and its cost is spread over all of them.
    if (i == 0) console::open_unit(7, file, console::OpenMode::NewFile);
    console::write_formatted(7, kListingLine,
                             {i % 1000, 449.5f + static_cast<float>(i % 2000) * 0.0007f, 3, -2, 0, 11, -7, 1, 0,
                              24, "IN", " O1"});
  });
  // Comes after in_one_run has returned, when the run that wrote the file is over.
  fs::remove_all(folder);
}
BENCHMARK(BM_listing_line_to_file);

void BM_result_line(benchmark::State& state) {
  in_one_run(state, [](std::int32_t i) {
    if (i == 0) console::open_unit(6, "CON", console::OpenMode::Console);
    // Runs from -50.0 at i = 0 to 976 * 0.37 - 50 = 311.12, so signs and digit counts vary.
    console::write_formatted(6, kResult, {static_cast<float>(i % 977) * 0.37f - 50.0f});
  });
}
BENCHMARK(BM_result_line);

}  // namespace

BENCHMARK_MAIN();
