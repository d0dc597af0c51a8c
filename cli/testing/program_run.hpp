// Runs a built program with arguments, as a shell would without a shell,
// and collects its standard output, standard error and exit status. For
// end-to-end tests of the command lines.
#pragma once

#include <string>
#include <vector>

namespace cli::testing {

struct ProgramRun {
  int status = -1;  ///< the exit status, or 128 + signal number
  std::string out;
  std::string err;
};

/// Runs `program` with `arguments` (without argv[0]) and `input` on its
/// standard input; a run that outlasts `timeout_seconds` is killed and
/// reported with status 128 + SIGKILL.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& input = "", int timeout_seconds = 20);

/// The built program a test runs, called like a function:
/// `const ProgramUnderTest lossnet{PROGRAM_PATH}; lossnet({"--z1", "75"})`.
struct ProgramUnderTest {
  std::string path;

  ProgramRun operator()(const std::vector<std::string>& arguments, const std::string& input = "") const {
    return run_program(path, arguments, input);
  }
};

}  // namespace cli::testing
