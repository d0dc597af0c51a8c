// Speed of the whole carmix dialogue, the console going nowhere and the
// report file written in a temporary folder: one processing cycle at upper
// order 20 with the window 440 to 460 (tens of thousands of products), and
// one at upper order 80 with the window 449 to 451 and the initial carriers
// (776,928 products, a 47 MB report), where the run is mostly output. Also
// the cost of the progress record alone.
// Run: build/bench/carmix_run_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "console/console.hpp"
#include "programs/carmix/dialogue.hpp"

namespace {

namespace fs = std::filesystem;

/// Counts the bytes written and keeps none.
class CountingBuffer : public std::streambuf {
 public:
  std::uint64_t bytes = 0;

 protected:
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::uint64_t>(n);
    return n;
  }
};

class InTemporaryFolder {
 public:
  InTemporaryFolder() : home_(fs::current_path()) {
    folder_ = fs::temp_directory_path() / ("carmix-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  ~InTemporaryFolder() {
    fs::current_path(home_);
    fs::remove_all(folder_);
  }

 private:
  fs::path home_;
  fs::path folder_;
};

void run_cycles(benchmark::State& state, const char* script) {
  InTemporaryFolder folder;
  CountingBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    std::istringstream in(script);
    console::run_program(carmix::run_dialogue, in, out);
  }
  state.counters["console_bytes_per_run"] = static_cast<double>(sink.bytes) / static_cast<double>(state.iterations());
}

void BM_whole_run(benchmark::State& state) { run_cycles(state, "440,460\n20\n/\ny\nn\n"); }
BENCHMARK(BM_whole_run)->Unit(benchmark::kMillisecond);

void BM_whole_run_order80(benchmark::State& state) { run_cycles(state, "449,451\n80\n/\ny\nn\n"); }
BENCHMARK(BM_whole_run_order80)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_progress_records(benchmark::State& state) {
  const auto records = static_cast<std::int32_t>(state.range(0));
  CountingBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    std::istringstream in;
    console::run_program(
        [records] {
          console::open_unit(6, "con", console::OpenMode::Console);
          for (std::int32_t i = 0; i < records; ++i) {
            console::write_formatted(6,
                                     "('+      ',I2,'=ORDER',2X,I2,'FA ',I2,'FB ',I2,'FC ',I2,'FD ',I2,'FE ',I2,"
                                     "'FO1 ',I2,'FO2 =',F9.3,5X)",
                                     {20, 5, -3, 2, 0, -4, 1, 0, 449.575f + static_cast<float>(i % 100) * 0.01f});
          }
        },
        in, out);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_progress_records)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
