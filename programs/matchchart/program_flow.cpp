// Text positions are rows 1..24 and columns 1..80. The count, the section
// choice and the menus are asked again on out-of-range answers; yes/no
// questions take exactly "Y" or "y" as yes, except "WANT TO RUN ANOTHER ONE",
// which looks only at the first character.
#include "programs/matchchart/program_flow.hpp"

#include <cmath>

#include "programs/matchchart/apply_section.hpp"
#include "programs/matchchart/calculator.hpp"
#include "programs/matchchart/error_report.hpp"
#include "programs/matchchart/impedance_table.hpp"
#include "programs/matchchart/iteration_screen.hpp"

namespace matchchart {
namespace {

bool is_yes(const std::string& answer) { return answer == "Y" || answer == "y"; }

// Runs once, ahead of the loop over runs, so the configuration is not asked again when the user
// runs another one.
void start_up(Program& program) {
  display::Screen& screen = program.screen();
  screen.clear_screen();
  screen.cursor_down();
  screen.print_zone();
  screen.print_text("IMPEDANCE MATCHING PROGRAM WITH SMITH CHART DISPLAY");
  screen.new_line();
  screen.cursor_down();
  screen.print_zone();
  screen.print_text("          FOR THE IBM-PC OR COMPATIBLES");
  screen.new_line();
  screen.locate(17);
  screen.print_text("SELECT YOUR HARDWARE CONFIGURATION FROM THE FOLLOWING MENU:");
  screen.new_line();
  screen.new_line();
  screen.print_text("     1 --> TEXT ONLY (SUCH AS MONOCHROME TEXT CARD)");
  screen.new_line();
  screen.new_line();
  screen.print_text("     2 --> IBM COLOR/GRAPHICS EMULATION--CGA");
  screen.new_line();
  screen.print_text("           (YOU CAN PLOT GRAPHICS FROM BASIC)");
  screen.new_line();
  float mode = 0;
  do {
    mode = program.front_end.input_line("", true).number();
  } while (mode != 1 && mode != 2);
  // Filling program.chart is what makes graphics() true from here on. The chart is drawn at once
  // because draw_chart also returns the plot style, which every later plot passes to plot_points.
  if (mode == 2) {
    program.chart.emplace(program.front_end, program.dump_folder);
    program.plot_style = program.chart->draw_chart();
  }
  screen.clear_screen();
  screen.new_line();
}

// Clearing first gives the table a fixed place: the title on row 2, the heading on row 4 and ten
// points on rows 6 to 15, clear of the question that enter_points puts on row 18.
void write_load_table(Program& program) {
  display::Screen& screen = program.screen();
  screen.clear_screen();
  screen.new_line();
  screen.print_text("     THESE WERE YOUR LOAD IMPEDANCE INPUTS:");
  screen.new_line();
  screen.new_line();
  write_impedance_table(screen, program.points, program.N, TableImpedance::Accepted);
}

/// The count, the points and their table, repeated until the user is
/// satisfied (Z0 is not asked again).
void enter_points(Program& program) {
  display::Screen& screen = program.screen();
  while (true) {
    // A fraction within the range passes: 2.5 is stored as it is. Loops over the points therefore
    // take their bound from live_points, not from N itself.
    do {
      screen.new_line();
      program.N = ask_number(program, "HOW MANY FREQUENCIES (1-10)");
      screen.new_line();
    } while (program.N < 1 || program.N > 10);
    for (int i = 1; i <= live_points(program.N); ++i) {
      FrequencyPoint& p = program.points[static_cast<std::size_t>(i)];
      screen.print_text("INPUT FREQUENCY");
      screen.print_number(static_cast<float>(i));
      // The number printed before it completes the question, as in "INPUT FREQUENCY 2 IN MHZ?
      // 470.5". AnsweringFrontEnd compares prompts exactly, so this text, the empty prompt below
      // and the wording of the count and Z0 questions must stay equal to those in
      // load_entry_answers.
      p.frequency = ask_number(program, "IN MHZ");
      screen.print_text("INPUT RS, XS  OF LOAD AT ");
      screen.print_number(p.frequency);
      screen.print_text("MHZ");
      display::TypedLine load = program.front_end.input_line("", true);
      p.R = load.number(0);
      p.X = load.number(1);
      // The trial values start equal to the load, so plot_trial_impedances can plot the load
      // before a section has been tried.
      p.Rt = p.R;
      p.Xt = p.X;
    }
    write_load_table(program);
    screen.locate(18);
    // Any other answer starts again from the count. If the new count is smaller, the older points
    // stay in the table past its end, where loops bounded by live_points do not reach them.
    if (is_yes(ask_text(program, "ARE YOU SATISFIED (Y=YES)"))) return;
  }
}

void enter_load(Program& program) {
  program.Z0 = ask_number(program, "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)");
  enter_points(program);
  // The record starts only after the user is satisfied, so load values that were turned down do
  // not get into it.
  program.record.start(program.Z0, program.points, program.N);
  // The printout is a copy of the screen, so it has to be made while the load table is still
  // showing. For ten points it takes rows 1 to 17 and stops above the questions, which begin on
  // row 18.
  if (is_yes(ask_text(program, "PRINT LOAD VALUES ON PRINTER (Y=YES)")))
    print_screen_rows(program, program.N);
  // Testing graphics() first means that in text mode the question is not even asked and the empty
  // chart is not used.
  if (program.graphics() && is_yes(ask_text(program, "PLOT LOAD IMPEDANCE (Y=YES)")))
    plot_trial_impedances(program);
}

void write_section_menu(display::Screen& screen) {
  // The numbers are part of the texts, and run_once acts on the number typed, so a line that is
  // moved or added must keep its number in step with SectionKind.
  static constexpr const char* kSections[] = {
      " 1 SERIES C",
      " 2 SERIES L",
      " 3 SERIES TUNED (SERIES L-C)",
      " 4 SERIES TUNED (PARALLEL L-C)",
      " 5 SERIES TRANSMISSION LINE",
      " 6 SHUNT  C",
      " 7 SHUNT  L",
      " 8 SHUNT  TUNED (SERIES L-C)",
      " 9 SHUNT  TUNED (PARALLEL L-C)",
      "10 SHUNT  TRANSMISSION LINE",
      "11 TRANSFORMER",
      "12 SERIES R",
      "13 SHUNT  R",
  };
  screen.clear_screen();
  screen.print_text("   CHOOSE TYPE OF MATCHING SECTION");
  screen.cursor_down();
  screen.cursor_down();
  screen.new_line();
  for (const char* line : kSections) {
    screen.print_text(line);
    screen.new_line();
  }
  screen.cursor_down();
  screen.print_text("14 STOP ADDING SECTIONS");
  screen.new_line();
  screen.cursor_down();
  screen.print_text("15 CALCULATE MODE (L-C-LINE VALUES)");
  screen.cursor_down();
  screen.new_line();
}

/// The section menu's answer, 1..15, rounded to the nearest whole number
/// with halves to the even neighbour.
int section_choice(Program& program) {
  float answer = 0;
  // The range is tested before rounding: 0.6 is asked again although it would round to 1, and 15.2
  // although it would round to 15. What passes therefore rounds to 1..15.
  do {
    answer = ask_number(program, "WHAT IS YOUR CHOICE (1-15)");
  } while (answer < 1 || answer > 15);
  return round_choice(answer);
}

/// A run: load entry and sections until choice 14.
void run_once(Program& program) {
  enter_load(program);
  while (true) {
    write_section_menu(program.screen());
    int choice = section_choice(program);
    // 14 and 15 are taken out before the cast below, which leaves 1 to 13 as SectionKind values.
    // Calculate mode and a finished section both lead back to the menu; only 14 closes the record
    // and ends the run.
    if (choice == 14) {
      program.record.finish();
      return;
    }
    if (choice == 15) calculate_mode(program);
    else apply_section(program, static_cast<SectionKind>(choice));
  }
}

}  // namespace

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; at the menu 14.5 gives 14 and
// stops adding sections.
int round_choice(float answer) {
  // nearbyint rounds in the current mode, which is to nearest, ties to even.
  return static_cast<int>(std::nearbyint(answer));
}

void run_program(Program& program) {
  display::Screen& screen = program.screen();
  start_up(program);
  while (true) {
    run_once(program);
    screen.clear_screen();
    std::string again = ask_text(program, "WANT TO RUN ANOTHER ONE");
    // The test for an empty answer must come first, since the others look at its first character;
    // an empty answer ends the program.
    if (again.empty() || (again[0] != 'Y' && again[0] != 'y')) break;
    screen.clear_screen();
    // Only the points are reset. Z0 and N are asked anew by the next run, while the chart, the
    // plot style and the last iteration choice carry over into it.
    program.points = {};
  }
  screen.locate(12, 34);
  screen.print_text("GOOD-BY");
  for (int i = 0; i < 5; ++i) screen.cursor_down();
  screen.new_line();
}

// Turns each way a run can end into an Outcome. A normal end, a fault and the end of input go on
// to finish() below; an interrupt and failed output return at once, without it.
Outcome run_to_end(Program& program) {
  Outcome outcome;
  try {
    run_program(program);
  } catch (const display::Fault& fault) {
    write_error_report(program.screen(), fault);
    outcome.exit_status = 1;
    outcome.error_report = fault.report();
    if (!fault.detail().empty()) program.front_end.tell_user(fault.detail());
  } catch (const display::EndOfInput&) {
    // Running out of input counts as a normal end, so a script need not answer the last question.
    outcome.exit_status = 0;
  } catch (const display::Interrupted& interrupted) {
    outcome.signal = interrupted.signal;
    // This is the shell's convention for a process ended by a signal: SIGINT, signal 2, gives 130.
    outcome.exit_status = 128 + interrupted.signal;
    return outcome;
  } catch (const display::OutputFailed& failed) {
    outcome.exit_status = 1;
    outcome.output_error = failed.error;
    return outcome;
  }
  // finish() can itself fail to write, and that turns even a run that ended well into exit status
  // 1. The report of an earlier fault stays in the outcome beside the output error.
  try {
    program.front_end.finish();
  } catch (const display::OutputFailed& failed) {
    outcome.exit_status = 1;
    outcome.output_error = failed.error;
  }
  return outcome;
}

}  // namespace matchchart
