// Frequencies as whole numbers of millihertz, read from their decimal text
// and written back to it without any rounding: sums of carriers are then
// exact 64-bit integers, and a product at 1842.5125 MHz is 1842.5125 MHz.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace carmix {

/// Decimals of a megahertz that one millihertz takes.
inline constexpr int kMegahertzDecimals = 9;
/// The largest frequency read: 10^9 MHz (a petahertz), so that sums of
/// thousands of such terms still fit 64 bits.
inline constexpr std::int64_t kLargestMillihertz = 1'000'000'000'000'000'000;

struct ExactFrequency {
  std::int64_t millihertz = 0;
  /// Decimals of a megahertz the text carries (2 for "449.50"), 0 to 9.
  int decimals = 0;
};

struct ExactReading {
  std::optional<ExactFrequency> frequency;
  std::string error;  ///< why there is none, without the option's name
};

/// Reads a decimal number ("1842.5125", "-3", "2.4e3", ".5") that stands
/// for `number` × 10^`shift` MHz (a unit's power of ten: 3 for GHz, -6 for
/// Hz). More digits than a millihertz holds, or a magnitude beyond
/// kLargestMillihertz, are refused. Only the number's own text is read:
/// anything after it is an error.
ExactReading read_exact_megahertz(std::string_view number, int shift);

/// The length of the decimal number at the start of `text`: an optional
/// sign, digits with at most one point, and an exponent (e or E, an
/// optional sign, digits) only where digits follow it.
std::size_t decimal_number_length(std::string_view text);

/// `millihertz` in MHz with exactly `decimals` decimals (0 to 9), which
/// must hold it whole: 1842512500000 with 4 gives "1842.5125".
std::string megahertz_text(std::int64_t millihertz, int decimals);

/// The fewest decimals (0 to 9) of a megahertz that hold `millihertz`.
int decimals_needed(std::int64_t millihertz);

}  // namespace carmix
