// Everything that must happen outside the screen happens here, after the
// terminal is given back: the error report, the lines told to the user
// (standard error) and the design record of the network kept so far
// (standard output, so that it stays in the terminal's scroll-back). A
// headless run writes only its frames to standard output; what it tells the
// user goes to standard error at once.
#include "programs/matchchart/dialogue.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "programs/matchchart/display/headless.hpp"
#ifdef __EMSCRIPTEN__
#include "programs/matchchart/display/page_terminal.hpp"
#else
#include "programs/matchchart/display/terminal.hpp"
#endif
#include "programs/matchchart/program_flow.hpp"
#include "safe_file/temporaries.hpp"

namespace matchchart {
namespace {

// In a web page the terminal is the page's, drawn with escape sequences.
#ifdef __EMSCRIPTEN__
using TerminalFrontEnd = display::PageTerminal;
#else
using TerminalFrontEnd = display::Terminal;
#endif

constexpr const char* kHeadlessHint =
    "to run without a terminal, give matchchart its answers: matchchart < script";

void tell_output_failure(int error) {
  std::fprintf(stderr, "matchchart: cannot write the output: %s\n", std::strerror(error));
}

/// A closed standard input or standard error is opened on /dev/null, so that
/// no file the program opens later takes its number. Returns false when
/// standard output is closed: nothing could be shown.
bool standard_streams_usable() {
  const bool output_open = fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
      open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
  return output_open;
}

DesignRecord file_record(display::FrontEnd& front_end, const DialogueStart& start) {
  DesignRecord record(DesignRecord::kFileName, DesignRecord::local_time_now,
                      [&front_end](std::string_view line) { front_end.tell_user(line); });
  if (!start.load_file.empty()) record.load_from_file(start.load_file, start.load);
  return record;
}

/// Ends the process by the signal, as the signal itself would have. SIGQUIT
/// (Ctrl-\ on the keyboard) would leave a core dump of a program that has
/// already cleaned up; it is ended without one.
[[noreturn]] void end_by_signal(int signal) {
  safe_file::remove_temporaries_now();
#ifndef __EMSCRIPTEN__
  if (signal == SIGQUIT) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
#endif
  std::_Exit(128 + signal);
}

int run_headless(display::Screen& screen, display::Printer& printer, const DialogueStart& start) {
  display::Headless headless(screen, stdin, stdout);
  std::optional<AnsweringFrontEnd> answering;
  if (!start.answers.empty()) answering.emplace(headless, start.answers, std::chrono::milliseconds(0));
  display::FrontEnd& front_end = answering ? static_cast<display::FrontEnd&>(*answering) : headless;
  Program program(front_end, printer);
  program.record = file_record(front_end, start);
  const Outcome outcome = run_to_end(program);
  if (outcome.output_error != 0) tell_output_failure(outcome.output_error);
  return outcome.exit_status;
}

int run_on_terminal(display::Screen& screen, display::Printer& printer, const DialogueStart& start) {
  std::optional<TerminalFrontEnd> terminal;
  try {
    terminal.emplace(screen);
  } catch (const display::TerminalUnavailable& unavailable) {
    std::fprintf(stderr, "matchchart cannot use this terminal (is TERM set right?):\n%s\n%s\n",
                 unavailable.reason.c_str(), kHeadlessHint);
    return 1;
  }
  Outcome outcome;
  std::string record;
  std::vector<std::string> told;
  {
    // Answers typed for the user stay on the screen a moment, to be seen.
    std::optional<AnsweringFrontEnd> answering;
    if (!start.answers.empty()) answering.emplace(*terminal, start.answers, std::chrono::milliseconds(250));
    display::FrontEnd& front_end = answering ? static_cast<display::FrontEnd&>(*answering) : *terminal;
    Program program(front_end, printer);
    program.record = file_record(front_end, start);
    outcome = run_to_end(program);
    record = program.record.text();
    told = terminal->told();
  }
  terminal.reset();  // the terminal is given back

  if (!outcome.error_report.empty()) std::fprintf(stderr, "%s\n", outcome.error_report.c_str());
  for (const std::string& line : told) std::fprintf(stderr, "matchchart: %s\n", line.c_str());
  errno = 0;
  const bool shown = std::fwrite(record.data(), 1, record.size(), stdout) == record.size();
  if ((std::fflush(stdout) != 0 || !shown) && outcome.signal == 0) {
    tell_output_failure(errno != 0 ? errno : EIO);
    return 1;
  }
  if (outcome.signal != 0) end_by_signal(outcome.signal);
  return outcome.exit_status;
}

}  // namespace

int run_dialogue() { return run_dialogue(DialogueStart{}); }

int run_dialogue(const DialogueStart& start) {
  if (!standard_streams_usable()) {
    tell_output_failure(EBADF);
    return 1;
  }
  // Screen dumps of runs killed while writing them, said on standard error.
  safe_file::remove_stale_and_tell("", "matchchart");
#ifdef __EMSCRIPTEN__
  const bool on_terminal = TerminalFrontEnd::attached();
#else
  const bool on_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
#endif
  if (on_terminal) {
    auto size = TerminalFrontEnd::size();
    if (size && (size->first < TerminalFrontEnd::kMinColumns ||
                 size->second < TerminalFrontEnd::kMinRows)) {
      std::fprintf(stderr, "matchchart needs a terminal of at least 80 columns and 25 rows; this one has %d x %d\n",
                   size->first, size->second);
      return 1;
    }
  }
  display::Screen screen;
  display::Printer printer;
  try {
    return on_terminal ? run_on_terminal(screen, printer, start) : run_headless(screen, printer, start);
  } catch (const std::exception& e) {
    // Caught here, outside the front end, so that the terminal is given
    // back before the message.
    std::fprintf(stderr, "matchchart: %s\n", e.what());
    return 1;
  }
}

}  // namespace matchchart
