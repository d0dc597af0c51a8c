// The global fit of a network's free values: each value a coordinate of the
// unit box (log scale for C, L, R and n, linear for a line's length), the
// terms the |reflection| at every point worked in double precision from the
// values rounded to 32 bits, and the answer re-evaluated in the program's
// own section arithmetic, the figures that are reported.
#pragma once

#include <vector>

#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/global_search.hpp"

namespace matchchart {

/// The network with its free values set at the unit-box point u.
Network network_at_coordinates(const Network& sections, const std::vector<LoadPoint>& points,
                               const FitBounds& bounds, const std::vector<double>& u);

/// Fits the free values of `sections`. Throws std::invalid_argument as
/// fit_network does.
NetworkAnswer search_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                             const FitOptions& options, const SearchSettings& settings = {});

}  // namespace matchchart
