// The program's chart operations of display mode 2, on one Smith chart that
// lives as long as the program, so its clean and last chart images carry over
// from run to run. Plots take the trial impedances of the live points and
// write back where each was plotted.
#pragma once

#include "programs/matchchart/program.hpp"
#include "programs/matchchart/smith_chart.hpp"

namespace matchchart {

class ProgramChart : public ChartOperations {
 public:
  ProgramChart(Program& program, ChartKeyboard& keyboard)
      : program_(program), chart_(program.screen, keyboard) {}

  /// Draws the chart and sets the program's plot style.
  void draw_chart() override;
  /// Plots points 1..N with Z0, the plot style and the last iteration choice.
  void plot_points() override;
  void vswr_circle() override;

  const SmithChart& chart() const { return chart_; }

 private:
  Program& program_;
  SmithChart chart_;
};

}  // namespace matchchart
