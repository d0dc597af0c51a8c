// The network to build with parts that are not exactly their value: every
// corner of the tolerance box (each L, C and R at its low or high end) and a
// seeded Monte Carlo of draws spread evenly over it, giving the worst
// corner, the 95th percentile of the worst VSWR and the yield against a
// target.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/lossy_network.hpp"

namespace matchchart {

/// Fractions of the value: 0.05 is 5 %.
struct PartTolerance {
  double L = 0, C = 0, R = 0;
};

/// "5%" (every part) or "L=2%,C=5%" (R as well); throws std::invalid_argument.
PartTolerance part_tolerance(const std::string& text);

struct ToleranceFigures {
  int corners = 0;
  double worst_corner_vswr = 0;
  Network worst_corner;  ///< the corner's values
  int draws = 0;
  std::uint64_t seed = 0;
  double percentile_95_vswr = 0;  ///< of the draws' worst VSWR, by nearest rank
  std::optional<double> yield;    ///< the share of draws at or below the target
};

/// Each figure is the worst VSWR over the points, with parts of `quality`
/// (ideal when it is infinite). `target` 0 gives no yield.
ToleranceFigures tolerance_figures(const Network& network, const std::vector<LoadPoint>& points, double Z0,
                                   PartTolerance tolerance, PartQuality quality, double target, int draws = 10000,
                                   std::uint64_t seed = 1);

}  // namespace matchchart
