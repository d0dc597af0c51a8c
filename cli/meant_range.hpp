// The range a physical input is meant for in these programs (frequencies
// from 1 Hz to 1 THz, inductances from 1 fH to 1 kH ...), apart from the
// hard range an option's routine accepts. A bare number outside it is most
// likely typed in the wrong unit and is refused with the reading meant; a
// value typed with its unit outside it is computed, with a note.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/quantity.hpp"

namespace cli {

/// Magnitudes in the SI unit; 0 is always inside (the hard range decides).
struct MeantRange {
  double low = 0;
  double high = 0;
};

/// The range inputs of a dimension are meant for; none for plain numbers,
/// decibels and power levels.
std::optional<MeantRange> meant_range(Dimension dimension);

/// Whether a value in the quantity's unit lies in the range.
bool inside_meant(const MeantRange& range, const Quantity& quantity, double value);

/// "435 THz", "10 nH", "1.6 mm": an SI value with the prefix that keeps the
/// figure between 1 and 1000 (f to T), to 6 significant digits.
std::string si_text(double value_in_si, Dimension dimension);

/// "1 Hz to 1 THz".
std::string meant_range_text(const MeantRange& range, Dimension dimension);

/// The refusal of a bare number outside the range, with the reading the
/// user most likely meant: "--f 435e6 is 435 THz in MHz; for 435 MHz write
/// 435e6Hz or 435MHz".
std::string outside_meant_refusal(std::string_view flag, std::string_view typed, double value,
                                  const Quantity& quantity, const MeantRange& range);

/// For a program that reads a value itself: the refusal of a bare number
/// outside its dimension's meant range ("" when inside, or typed with a
/// prefix or unit). `what` leads the message ("--carriers: F1").
std::string bare_value_refusal(std::string_view what, std::string_view typed, const Value& value,
                               const Quantity& quantity);

/// The note of a value with its unit outside the range: "--f 2THz is
/// 2 THz, beyond the 1 Hz to 1 THz these programs are meant for".
std::string outside_meant_note(std::string_view flag, double value, const Quantity& quantity,
                               const MeantRange& range);

}  // namespace cli
