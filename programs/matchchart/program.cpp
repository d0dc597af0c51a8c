// The plot offsets are stored in the working table point by point, as the
// chart computed them, so the table always holds the latest plot.
#include "programs/matchchart/program.hpp"

#include <vector>

namespace matchchart {

void plot_trial_impedances(Program& program) {
  const int count = live_points(program.N);
  std::vector<TrialImpedance> trials;
  for (int i = 1; i <= count; ++i) {
    const FrequencyPoint& p = program.points[static_cast<std::size_t>(i)];
    trials.push_back({p.Rt, p.Xt});
  }
  const std::vector<PlotOffset> offsets = program.chart->plot_points(
      program.Z0, trials, program.plot_style, program.last_iteration_choice);
  for (int i = 1; i <= count; ++i) {
    FrequencyPoint& p = program.points[static_cast<std::size_t>(i)];
    p.dx = offsets[static_cast<std::size_t>(i - 1)].dx;
    p.dy = offsets[static_cast<std::size_t>(i - 1)].dy;
  }
}

}  // namespace matchchart
