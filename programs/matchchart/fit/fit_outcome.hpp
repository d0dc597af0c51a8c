// What a fit request comes to: the fitted network, its standard-value
// version when a series was asked for, the built network's figures with
// lossy parts when their quality was given, and the report chart of it all.
#pragma once

#include <optional>

#include "programs/matchchart/fit/fit_notes.hpp"
#include "programs/matchchart/fit/fit_request.hpp"
#include "programs/matchchart/fit/match_figures.hpp"
#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart {

struct FitOutcome {
  NetworkAnswer ideal;
  SearchRecord search;                    ///< how the ideal fit was found
  std::optional<NetworkAnswer> standard;  ///< with a series
  std::optional<LossyAnswer> lossy;       ///< of the built network, with a quality
  MatchFigures figures;                   ///< the load and the ideal fit's input
  std::optional<MatchFigures> standard_figures;
  std::optional<MatchFigures> lossy_figures;
  double load_worst_vswr = 0;             ///< the load's own, unmatched
  FitVerdict verdict;                     ///< notes on the fit; failed when no better than the load
  /// With a target: whether the network to build (with its losses when the
  /// parts' Q is given) meets it at every point.
  std::optional<bool> target_met;
  double built_worst_vswr = 0;            ///< that network's worst VSWR
  std::optional<ToleranceFigures> tolerance;  ///< with --tolerance
  /// The network that would be built: the standard one when there is one.
  const NetworkAnswer& built() const { return standard ? *standard : ideal; }
};

/// The index of the point nearest the middle of the points' range.
std::size_t centre_point(const std::vector<LoadPoint>& points);

/// Fits and evaluates. Throws std::invalid_argument for bounds that are not
/// a range (see fit_network).
FitOutcome compute_fit(const FitRequest& request);

/// The chart's content: the load, the impedance after each fitted section,
/// each section's path at the point nearest the centre frequency, the
/// standard-value result on top with its own VSWR circle, and the ideal
/// fit's worst-point VSWR circle.
ChartContent fit_chart(const FitRequest& request, const FitOutcome& outcome);

}  // namespace matchchart
