// The fit works on the 32-bit load points, the standard values are chosen
// around the fitted ones, and the losses are those of the network that
// would be built. The chart draws the ideal fit's path; the standard-value
// result goes on top of it.
#include "programs/matchchart/fit/fit_outcome.hpp"

#include <cmath>

#include "programs/matchchart/fit/section_text.hpp"

namespace matchchart {

FitOutcome compute_fit(const FitRequest& request) {
  FitOutcome outcome;
  outcome.ideal = fit_network(request.network, request.points, request.Z0, request.fit);
  if (request.series) outcome.standard = standard_network(outcome.ideal.network, request.points, request.Z0, *request.series);
  if (request.quality)
    outcome.lossy = evaluate_with_losses(outcome.built().network, request.points, request.Z0, *request.quality);
  return outcome;
}

ChartContent fit_chart(const FitRequest& request, const FitOutcome& outcome) {
  const std::vector<LoadPoint>& points = request.points;
  ChartContent chart;
  chart.title = "matchchart fit:";
  for (std::size_t s = 0; s < outcome.ideal.network.size(); ++s)
    chart.title += std::string(s == 0 ? " " : ", ") + section_name(outcome.ideal.network[s].kind);
  chart.Z0 = request.Z0;
  const NetworkAnswer& drawn = outcome.ideal;
  for (std::size_t k = 0; k < drawn.trace.size(); ++k) {
    ChartTrace trace;
    trace.label = k == 0 ? (request.load_name.empty() ? std::string("load") : "load (" + request.load_name + ")")
                         : "after " + section_label(drawn.network[k - 1]);
    for (std::size_t i = 0; i < points.size(); ++i) {
      trace.F.push_back(points[i].F);
      trace.Z.emplace_back(drawn.trace[k][i].R, drawn.trace[k][i].X);
    }
    chart.traces.push_back(std::move(trace));
  }
  const std::optional<NetworkAnswer>& standard = outcome.standard;
  if (standard && !standard->trace.empty()) {
    ChartTrace trace;
    trace.label = std::string(e_series_name(*request.series)) + " parts:";
    for (const NetworkSection& s : standard->network) trace.label += " " + section_label(s);
    for (std::size_t i = 0; i < points.size(); ++i) {
      trace.F.push_back(points[i].F);
      trace.Z.emplace_back(standard->trace.back()[i].R, standard->trace.back()[i].X);
    }
    // On top, so that it shows where it lies on the fitted result; the
    // fitted result keeps its weight, its frequencies and the VSWR circle.
    chart.result = chart.traces.size() - 1;
    chart.traces.push_back(std::move(trace));
  }
  if (std::isfinite(drawn.worst_vswr)) {
    chart.worst_vswr = drawn.worst_vswr;
    std::size_t worst = 0;
    for (std::size_t i = 0; i < drawn.vswr.size(); ++i)
      if (drawn.vswr[i] > drawn.vswr[worst]) worst = i;
    chart.worst_label = "VSWR " + general(drawn.worst_vswr) + ", the worst (" + general(points[worst].F) + " MHz)";
  }
  return chart;
}

}  // namespace matchchart
