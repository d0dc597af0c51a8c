// Solving f(x) = target on an interval where f may be undefined in places
// (a line model that faults for some geometries). A scan over the interval
// finds the first pair of neighbouring defined points that bracket the
// target; Brent's method then narrows that bracket, falling back to
// bisection whenever an interpolated step would leave it, so no step can
// wander off to a wrong root. What the scan saw is kept for the message
// when no bracket exists.
#pragma once

#include <functional>
#include <optional>

namespace tracecalc {

/// A function that yields no value where its model cannot be evaluated.
using PartialFunction = std::function<std::optional<double>(double)>;

struct RootSearch {
  bool bracketed = false;  ///< the scan found the target between two points
  double x = 0;            ///< best point found (when bracketed)
  double value = 0;        ///< f(x)
  double other_value = 0;  ///< f at the far end of the final bracket
  // The scan, which ends at the first bracket: the defined part of the
  // interval and the extremes of f on it (over the whole interval when
  // nothing was bracketed).
  bool any_defined = false;
  double defined_lo = 0, defined_hi = 0;
  double value_min = 0, value_max = 0;
};

/// Scans `points` (at least 2) evenly spaced values of x from lo to hi, then
/// narrows the first bracket until |f(x) - target| <= value_tolerance or the
/// bracket is narrower than x_tolerance.
RootSearch find_root(const PartialFunction& f, double target, double lo, double hi, int points,
                     double value_tolerance, double x_tolerance);

}  // namespace tracecalc
