// Value parsing in three steps: the number's text, the suffix split into an
// SI prefix and a unit symbol (exactly as written, since SI is
// case-sensitive; a spelling that only differs in case is refused with the
// spelling meant), then the decimal exponent shifted to the routine's unit
// before the one rounding to float (and to double).
#include "cli/quantity.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "number_text/number_text.hpp"

namespace cli {

namespace {

struct Unit {
  std::string_view spelling;
  std::string_view symbol;  ///< how a message writes it
  std::string_view name;    ///< "hertz", for a reading spelt out
  Dimension dimension;
  double scale = 1;  ///< the unit in SI units, for units that are no power of ten
};

constexpr std::array kUnits = {
    Unit{"Hz", "Hz", "hertz", Dimension::Frequency},
    Unit{"H", "H", "henry", Dimension::Inductance},
    Unit{"F", "F", "farad", Dimension::Capacitance},
    Unit{"ohm", "ohm", "ohm", Dimension::Resistance},
    Unit{"ohms", "ohm", "ohm", Dimension::Resistance},
    Unit{"\xCE\xA9", "ohm", "ohm", Dimension::Resistance},      // Greek capital omega
    Unit{"\xE2\x84\xA6", "ohm", "ohm", Dimension::Resistance},  // ohm sign
    Unit{"S", "S", "siemens", Dimension::Conductance},
    Unit{"mho", "S", "mho", Dimension::Conductance},
    Unit{"mhos", "S", "mho", Dimension::Conductance},
    Unit{"V", "V", "volt", Dimension::Voltage},
    Unit{"A", "A", "ampere", Dimension::Current},
    Unit{"W", "W", "watt", Dimension::Power},
    Unit{"dB", "dB", "decibel", Dimension::Decibel},
    Unit{"dBm", "dBm", "dBm", Dimension::PowerLevel},
    Unit{"m", "m", "metre", Dimension::Length},
    Unit{"s", "s", "second", Dimension::Time},
    Unit{"%", "%", "per cent", Dimension::Percent},
    Unit{"mil", "mil", "mil", Dimension::Length, 25.4e-6},
    Unit{"mils", "mil", "mil", Dimension::Length, 25.4e-6},
    Unit{"in", "in", "inch", Dimension::Length, 0.0254},
};

struct Prefix {
  std::string_view spelling;
  std::string_view name;
  int exponent;
};

constexpr std::array kPrefixes = {
    Prefix{"f", "femto", -15}, Prefix{"p", "pico", -12},  Prefix{"n", "nano", -9},
    Prefix{"u", "micro", -6},  Prefix{"\xC2\xB5", "micro", -6} /* micro sign */,
    Prefix{"\xCE\xBC", "micro", -6} /* Greek mu */,
    Prefix{"m", "milli", -3},  Prefix{"c", "centi", -2},  Prefix{"k", "kilo", 3},
    Prefix{"M", "mega", 6},    Prefix{"G", "giga", 9},    Prefix{"T", "tera", 12},
};

bool takes_prefix(Dimension dimension) {
  return dimension != Dimension::Decibel && dimension != Dimension::PowerLevel && dimension != Dimension::Percent;
}

/// Centi is only heard in lengths (cm); elsewhere "c" is a typing slip.
bool prefix_allowed(const Prefix& prefix, Dimension dimension) {
  if (!takes_prefix(dimension)) return false;
  return prefix.spelling != "c" || dimension == Dimension::Length;
}

bool unit_takes_prefix(const Unit& unit) {
  return unit.scale == 1 && takes_prefix(unit.dimension);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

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

/// A suffix read as a prefix (or none) and a unit (or none).
struct Suffix {
  const Prefix* prefix = nullptr;
  const Unit* unit = nullptr;

  std::string spelling() const {
    return std::string(prefix ? prefix->spelling : "") + std::string(unit ? unit->spelling : "");
  }
  /// "millihertz", "kilo", "mil".
  std::string reading() const {
    std::string text(prefix ? prefix->name : "");
    if (unit) text += unit->name;
    return text;
  }
};

/// Every way of reading a suffix: a prefix alone, a unit alone, or a
/// prefix and a unit. `dimension` limits the prefixes (centi) only.
std::vector<Suffix> all_suffixes(Dimension dimension) {
  std::vector<Suffix> all;
  for (const Prefix& prefix : kPrefixes) {
    if (prefix.spelling != "c" || dimension == Dimension::Length) all.push_back({&prefix, nullptr});
  }
  for (const Unit& unit : kUnits) {
    all.push_back({nullptr, &unit});
    if (!unit_takes_prefix(unit)) continue;
    for (const Prefix& prefix : kPrefixes) {
      if (prefix_allowed(prefix, unit.dimension)) all.push_back({&prefix, &unit});
    }
  }
  return all;
}

/// The suffix exactly as written, or none. A whole unit comes before a
/// prefix reading ("mil" is the mil, "m" the milli prefix or the metre).
std::optional<Suffix> exact_suffix(std::string_view text, Dimension dimension) {
  for (const Unit& unit : kUnits) {
    if (unit.spelling == text && (unit.dimension == dimension || text != "m")) {
      return Suffix{nullptr, &unit};
    }
  }
  for (const Prefix& prefix : kPrefixes) {
    if (prefix.spelling == text) return Suffix{&prefix, nullptr};
  }
  for (const Prefix& prefix : kPrefixes) {
    if (!text.starts_with(prefix.spelling)) continue;
    std::string_view rest = text.substr(prefix.spelling.size());
    for (const Unit& unit : kUnits) {
      if (unit.spelling == rest && unit.scale == 1) return Suffix{&prefix, &unit};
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

std::string not_a_number(std::string_view text) {
  return quoted(text) +
         " is not a number: write digits with an optional SI prefix and unit, such as 50, 100n or 3.3pF";
}

/// The refusal of a suffix that is no exact spelling: the spellings of the
/// option's dimension it could be in another case, each with its reading.
std::string case_refusal(std::string_view text, std::string_view number, std::string_view suffix,
                         Dimension dimension) {
  std::vector<Suffix> fits;
  std::vector<Suffix> elsewhere;
  const std::string wanted = lower(suffix);
  for (const Suffix& s : all_suffixes(dimension)) {
    if (lower(s.spelling()) != wanted) continue;
    bool fits_option = s.unit ? s.unit->dimension == dimension : takes_prefix(dimension);
    if (fits_option && (!s.prefix || prefix_allowed(*s.prefix, dimension))) fits.push_back(s);
    else if (s.unit) elsewhere.push_back(s);
  }
  if (fits.empty() && !elsewhere.empty()) {
    return "takes " + dimension_text(dimension) + ", not " + std::string(elsewhere.front().unit->symbol);
  }
  if (fits.empty()) {
    return quoted(text) + " has an unknown prefix or unit " + quoted(suffix) +
           ": use f p n u m k M G T and the unit's symbol, such as 100n or 100nH";
  }
  // The reading of the prefix as typed comes first: "mhz" would be milli.
  std::stable_partition(fits.begin(), fits.end(), [&](const Suffix& s) {
    return s.prefix && suffix.starts_with(s.prefix->spelling);
  });
  const Suffix& literal = fits.front();
  bool typed_prefix = literal.prefix && suffix.starts_with(literal.prefix->spelling);
  // "MHZ" can only mean MHz; "mhz" reads as milli but is mostly meant as mega.
  if (fits.size() == 1 || (typed_prefix && literal.prefix->exponent > 0)) {
    return quoted(text) + ": units are case-sensitive as in SI; write " + std::string(number) +
           literal.spelling();
  }
  std::string message = quoted(text) + ": " + std::string(suffix);
  if (typed_prefix) {
    message += " would be " + literal.reading() + "; write ";
    for (std::size_t i = 1; i < fits.size(); ++i) {
      message += std::string(i > 1 ? ", or " : "") + std::string(number) + fits[i].spelling() +
                 " for " + fits[i].reading();
    }
    return message + ", or " + std::string(number) + literal.spelling() + " if you mean " +
           literal.reading();
  }
  message += " could be read several ways; write ";
  for (std::size_t i = 0; i < fits.size(); ++i) {
    message += std::string(i > 0 ? ", or " : "") + std::string(number) + fits[i].spelling() +
               " for " + fits[i].reading();
  }
  return message;
}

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
    case Dimension::Percent: return "a percentage (%)";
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
    case Dimension::Percent: return "%";
  }
  return "";
}

std::string dimension_plural(Dimension dimension) {
  switch (dimension) {
    case Dimension::Plain: return "plain numbers";
    case Dimension::Frequency: return "frequencies";
    case Dimension::Inductance: return "inductances";
    case Dimension::Capacitance: return "capacitances";
    case Dimension::Resistance: return "resistances and impedances";
    case Dimension::Conductance: return "conductances";
    case Dimension::Voltage: return "voltages";
    case Dimension::Current: return "currents";
    case Dimension::Power: return "powers";
    case Dimension::Decibel: return "ratios";
    case Dimension::PowerLevel: return "power levels";
    case Dimension::Length: return "lengths";
    case Dimension::Time: return "times";
    case Dimension::Percent: return "percentages";
  }
  return "numbers";
}

namespace quantity {
Quantity plain() { return {Dimension::Plain, 0, "", false}; }
Quantity whole_number() { return {Dimension::Plain, 0, "", true}; }
Quantity gigahertz() { return {Dimension::Frequency, 9, "GHz", false}; }
Quantity megahertz() { return {Dimension::Frequency, 6, "MHz", false}; }
Quantity hertz() { return {Dimension::Frequency, 0, "Hz", false}; }
Quantity microhenry() { return {Dimension::Inductance, -6, "uH", false}; }
Quantity nanohenry() { return {Dimension::Inductance, -9, "nH", false}; }
Quantity picofarad() { return {Dimension::Capacitance, -12, "pF", false}; }
Quantity ohms() { return {Dimension::Resistance, 0, "ohms", false}; }
Quantity mmhos() { return {Dimension::Conductance, -3, "mS", false}; }
Quantity volts() { return {Dimension::Voltage, 0, "V", false}; }
Quantity milliamps() { return {Dimension::Current, -3, "mA", false}; }
Quantity decibels() { return {Dimension::Decibel, 0, "dB", false}; }
Quantity dbm() { return {Dimension::PowerLevel, 0, "dBm", false}; }
Quantity millimetres() { return {Dimension::Length, -3, "mm", false}; }
Quantity percent() { return {Dimension::Percent, 0, "%", false}; }
}  // namespace quantity

/// A bare decimal without sign '+', exponent or unit ("1.6", "-40"): the
/// text is its own decimal in the routine's unit.
bool plain_decimal(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) digit = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

ParsedValue parse_value(std::string_view text, const Quantity& quantity) {
  if (plain_decimal(text) && !quantity.integer) {
    Value value;
    auto single = number_text::parse(text.data(), text.data() + text.size(), value.single);
    auto precise = number_text::parse(text.data(), text.data() + text.size(), value.precise);
    // A figure that rounds to 0 in 32 bits, or beyond them, takes the long way to its refusal.
    if (single.error == std::errc() && precise.error == std::errc() && std::isfinite(value.single) &&
        (value.single != 0 || value.precise == 0)) {
      ParsedValue result;
      result.value = value;
      result.decimal = std::string(text);
      return result;
    }
  }
  std::optional<NumberText> number = scan_number(text);
  if (!number) {
    if (text.empty()) return failed("is empty: give a number, such as 50 or 100n");
    return failed(not_a_number(text));
  }
  const std::string_view number_text = text.substr(0, number->end);
  std::string_view suffix_text = text.substr(number->end);
  // One blank may part a number from its unit ("1.6 m", "100 nH").
  bool spaced = false;
  if (suffix_text.size() > 1 && suffix_text.front() == ' ' && suffix_text[1] != ' ') {
    spaced = true;
    suffix_text.remove_prefix(1);
  }
  const Dimension dimension = quantity.dimension;
  const std::string n(number_text);
  if (suffix_text == "m" && !spaced && dimension == Dimension::Length) {
    return failed(quoted(text) + " would be " + n + " metres; write " + n +
                  "mm for millimetres, or " + n + " m if you mean metres");
  }
  if (suffix_text == "m" && dimension == Dimension::Frequency) {
    return failed(quoted(text) + " would be " + n + " millihertz; write " + n + "M or " + n +
                  "MHz for megahertz, or " + n + "mHz if you mean millihertz");
  }
  std::optional<Suffix> suffix;
  if (!suffix_text.empty()) {
    suffix = exact_suffix(suffix_text, dimension);
    if (!suffix) return failed(case_refusal(text, number_text, suffix_text, dimension));
  }
  const Prefix* prefix = suffix ? suffix->prefix : nullptr;
  const Unit* unit = suffix ? suffix->unit : nullptr;
  if (unit && unit->dimension != dimension) {
    return failed("takes " + dimension_text(dimension) + ", not " + std::string(unit->symbol));
  }
  if (prefix && !prefix_allowed(*prefix, dimension)) {
    if (!takes_prefix(dimension)) {
      return failed("takes " + dimension_text(dimension) + " without an SI prefix, not " + quoted(text));
    }
    return failed(quoted(text) + " has an unknown prefix or unit " + quoted(suffix_text) +
                  ": use f p n u m k M G T and the unit's symbol, such as 100n or 100nH");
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
  // A bare number is already in the routine's unit.
  if (prefix || unit) exponent += (prefix ? prefix->exponent : 0) - quantity.exponent;

  std::string decimal = number->mantissa + "e" + std::to_string(exponent);
  Value value;
  const char* first = decimal.data();
  const char* last = first + decimal.size();
  auto single = number_text::parse(first, last, value.single);
  auto precise = number_text::parse(first, last, value.precise);
  if (unit && unit->scale != 1 && precise.error == std::errc()) {
    value.precise *= unit->scale;
    value.single = static_cast<float>(value.precise);
  }
  bool too_large_or_small = single.error != std::errc() || precise.error != std::errc() ||
                            !std::isfinite(value.precise) || !std::isfinite(value.single) ||
                            (value.single == 0 && !number->all_zero);
  if (too_large_or_small) return failed(quoted(text) + " is out of the range of a 32-bit real");
  if (quantity.integer) {
    bool in_range = value.precise >= INT32_MIN && value.precise <= INT32_MAX;
    if (!in_range || value.precise != static_cast<double>(static_cast<std::int32_t>(value.precise))) {
      return failed("takes a whole number, not " + quoted(text));
    }
  }
  value.with_unit = prefix || unit;
  ParsedValue result;
  result.value = value;
  if (!unit || unit->scale == 1) result.decimal = std::move(decimal);
  return result;
}

}  // namespace cli
