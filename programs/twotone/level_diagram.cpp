// Three panels over the same named ticks: "input", then each stage by name.
#include "programs/twotone/level_diagram.hpp"

#include <cmath>

namespace twotone {

cli::PlotFigure level_diagram(const std::vector<Stage>& stages) {
  const std::vector<StageFigures> figures = cascade(stages);
  const double none = std::nan("");
  std::vector<std::string> names{"input"};
  std::vector<double> x{0}, gain{0}, nf{0}, iip3{none}, own_iip3{none};
  double gain_before = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    names.push_back(stages[i].name);
    x.push_back(static_cast<double>(i + 1));
    gain.push_back(figures[i].gain_dB);
    nf.push_back(figures[i].nf_dB);
    iip3.push_back(figures[i].iip3_dBm.value_or(none));
    // The stage's own intercept seen at the chain's input: less the gain before it.
    own_iip3.push_back(stages[i].iip3_dBm ? *stages[i].iip3_dBm - gain_before : none);
    gain_before += stages[i].gain_dB;
  }
  cli::PlotFigure figure;
  figure.title = "twotone cascade: level diagram";
  auto panel = [&](const std::string& y_label) {
    cli::PlotPanel p;
    p.x_label = "after the stage";
    p.y_label = y_label;
    p.x_names = names;
    return p;
  };
  cli::PlotPanel g = panel("G_total (dB)");
  g.series.push_back({"", x, gain, true});
  cli::PlotPanel n = panel("NF_total (dB)");
  n.series.push_back({"", x, nf, true});
  cli::PlotPanel i = panel("IIP3 (dBm, at the input)");
  i.series.push_back({"the chain's", x, iip3, true});
  i.series.push_back({"the stage's own", x, own_iip3, true});
  figure.panels = {g, n, i};
  return figure;
}

}  // namespace twotone
