// The program runs through the test runners' process runner, in the
// caller's folder; its input and outputs pass through files in a scratch
// folder of this run's own, removed afterwards.
#include "cli/testing/program_run.hpp"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "tests/process_runner.hpp"

namespace cli::testing {

namespace fs = std::filesystem;

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input, int timeout_seconds) {
  static std::atomic<unsigned> runs{0};
  const fs::path scratch = fs::temp_directory_path() /
                           ("rfkit-program-run-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
  fs::create_directories(scratch);

  rfkit_tests::ProcessRun process;
  process.program = program;
  process.arguments = arguments;
  process.input = input;
  process.input_file = scratch / "stdin";
  process.output_file = scratch / "stdout";
  process.error_file = scratch / "stderr";
  process.timeout_seconds = timeout_seconds;
  ProgramRun run;
  try {
    run.status = rfkit_tests::run_process(process).shell_status();
    run.out = rfkit_tests::read_file(process.output_file);
    run.err = rfkit_tests::read_file(process.error_file);
  } catch (...) {
    fs::remove_all(scratch);
    throw;
  }
  fs::remove_all(scratch);
  return run;
}

}  // namespace cli::testing
