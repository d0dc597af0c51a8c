// The program's state for one program start and the devices it works on. The
// display mode is the chart's presence: display mode 2 has a Smith chart,
// drawn at start-up and kept for the whole program start, so its clean and
// last chart images carry over from run to run; display mode 1 has none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "programs/matchchart/design_record.hpp"
#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/display/printer.hpp"
#include "programs/matchchart/display/screen.hpp"
#include "programs/matchchart/smith_chart.hpp"
#include "programs/matchchart/working_table.hpp"

namespace matchchart {

struct Program {
  Program(display::FrontEnd& front_end, display::Printer& printer)
      : front_end(front_end), printer(printer) {}

  display::FrontEnd& front_end;
  display::Printer& printer;
  DesignRecord record;                        ///< in memory only unless given a file
  std::filesystem::path dump_folder = ".";    ///< where the chart's screen dumps go
  std::optional<SmithChart> chart;            ///< display mode 2 only

  float Z0 = 0;
  float N = 0;
  WorkingTable points{};
  char plot_style = 'D';
  float last_iteration_choice = 0;

  display::Screen& screen() { return front_end.screen(); }
  bool graphics() const { return chart.has_value(); }
};

/// Plots the trial impedances of points 1..N on the chart (display mode 2)
/// with Z0, the plot style and the last iteration choice, and keeps where
/// each point was plotted in the table.
void plot_trial_impedances(Program& program);

/// Asks with the question mark and reads one number.
inline float ask_number(Program& program, const char* prompt) {
  return program.front_end.input_line(prompt, true).number();
}

/// Asks with the question mark and reads one text item.
inline std::string ask_text(Program& program, const char* prompt) {
  return program.front_end.input_line(prompt, true).text_item();
}

}  // namespace matchchart
