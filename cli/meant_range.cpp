// The meant ranges per dimension and the texts that say a value is outside
// one. Readings are offered in the SI unit itself, the most common slip
// (435e6 typed for a frequency in MHz, 10e-9 for an inductance in nH).
#include "cli/meant_range.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

namespace cli {

namespace {

struct PrefixText {
  int exponent;
  const char* spelling;
};

constexpr PrefixText kPrefixes[] = {{-15, "f"}, {-12, "p"}, {-9, "n"}, {-6, "u"}, {-3, "m"},
                                    {0, ""},    {3, "k"},   {6, "M"},  {9, "G"},  {12, "T"}};

std::string figure(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

/// The figure and the prefixed unit, apart: {"435", "THz"}.
std::pair<std::string, std::string> si_parts(double value_in_si, Dimension dimension) {
  const std::string symbol = dimension_symbol(dimension);
  const double magnitude = std::fabs(value_in_si);
  const PrefixText* chosen = &kPrefixes[5];
  if (magnitude != 0 && std::isfinite(magnitude)) {
    // Lengths are said in mm rather than km, as the programs say them.
    for (const PrefixText& prefix : kPrefixes) {
      if (dimension == Dimension::Length && prefix.exponent > 0) break;
      // A figure that rounds to 1000 at 6 digits takes the next prefix.
      if (magnitude >= std::pow(10.0, prefix.exponent) * (1 - 5e-7)) chosen = &prefix;
    }
    if (magnitude < 1e-15) chosen = &kPrefixes[0];
  }
  return {figure(value_in_si / std::pow(10.0, chosen->exponent)), chosen->spelling + symbol};
}

}  // namespace

std::optional<MeantRange> meant_range(Dimension dimension) {
  switch (dimension) {
    case Dimension::Frequency: return MeantRange{1, 1e12};
    case Dimension::Inductance: return MeantRange{1e-15, 1e3};
    case Dimension::Capacitance: return MeantRange{1e-18, 1};
    case Dimension::Length: return MeantRange{1e-9, 10};
    case Dimension::Resistance: return MeantRange{1e-6, 1e12};
    case Dimension::Conductance: return MeantRange{1e-12, 1e6};
    case Dimension::Voltage: return MeantRange{1e-6, 1e6};
    case Dimension::Current: return MeantRange{1e-12, 1e3};
    case Dimension::Power: return MeantRange{1e-15, 1e9};
    case Dimension::Time: return MeantRange{1e-15, 1e9};
    case Dimension::Plain:
    case Dimension::Percent:
    case Dimension::Decibel:
    case Dimension::PowerLevel: return std::nullopt;
  }
  return std::nullopt;
}

/// 10^exponent, exactly as the literal, for the exponents of the units.
double power_of_ten(int exponent) {
  static constexpr double kPowers[] = {1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                                       1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1,     1e1,
                                       1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,
                                       1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18};
  if (exponent >= -18 && exponent <= 18) return kPowers[exponent + 18];
  return std::pow(10.0, exponent);
}

bool inside_meant(const MeantRange& range, const Quantity& quantity, double value) {
  if (value == 0) return true;
  // Compared in the option's unit, with a margin for the decimal shift.
  const double scale = power_of_ten(-quantity.exponent);
  const double magnitude = std::fabs(value);
  return magnitude >= range.low * scale * (1 - 1e-12) && magnitude <= range.high * scale * (1 + 1e-12);
}

std::string si_text(double value_in_si, Dimension dimension) {
  auto [number, unit] = si_parts(value_in_si, dimension);
  return unit.empty() ? number : number + " " + unit;
}

std::string meant_range_text(const MeantRange& range, Dimension dimension) {
  return si_text(range.low, dimension) + " to " + si_text(range.high, dimension);
}

std::string outside_meant_refusal(std::string_view flag, std::string_view typed, double value,
                                  const Quantity& quantity, const MeantRange& range) {
  const Dimension dimension = quantity.dimension;
  const double value_in_si = value * std::pow(10.0, quantity.exponent);
  std::string message = std::string(flag) + " " + std::string(typed) + " is " + si_text(value_in_si, dimension) +
                        " in " + quantity.unit;
  // The same figure read in the SI unit itself, when that makes sense.
  const Quantity si{dimension, 0, dimension_symbol(dimension), quantity.integer};
  if (quantity.exponent != 0 && inside_meant(range, si, value)) {
    auto [number, unit] = si_parts(value, dimension);
    // A length in metres is written spaced: "1.6m" reads two ways.
    const std::string in_si =
        std::string(typed) + (dimension == Dimension::Length ? " " : "") + dimension_symbol(dimension);
    return message + "; for " + number + " " + unit + " write " + in_si + " or " + number + unit;
  }
  return message + ", beyond the " + meant_range_text(range, dimension) +
         " these programs are meant for; write it with its unit (" + std::string(typed) + quantity.unit +
         ") to compute it anyway";
}

std::string bare_value_refusal(std::string_view what, std::string_view typed, const Value& value,
                               const Quantity& quantity) {
  const std::optional<MeantRange> range = meant_range(quantity.dimension);
  if (value.with_unit || !range || inside_meant(*range, quantity, value.precise)) return "";
  return outside_meant_refusal(what, typed, value.precise, quantity, *range);
}

std::string outside_meant_note(std::string_view flag, double value, const Quantity& quantity,
                               const MeantRange& range) {
  const double value_in_si = value * std::pow(10.0, quantity.exponent);
  return std::string(flag) + " is " + si_text(value_in_si, quantity.dimension) + ", beyond the " +
         meant_range_text(range, quantity.dimension) + " these programs are meant for";
}

}  // namespace cli
