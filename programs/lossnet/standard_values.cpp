// The series as IEC 60063 lists them. E6 to E24 are not the rounded powers
// of 10^(1/n) (27, 33 and 47 differ), so each is a table; E48 and E96 are
// the three-digit roundings of 10^(i/n) and kept as tables too, to read
// the same way.
#include "programs/lossnet/standard_values.hpp"

#include <cmath>

namespace lossnet {

namespace {

constexpr int kE6[] = {10, 15, 22, 33, 47, 68};
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr int kE48[] = {100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                        178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                        316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                        562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr int kE96[] = {100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
                        133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
                        178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
                        237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
                        316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
                        422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
                        562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
                        750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

}  // namespace

std::optional<ValueSeries> value_series_named(std::string_view name) {
  if (name == "E6") return ValueSeries{"E6", kE6, 10};
  if (name == "E12") return ValueSeries{"E12", kE12, 10};
  if (name == "E24") return ValueSeries{"E24", kE24, 10};
  if (name == "E48") return ValueSeries{"E48", kE48, 100};
  if (name == "E96") return ValueSeries{"E96", kE96, 100};
  return std::nullopt;
}

double nearest_standard_value(const ValueSeries& series, double ohms) {
  // The decade of `ohms`, then every value of it and of its neighbours, so
  // that a rounding of log10 at a decade's edge cannot miss the nearest.
  int exponent = static_cast<int>(std::floor(std::log10(ohms / series.decade_start)));
  double best = 0.0;
  double best_distance = INFINITY;
  for (int e = exponent - 1; e <= exponent + 1; ++e) {
    for (int digits : series.decade) {
      // A negative power is a division, so that 4.7 is the double nearest 4.7.
      double value = e >= 0 ? digits * std::pow(10.0, e) : digits / std::pow(10.0, -e);
      double distance = std::fabs(std::log(value / ohms));
      if (distance < best_distance || (distance == best_distance && value > best)) {
        best = value;
        best_distance = distance;
      }
    }
  }
  return best;
}

}  // namespace lossnet
