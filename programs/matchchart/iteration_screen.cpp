// The table stands from row 6, the menu from row 18; the menu is rewritten
// after a printer copy, the table after a plot. Choices are compared exactly
// with whole numbers, so 1.5 or 0 are simply read again.
#include "programs/matchchart/iteration_screen.hpp"

#include "programs/matchchart/arithmetic.hpp"
#include "programs/matchchart/impedance_table.hpp"

namespace matchchart {
namespace {

// The heading takes row 6 and row 7 stays empty, so point i stands on row i + 7. Ten points fill
// rows 8 to 17, right above the menu.
void write_table(Program& program) {
  program.screen().locate(6);
  write_impedance_table(program.screen(), program.points, program.N, TableImpedance::Trial);
}

// With graphics the menu fills rows 18 to 23 and its last line is not ended, so the answer is
// typed on that same row; without graphics the answer goes on row 21.
void write_menu(Program& program) {
  display::Screen& screen = program.screen();
  screen.locate(18);
  screen.print_text("1 --> GOOD VALUE:  KEEP & PROCEED");
  screen.new_line();
  screen.print_text("2 --> PRINT LATEST ITERATION & VALUES ON PRINTER");
  screen.new_line();
  screen.print_text("3 --> BAD VALUE:  DISCARD & TRY A NEW CIRCUIT");
  screen.new_line();
  if (program.graphics()) {
    screen.print_text("4 --> PLOT ON CLEAN CHART");
    screen.new_line();
    screen.print_text("5 --> PLOT ON LAST CHART");
    screen.new_line();
    screen.print_text("6 --> PLOT CONSTANT VSWR CIRCLES                  ");
  }
}

void keep_trial(Program& program, std::string_view section) {
  for (int i = 1; i <= live_points(program.N); ++i) {
    FrequencyPoint& p = program.points[static_cast<std::size_t>(i)];
    p.R = p.Rt;
    p.X = p.Xt;
  }
  // On record before the pause, so that nothing kept is lost to a Ctrl-C.
  program.record.keep(section, program.points, program.N);
  display::Screen& screen = program.screen();
  screen.locate(18);
  // Six rows cover the longer menu, 18 to 23, and so the shorter one too.
  for (int i = 0; i < 6; ++i) {
    screen.print_text(std::string(79, ' '));
    screen.new_line();
  }
  screen.locate(18);
  screen.print_text("YOU MUST NOW MATCH THE IMPEDANCES LISTED ABOVE.");
  program.front_end.pause(2);
}

}  // namespace

void iteration_screen(Program& program, std::string_view section) {
  write_table(program);
  write_menu(program);
  while (true) {
    float choice = program.front_end.input_line("", true).number();
    // Stored before the choice is acted on, because plot_trial_impedances hands it to the chart.
    program.last_iteration_choice = choice;
    if (choice == 1) {
      keep_trial(program, section);
      return;
    }
    if (choice == 2) {
      print_screen_rows(program, program.N);
      write_menu(program);
    } else if (choice == 3) {
      // Nothing on this screen has changed R and X before a keep, so a discard has no values to
      // restore.
      program.record.discard(section);
      return;
    } else if (program.graphics() && (choice == 4 || choice == 5 || choice == 6)) {
      if (choice == 6) program.chart->vswr_circle();
      else plot_trial_impedances(program);
      write_table(program);
      write_menu(program);
    }
  }
}

std::string screen_rows_copy(const display::Screen& screen, float N) {
  std::string bytes = "\x1b@\r\n";
  // N keeps its fraction here: for 2.5 the limit is 9.5, so rows 1 to 9 are copied. On the
  // iteration screen a whole N ends the copy at the last point's row.
  for (int row = 1; Extended(row) <= Extended(N) + 7; ++row) {
    for (int column = 1; column <= 79; ++column) {
      int code = screen.screen_char(row, column);
      bytes += static_cast<char>(code == 0 ? ' ' : code);
    }
    bytes += "\r\n";
    // Ends the copy at the bottom of the screen, however large N is.
    if (row >= display::Screen::kRows) break;
  }
  bytes += "\r\n\r\n";
  return bytes;
}

void print_screen_rows(Program& program, float N) {
  program.printer.printer_write(screen_rows_copy(program.screen(), N));
}

}  // namespace matchchart
