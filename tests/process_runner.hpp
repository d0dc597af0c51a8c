// Runs a built program as the test runners need it: in a folder of its own,
// standard input from a file of given bytes, standard output (and error)
// into files, a fixed environment, and a time limit after which it is
// killed. Used by the transcript and soak runners and by the command-line
// tests alike. Files are used rather than pipes so that no stream can fill
// up and stall the program, whatever it writes.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rfkit_tests {

struct ProcessRun {
  std::filesystem::path program;
  std::vector<std::string> arguments;  ///< after the program's own name
  std::filesystem::path folder;        ///< where it runs; empty: the caller's folder
  std::string input;                   ///< all of standard input
  std::filesystem::path input_file;    ///< where the input is kept; empty: folder/.stdin
  std::filesystem::path output_file;   ///< standard output
  std::filesystem::path error_file;    ///< standard error; empty: discarded
  std::vector<std::pair<std::string, std::string>> environment;  ///< set on top of ours
  int timeout_seconds = 60;
};

struct ProcessResult {
  bool timed_out = false;  ///< killed at the time limit
  bool exited = false;     ///< ended by exit (not by a signal)
  int exit_status = -1;    ///< when exited
  int signal = 0;          ///< the signal that ended it, otherwise 0

  /// The exit status as a shell shows it: 128 + the signal for a program
  /// ended by one (SIGKILL at the time limit).
  int shell_status() const;
};

/// Runs the program to its end or its time limit. A program that cannot be
/// started exits with status 127. Throws std::runtime_error when the input
/// file cannot be written or no process can be made.
ProcessResult run_process(const ProcessRun& run);

/// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace rfkit_tests
