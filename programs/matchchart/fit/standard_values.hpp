// Parts that exist: the E12, E24, E48 and E96 series of preferred values,
// the neighbours of a fitted value in a series, and the network whose L, C
// and R are standard values with the best worst-case VSWR among the
// combinations of each value's neighbours below and above.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/lossy_network.hpp"

namespace matchchart {

enum class ESeries { E12 = 12, E24 = 24, E48 = 48, E96 = 96 };

std::optional<ESeries> e_series(std::string_view name);  ///< "E12" ... "E96"
const char* e_series_name(ESeries series);

/// The series' values in one decade, 1 <= m < 10 (1.0, 1.2, 1.5, ... for E12).
std::vector<double> decade_values(ESeries series);

/// The standard values next to `value` > 0: the largest at or below it and
/// the smallest at or above it (the same value twice when it is standard).
struct Neighbours {
  float below = 0;
  float above = 0;
  float nearest = 0;  ///< the nearer of the two by ratio
};
Neighbours standard_neighbours(ESeries series, double value);

/// Whether the quantity is a part bought by value (L, C, R), not a line
/// length or a transformer ratio.
bool is_standard_part(SectionParameter parameter);

/// The fitted network with each L, C and R set to one of its neighbours,
/// choosing the combination with the lowest worst VSWR (evaluated anew);
/// ties go to the earlier combination, below before above.
NetworkAnswer standard_network(const Network& fitted, const std::vector<LoadPoint>& points, double Z0,
                               ESeries series);

/// The best standard-value network near any of `optima` (the fit's local
/// optima, the best first): for each, every combination of each L, C and
/// R's two standard values below and two above, then steps through the
/// series to a better combination while there is one (every part moving up
/// to four places at once for two parts, two for three, one for four, one
/// part at a time beyond), ranked by the worst VSWR with parts of `quality`
/// (ideal parts when it is infinite); ties go to the earlier.
/// Values stay inside `bounds` (a part whose range holds no standard value
/// takes the nearest below and above it). `from` is set to the index of the
/// optimum the answer was found near.
NetworkAnswer best_standard_network(const std::vector<Network>& optima, const std::vector<LoadPoint>& points,
                                    double Z0, ESeries series, PartQuality quality, const FitBounds& bounds,
                                    std::size_t* from = nullptr);

}  // namespace matchchart
