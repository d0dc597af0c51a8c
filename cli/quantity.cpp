// Value parsing in three steps: the number's text, the suffix split into an
// SI prefix and a unit symbol, then the decimal exponent shifted to the
// routine's unit before the one rounding to float (and to double).
#include "cli/quantity.hpp"

#include <array>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "number_text/number_text.hpp"

namespace cli {

namespace {

struct Unit {
  std::string_view spelling;
  std::string_view symbol;  ///< how a message writes it
  Dimension dimension;
  double scale = 1;  ///< the unit in SI units, for units that are no power of ten
};

// Spellings are matched exactly; "S" (siemens) and "s" (second) differ only
// in case, so no case folding is done behind the user's back.
constexpr std::array kUnits = {
    Unit{"Hz", "Hz", Dimension::Frequency},     Unit{"hz", "Hz", Dimension::Frequency},
    Unit{"HZ", "Hz", Dimension::Frequency},     Unit{"H", "H", Dimension::Inductance},
    Unit{"h", "H", Dimension::Inductance},      Unit{"F", "F", Dimension::Capacitance},
    Unit{"f", "F", Dimension::Capacitance},     Unit{"ohm", "ohm", Dimension::Resistance},
    Unit{"ohms", "ohm", Dimension::Resistance}, Unit{"Ohm", "ohm", Dimension::Resistance},
    Unit{"Ohms", "ohm", Dimension::Resistance}, Unit{"OHM", "ohm", Dimension::Resistance},
    Unit{"\xCE\xA9", "ohm", Dimension::Resistance},      // Greek capital omega
    Unit{"\xE2\x84\xA6", "ohm", Dimension::Resistance},  // ohm sign
    Unit{"S", "S", Dimension::Conductance},     Unit{"mho", "S", Dimension::Conductance},
    Unit{"mhos", "S", Dimension::Conductance},  Unit{"V", "V", Dimension::Voltage},
    Unit{"v", "V", Dimension::Voltage},         Unit{"A", "A", Dimension::Current},
    Unit{"W", "W", Dimension::Power},           Unit{"w", "W", Dimension::Power},
    Unit{"dB", "dB", Dimension::Decibel},       Unit{"db", "dB", Dimension::Decibel},
    Unit{"DB", "dB", Dimension::Decibel},       Unit{"dBm", "dBm", Dimension::PowerLevel},
    Unit{"dbm", "dBm", Dimension::PowerLevel},  Unit{"DBM", "dBm", Dimension::PowerLevel},
    Unit{"m", "m", Dimension::Length},          Unit{"s", "s", Dimension::Time},
    Unit{"mil", "mil", Dimension::Length, 25.4e-6},  Unit{"in", "in", Dimension::Length, 0.0254},
};

struct Prefix {
  std::string_view spelling;
  int exponent;
};

constexpr std::array kPrefixes = {
    Prefix{"f", -15}, Prefix{"p", -12}, Prefix{"n", -9},
    Prefix{"u", -6},  Prefix{"\xC2\xB5", -6} /* micro sign */, Prefix{"\xCE\xBC", -6} /* mu */,
    Prefix{"m", -3},  Prefix{"k", 3},   Prefix{"K", 3},
    Prefix{"M", 6},   Prefix{"G", 9},   Prefix{"T", 12},
};

const Unit* find_unit(std::string_view text) {
  for (const Unit& unit : kUnits) {
    if (unit.spelling == text) return &unit;
  }
  return nullptr;
}

const Prefix* find_prefix(std::string_view text) {
  for (const Prefix& prefix : kPrefixes) {
    if (prefix.spelling == text) return &prefix;
  }
  return nullptr;
}

bool takes_prefix(Dimension dimension) {
  return dimension != Dimension::Decibel && dimension != Dimension::PowerLevel;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// The number at the front of a value: its mantissa text (sign, digits and
/// point), its own decimal exponent and where the suffix starts.
struct NumberText {
  std::string mantissa;
  bool all_zero = true;
  std::string_view exponent;  ///< the digits after "e", with their sign
  std::size_t end = 0;
};

std::optional<NumberText> scan_number(std::string_view text) {
  NumberText number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number.mantissa += '-';
    ++i;
  }
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (is_digit(c)) {
      ++digits;
      if (c != '0') number.all_zero = false;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.mantissa += c;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t start = i + 1;
    std::size_t j = start;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t first_digit = j;
    while (j < text.size() && is_digit(text[j])) ++j;
    if (j == first_digit) return std::nullopt;  // "1e" or "1e+" ends a number nowhere
    number.exponent = text.substr(start, j - start);
    i = j;
  }
  number.end = i;
  return number;
}

/// The suffix split: a prefix (or none) and a unit (or none).
struct Suffix {
  const Prefix* prefix = nullptr;
  const Unit* unit = nullptr;
};

std::optional<Suffix> split_suffix(std::string_view suffix, Dimension dimension) {
  Suffix split;
  if (suffix.empty()) return split;
  // A lone "m" is milli everywhere but on a length, where it is the metre.
  if (dimension == Dimension::Length && suffix == "m") {
    split.unit = find_unit(suffix);
    return split;
  }
  if ((split.prefix = find_prefix(suffix))) return split;
  if ((split.unit = find_unit(suffix))) return split;
  for (const Prefix& prefix : kPrefixes) {
    if (suffix.starts_with(prefix.spelling)) {
      if (const Unit* unit = find_unit(suffix.substr(prefix.spelling.size()))) {
        split.prefix = &prefix;
        split.unit = unit;
        return split;
      }
    }
  }
  return std::nullopt;
}

ParsedValue failed(std::string error) {
  ParsedValue result;
  result.error = std::move(error);
  return result;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::string dimension_text(Dimension dimension) {
  switch (dimension) {
    case Dimension::Plain: return "a plain number";
    case Dimension::Frequency: return "a frequency (Hz)";
    case Dimension::Inductance: return "an inductance (H)";
    case Dimension::Capacitance: return "a capacitance (F)";
    case Dimension::Resistance: return "a resistance (ohm)";
    case Dimension::Conductance: return "a conductance (S)";
    case Dimension::Voltage: return "a voltage (V)";
    case Dimension::Current: return "a current (A)";
    case Dimension::Power: return "a power (W)";
    case Dimension::Decibel: return "a ratio in dB";
    case Dimension::PowerLevel: return "a power level (dBm)";
    case Dimension::Length: return "a length (m)";
    case Dimension::Time: return "a time (s)";
  }
  return "a number";
}

std::string dimension_symbol(Dimension dimension) {
  switch (dimension) {
    case Dimension::Plain: return "";
    case Dimension::Frequency: return "Hz";
    case Dimension::Inductance: return "H";
    case Dimension::Capacitance: return "F";
    case Dimension::Resistance: return "ohm";
    case Dimension::Conductance: return "S";
    case Dimension::Voltage: return "V";
    case Dimension::Current: return "A";
    case Dimension::Power: return "W";
    case Dimension::Decibel: return "dB";
    case Dimension::PowerLevel: return "dBm";
    case Dimension::Length: return "m";
    case Dimension::Time: return "s";
  }
  return "";
}

namespace quantity {
Quantity plain() { return {Dimension::Plain, 0, "", false}; }
Quantity whole_number() { return {Dimension::Plain, 0, "", true}; }
Quantity megahertz() { return {Dimension::Frequency, 6, "MHz", false}; }
Quantity hertz() { return {Dimension::Frequency, 0, "Hz", false}; }
Quantity nanohenry() { return {Dimension::Inductance, -9, "nH", false}; }
Quantity picofarad() { return {Dimension::Capacitance, -12, "pF", false}; }
Quantity ohms() { return {Dimension::Resistance, 0, "ohms", false}; }
Quantity mmhos() { return {Dimension::Conductance, -3, "mmhos", false}; }
Quantity volts() { return {Dimension::Voltage, 0, "V", false}; }
Quantity milliamps() { return {Dimension::Current, -3, "mA", false}; }
Quantity decibels() { return {Dimension::Decibel, 0, "dB", false}; }
Quantity dbm() { return {Dimension::PowerLevel, 0, "dBm", false}; }
Quantity millimetres() { return {Dimension::Length, -3, "mm", false}; }
}  // namespace quantity

ParsedValue parse_value(std::string_view text, const Quantity& quantity) {
  std::optional<NumberText> number = scan_number(text);
  if (!number) {
    if (text.empty()) return failed("is empty: give a number, such as 50 or 100n");
    return failed(quoted(text) + " is not a number: write digits with an optional SI prefix and unit, such as 50, 100n or 3.3pF");
  }
  std::string_view suffix_text = text.substr(number->end);
  std::optional<Suffix> suffix = split_suffix(suffix_text, quantity.dimension);
  if (!suffix) {
    return failed(quoted(text) + " has an unknown prefix or unit " + quoted(suffix_text) +
                  ": use f p n u m k M G T and the unit's symbol, such as 100n or 100nH");
  }
  if (suffix->unit && suffix->unit->dimension != quantity.dimension) {
    return failed("takes " + dimension_text(quantity.dimension) + ", not " +
                  std::string(suffix->unit->symbol));
  }
  if (suffix->prefix && !takes_prefix(quantity.dimension)) {
    return failed("takes " + dimension_text(quantity.dimension) + " without an SI prefix, not " +
                  quoted(text));
  }

  // The typed exponent, the prefix and the routine's unit add up in one
  // decimal exponent; a typed exponent too long to hold is out of range.
  long long exponent = 0;
  if (!number->exponent.empty()) {
    std::string_view digits = number->exponent;
    bool negative = digits.front() == '-';
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    long long magnitude = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc() || end != digits.data() + digits.size() || magnitude > 100000) {
      if (number->all_zero) magnitude = 0;
      else return failed(quoted(text) + " is out of the range of a 32-bit real");
    }
    exponent = negative ? -magnitude : magnitude;
  }
  const bool bare = !suffix->prefix && !suffix->unit;
  if (!(bare && quantity.bare_in_unit)) {
    exponent += (suffix->prefix ? suffix->prefix->exponent : 0) - quantity.exponent;
  }

  std::string decimal = number->mantissa + "e" + std::to_string(exponent);
  Value value;
  const char* first = decimal.data();
  const char* last = first + decimal.size();
  auto single = number_text::parse(first, last, value.single);
  auto precise = number_text::parse(first, last, value.precise);
  if (suffix->unit && suffix->unit->scale != 1 && precise.error == std::errc()) {
    value.precise *= suffix->unit->scale;
    value.single = static_cast<float>(value.precise);
  }
  bool too_large_or_small = single.error != std::errc() || precise.error != std::errc() ||
                            !std::isfinite(value.single) || (value.single == 0 && !number->all_zero);
  if (too_large_or_small) return failed(quoted(text) + " is out of the range of a 32-bit real");
  if (quantity.integer) {
    bool in_range = value.precise >= INT32_MIN && value.precise <= INT32_MAX;
    if (!in_range || value.precise != static_cast<double>(static_cast<std::int32_t>(value.precise))) {
      return failed("takes a whole number, not " + quoted(text));
    }
  }
  ParsedValue result;
  result.value = value;
  return result;
}

}  // namespace cli
