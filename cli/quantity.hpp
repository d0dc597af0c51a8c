// Values typed on a command line: a number, an optional SI prefix and an
// optional unit symbol ("100n", "100nH", "3.3pF", "435MHz", "1e-9", "50").
// An option knows its Quantity: the dimension it accepts and the unit its
// routine takes (nH, pF, MHz, ohms, ...). The typed value is moved to that
// unit by shifting its decimal exponent, so "100nH" for nanohenries is the
// float nearest 100 exactly, the same float the dialogue reads for "100".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cli {

enum class Dimension {
  Plain,        ///< a number without unit (a ratio, a count, a permittivity)
  Frequency,    ///< Hz
  Inductance,   ///< H
  Capacitance,  ///< F
  Resistance,   ///< ohm (resistance, reactance, impedance)
  Conductance,  ///< S or mho (conductance, susceptance, admittance)
  Voltage,      ///< V
  Current,      ///< A
  Power,        ///< W
  Decibel,      ///< dB, never prefixed
  PowerLevel,   ///< dBm, never prefixed
  Length,       ///< m; a lone "m" after the number is the metre here
  Time,         ///< s
};

/// "an inductance (H)", "a plain number": how a message names the dimension.
std::string dimension_text(Dimension dimension);
/// "H", "Hz", "ohm"; "" for a plain number.
std::string dimension_symbol(Dimension dimension);

/// What an option accepts and which unit its routine takes. `exponent` is
/// the routine's unit as a power of ten of the SI unit (nH: -9, MHz: 6);
/// `unit` is how the unit is written in table headers ("nH", "ohms", "").
struct Quantity {
  Dimension dimension = Dimension::Plain;
  int exponent = 0;
  std::string unit;
  bool integer = false;  ///< the value must be a whole number
  /// A number typed without prefix or unit is already in the routine's unit
  /// (tracecalc's lengths: the user's own unit, any one will do).
  bool bare_in_unit = false;
};

/// The quantities of this suite's routines.
namespace quantity {
Quantity plain();
Quantity whole_number();
Quantity megahertz();
Quantity hertz();
Quantity nanohenry();
Quantity picofarad();
Quantity ohms();
Quantity mmhos();  ///< millimhos (millisiemens)
Quantity volts();
Quantity milliamps();
Quantity decibels();
Quantity dbm();
Quantity millimetres();
}  // namespace quantity

/// One number in its routine's unit: the nearest float to the typed decimal
/// (what the routine computes with) and the nearest double (for sweeps).
struct Value {
  float single = 0;
  double precise = 0;
};

/// A parsed value, or the reason it is none (a message without the option
/// name, such as "takes an inductance (H), not F").
struct ParsedValue {
  std::optional<Value> value;
  std::string error;
};

/// Reads one value for an option of the given quantity. Leading and
/// trailing blanks are refused like any other stray character.
ParsedValue parse_value(std::string_view text, const Quantity& quantity);

}  // namespace cli
