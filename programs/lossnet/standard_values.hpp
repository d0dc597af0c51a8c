// The preferred-number series of resistor values (E6, E12, E24, E48, E96):
// each decade's values, and the value of a series nearest to any resistance,
// nearest meaning the smallest ratio either way, as tolerances are ratios.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace lossnet {

/// One series: its name and one decade of its values (two significant
/// digits for E6 to E24, three for E48 and E96), from 10 or 100 upward.
struct ValueSeries {
  std::string_view name;
  std::span<const int> decade;
  int decade_start;  ///< 10 or 100: the first value of the decade
};

/// The series of that name ("E24"); nothing for any other name.
std::optional<ValueSeries> value_series_named(std::string_view name);

/// The series' value nearest to `ohms` (above 0 and finite) by ratio; of
/// two equally near, the larger.
double nearest_standard_value(const ValueSeries& series, double ohms);

}  // namespace lossnet
