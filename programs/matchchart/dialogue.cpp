// The matchchart dialogue on the front end it can use: full screen in a
// terminal, headless frames when the input is not a terminal (scripted
// runs). The terminal is given back before any message is written, and a
// signal that ended the run is raised again once it has been.
#include "programs/matchchart/dialogue.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "programs/matchchart/display/headless.hpp"
#include "programs/matchchart/display/terminal.hpp"
#include "programs/matchchart/front_end_keyboard.hpp"
#include "programs/matchchart/program_chart.hpp"
#include "programs/matchchart/program_flow.hpp"

namespace matchchart {

int run_dialogue() {
  bool on_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (on_terminal) {
    auto size = display::Terminal::size();
    if (size && (size->first < display::Terminal::kMinColumns ||
                 size->second < display::Terminal::kMinRows)) {
      std::fprintf(stderr, "matchchart needs a terminal of at least 80 columns and 25 rows; this one has %d x %d\n",
                   size->first, size->second);
      return 1;
    }
  }

  display::Screen screen;
  display::Printer printer;
  Outcome outcome;
  try {
    std::unique_ptr<display::FrontEnd> front_end;
    if (on_terminal) front_end = std::make_unique<display::Terminal>(screen);
    else front_end = std::make_unique<display::Headless>(screen, stdin, stdout);
    Program program{screen, *front_end, printer};
    // One chart for the whole program: its images are kept across runs.
    FrontEndKeyboard keyboard{*front_end};
    ProgramChart chart{program, keyboard};
    program.chart = &chart;
    outcome = run_to_end(program);
  } catch (const display::TerminalUnavailable&) {
    std::fprintf(stderr, "matchchart cannot use this terminal (is TERM set right?)\n");
    return 1;
  } catch (const std::exception& e) {
    // Caught here so that the terminal is given back before the message.
    std::fprintf(stderr, "matchchart: %s\n", e.what());
    return 1;
  }  // the terminal is given back when the front end goes

  if (on_terminal && !outcome.error_report.empty())
    std::fprintf(stderr, "%s\n", outcome.error_report.c_str());
  if (outcome.signal != 0) {
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.exit_status;
}

}  // namespace matchchart
