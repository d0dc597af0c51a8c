// What a fit request comes to: the fitted network, its standard-value
// version when a series was asked for, the built network's figures with
// lossy parts when their quality was given, and the report chart of it all.
#pragma once

#include <optional>

#include "programs/matchchart/fit/fit_request.hpp"
#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart {

struct FitOutcome {
  NetworkAnswer ideal;
  std::optional<NetworkAnswer> standard;  ///< with a series
  std::optional<LossyAnswer> lossy;       ///< of the built network, with a quality
  /// The network that would be built: the standard one when there is one.
  const NetworkAnswer& built() const { return standard ? *standard : ideal; }
};

/// Fits and evaluates. Throws std::invalid_argument for bounds that are not
/// a range (see fit_network).
FitOutcome compute_fit(const FitRequest& request);

/// The chart's content: the load, the impedance after each fitted section,
/// the standard-value result on top, and the worst point's VSWR circle.
ChartContent fit_chart(const FitRequest& request, const FitOutcome& outcome);

}  // namespace matchchart
