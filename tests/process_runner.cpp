// The child gets its descriptors and environment set up between fork and
// exec; the parent waits with a growing pause, so a quick program costs
// little more than its own run time and a slow one no busy loop.
#include "tests/process_runner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace rfkit_tests {

namespace fs = std::filesystem;

ProcessResult run_process(const ProcessRun& run) {
  const fs::path input_file = run.input_file.empty() ? run.folder / ".stdin" : run.input_file;
  {
    std::ofstream in(input_file, std::ios::binary);
    in << run.input;
    if (!in.flush()) throw std::runtime_error("cannot write " + input_file.string());
  }
  // Everything the child needs is made before fork: it only calls
  // async-signal-safe functions (and setenv) before exec.
  std::vector<char*> argv;
  std::string program = run.program.string();
  argv.push_back(program.data());
  std::vector<std::string> arguments = run.arguments;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string folder = run.folder.string();
  const std::string output = run.output_file.string();
  const std::string errors = run.error_file.empty() ? "/dev/null" : run.error_file.string();
  const std::string input = input_file.string();

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + program);
  if (pid == 0) {
    int in = open(input.c_str(), O_RDONLY);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }

  ProcessResult result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
  auto pause = std::chrono::microseconds(100);
  while (true) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("lost the process of " + program);
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
  result.exited = WIFEXITED(status);
  result.exit_status = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

int ProcessResult::shell_status() const {
  if (timed_out) return 128 + SIGKILL;
  return exited ? exit_status : 128 + signal;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace rfkit_tests
