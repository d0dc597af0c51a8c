// The grid lines of one axis of a cross-section: every key coordinate (a
// conductor edge, a dielectric interface, a wall) is a grid line, and the
// spacing shrinks towards the graded keys as the square root of the distance,
// where the field of a conductor edge is singular. The spacing follows one
// fixed function scaled by 1/density, so grids of several densities are one
// family, as extrapolation over mesh densities needs.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tracecalc::solver {

struct GridKey {
  double position;
  bool graded;        ///< the spacing shrinks towards this key
  bool far = false;   ///< a far boundary: no length for the keys near it
};

/// The most lines one axis may take: far beyond any grid the solver would
/// factorize, and small enough to count in an int.
inline constexpr std::size_t kMaxLinesPerAxis = 10'000'000;

/// An axis that would need more than kMaxLinesPerAxis lines.
struct GridTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The sorted grid lines from the first key to the last. Keys closer than a
/// billionth of the span are one key (graded if any of them is). A graded
/// key's local length is its distance to the nearest other key that is not a
/// far boundary, at most
/// max_scale (the finest feature across the other axis: a corner needs fine
/// lines both ways). density > 0; a larger one gives proportionally finer
/// spacing everywhere. Throws GridTooLarge rather than build an axis beyond
/// kMaxLinesPerAxis.
std::vector<double> graded_grid(std::vector<GridKey> keys, double density, double max_scale);

/// The smallest distance from a graded key to its nearest other key (the
/// finest feature along the axis); infinity without graded keys.
double finest_feature(std::vector<GridKey> keys);

}  // namespace tracecalc::solver
