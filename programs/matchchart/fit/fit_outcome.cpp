// The fit works on the 32-bit load points, the standard values are chosen
// around the fitted ones, and the losses are those of the network that
// would be built. The chart draws the ideal fit's path; the standard-value
// result goes on top of it.
#include "programs/matchchart/fit/fit_outcome.hpp"

#include <algorithm>
#include <cmath>

#include "programs/matchchart/fit/chart_layers.hpp"

#include "programs/matchchart/fit/section_text.hpp"

namespace matchchart {
namespace {

// Limits how many local optima compute_fit hands to best_standard_network as starting networks.
constexpr std::size_t kStandardStarts = 10;

}  // namespace

// The order of the steps matters. The ideal fit fills the search record, the standard network is
// chosen from that record, and built() changes its answer once the standard network is set. The
// losses, the idle sections and the tolerance all work on built(), so they must come after it.
FitOutcome compute_fit(const FitRequest& request) {
  FitOutcome outcome;
  outcome.ideal = fit_network(request.network, request.points, request.Z0, request.fit, outcome.search);
  if (request.series) {
    // Around every local optimum worth keeping: the best ten, and none
    // whose worst VSWR is more than twice the best's distance from 1.
    std::vector<Network> kept;
    // Relies on the search having left at least one optimum, with the best at the front.
    const double best = outcome.search.optima.front().worst_vswr;
    // With a best VSWR of 1.2 the limit is 2 * 0.2 + 0.05 = 0.45 above 1, so optima up to 1.45 are
    // kept. The 0.05 leaves some room when the best is a perfect 1, where doubling the distance
    // alone would admit only equals.
    for (const LocalFit& o : outcome.search.optima)
      if (kept.size() < kStandardStarts && o.worst_vswr - 1 <= 2 * (best - 1) + 0.05) kept.push_back(o.network);
    outcome.standard = best_standard_network(kept, request.points, request.Z0, *request.series,
                                             request.quality.value_or(PartQuality{}), request.fit.bounds);
  }
  if (request.quality)
    outcome.lossy = evaluate_with_losses(outcome.built().network, request.points, request.Z0, *request.quality);
  // The last trace entry is the impedance at the source side. A network without a trace yields an
  // empty list instead of a call to back() on an empty vector.
  auto input_of = [](const NetworkAnswer& a) { return a.trace.empty() ? std::vector<Impedance>{} : a.trace.back(); };
  outcome.figures = match_figures(request.points, input_of(outcome.ideal), request.Z0);
  if (outcome.standard) outcome.standard_figures = match_figures(request.points, input_of(*outcome.standard), request.Z0);
  // The lossy figures are in double precision and are narrowed to the 32-bit Impedance, so that
  // match_figures can work on them as on the other two networks.
  if (outcome.lossy) {
    std::vector<Impedance> input;
    for (const LossyPoint& p : outcome.lossy->points)
      input.push_back({static_cast<float>(p.R), static_cast<float>(p.X)});
    outcome.lossy_figures = match_figures(request.points, input, request.Z0);
  }
  outcome.load_worst_vswr = 0;
  for (const LoadPoint& p : request.points)
    outcome.load_worst_vswr = std::max(outcome.load_worst_vswr, vswr_of(p.Z.R, p.Z.X, request.Z0));
  // The verdict is on the ideal fit, since bounds and topology are questions about the search; the
  // idle sections below are looked for in the network to build, whose values may differ.
  outcome.verdict = judge_fit(outcome.ideal, request.points, request.fit.bounds, outcome.load_worst_vswr);
  std::vector<std::string> idle = idle_section_notes(outcome.built().network, request.points, request.Z0);
  // Idle notes go in front of the failure note when there is one. Stepping back from end() is
  // valid there because judge_fit adds a note whenever it sets `failed`.
  outcome.verdict.notes.insert(outcome.verdict.failed ? outcome.verdict.notes.end() - 1 : outcome.verdict.notes.end(),
                               idle.begin(), idle.end());
  // The lossy figure takes precedence, so the target is tested against the parts' losses whenever
  // a quality was given.
  outcome.built_worst_vswr = outcome.lossy ? outcome.lossy->worst_vswr : outcome.built().worst_vswr;
  if (request.tolerance)
    outcome.tolerance = tolerance_figures(outcome.built().network, request.points, request.Z0, *request.tolerance,
                                          request.quality.value_or(PartQuality{}), request.fit.target_vswr);
  // No VSWR is below 1, so a smaller target means that none was set, and target_met stays empty
  // rather than false.
  if (request.fit.target_vswr >= 1) {
    outcome.target_met = outcome.built_worst_vswr <= request.fit.target_vswr;
    if (!*outcome.target_met)
      outcome.verdict.notes.push_back("the target VSWR " + general(request.fit.target_vswr) +
                                      " is not met: the network to build reaches VSWR " +
                                      general(outcome.built_worst_vswr));
  }
  return outcome;
}

// Needs at least one point. For 400, 420 and 500 MHz the middle is 450 and the answer is index 1,
// at 420.
std::size_t centre_point(const std::vector<LoadPoint>& points) {
  float lowest = points.front().F, highest = points.front().F;
  for (const LoadPoint& p : points) {
    lowest = std::min(lowest, p.F);
    highest = std::max(highest, p.F);
  }
  const double middle = (static_cast<double>(lowest) + highest) / 2;
  std::size_t nearest = 0;
  // The strict comparison keeps the earlier point on a tie: 400 and 500 MHz alone give index 0.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (std::abs(points[i].F - middle) < std::abs(points[nearest].F - middle)) nearest = i;
  return nearest;
}

// The outcome must come from the same request: the traces are indexed by the request's points, and
// a standard network is taken to mean that request.series is set.
ChartContent fit_chart(const FitRequest& request, const FitOutcome& outcome) {
  const std::vector<LoadPoint>& points = request.points;
  ChartContent chart;
  chart.grid = request.grid;
  chart.title = "matchchart fit:";
  for (std::size_t s = 0; s < outcome.ideal.network.size(); ++s)
    chart.title += std::string(s == 0 ? " " : ", ") + section_name(outcome.ideal.network[s].kind);
  chart.Z0 = request.Z0;
  const NetworkAnswer& drawn = outcome.ideal;
  // Trace 0 is the load itself and trace k is the impedance after section k - 1, hence the shifted
  // index in the label.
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
    // fitted result keeps its weight, its frequencies and its VSWR circle,
    // and the network to build has its own.
    chart.result = chart.traces.size() - 1;
    // Read before the push, when size() is still the index the new trace is about to get.
    chart.standard = chart.traces.size();
    chart.traces.push_back(std::move(trace));
    // An infinite VSWR has no circle to draw, so the circle and its label are both left unset.
    if (std::isfinite(standard->worst_vswr)) {
      chart.standard_vswr = standard->worst_vswr;
      chart.standard_label = "VSWR " + general(standard->worst_vswr) + ", the worst of the " +
                             e_series_name(*request.series) + " parts (the network to build)";
    }
  }
  if (!drawn.trace.empty()) {
    const std::size_t centre = centre_point(points);
    const LoadPoint& p = points[centre];
    // Only one frequency is followed, starting from the load's impedance at that point.
    for (const ElementPath& path : element_paths(drawn.network, {p.Z.R, p.Z.X}, p.F)) {
      // The number is one more than the section's index, the same as the index of the trace that
      // holds the impedance after that section.
      ChartPath drawn_path{path.section + 1, {}};
      // Values that are infinite or NaN are dropped from the path, since they have no place on the
      // chart.
      for (const Complex& Z : path.Z)
        if (std::isfinite(Z.real()) && std::isfinite(Z.imag())) drawn_path.Z.push_back(Z);
      chart.paths.push_back(std::move(drawn_path));
    }
    chart.paths_label = "the path of each section at " + general(p.F) + " MHz";
  }
  if (std::isfinite(drawn.worst_vswr)) {
    chart.worst_vswr = drawn.worst_vswr;
    std::size_t worst = 0;
    // Finds the point behind the worst VSWR so that the label can give its frequency; the first of
    // equal points wins.
    for (std::size_t i = 0; i < drawn.vswr.size(); ++i)
      if (drawn.vswr[i] > drawn.vswr[worst]) worst = i;
    chart.worst_label = "VSWR " + general(drawn.worst_vswr) + ", the worst (" + general(points[worst].F) + " MHz)";
  }
  return chart;
}

}  // namespace matchchart
