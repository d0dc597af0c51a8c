// The plot offsets are stored in the working table point by point, as the
// chart computed them, so the table always holds the latest plot.
#include "programs/matchchart/program_chart.hpp"

#include <vector>

namespace matchchart {

void ProgramChart::draw_chart() { program_.plot_style = chart_.draw_chart(); }

void ProgramChart::plot_points() {
  const int count = live_points(program_.N);
  std::vector<TrialImpedance> trials;
  for (int i = 1; i <= count; ++i) {
    const FrequencyPoint& p = program_.points[static_cast<std::size_t>(i)];
    trials.push_back({p.Rt, p.Xt});
  }
  const std::vector<PlotOffset> offsets =
      chart_.plot_points(program_.Z0, trials, program_.plot_style, program_.last_iteration_choice);
  for (int i = 1; i <= count; ++i) {
    FrequencyPoint& p = program_.points[static_cast<std::size_t>(i)];
    p.dx = offsets[static_cast<std::size_t>(i - 1)].dx;
    p.dy = offsets[static_cast<std::size_t>(i - 1)].dy;
  }
}

void ProgramChart::vswr_circle() { chart_.vswr_circle(); }

}  // namespace matchchart
