// Values typed on a command line: a number, an optional SI prefix and an
// optional unit symbol ("100n", "100nH", "3.3pF", "435MHz", "62mil", "50").
// An option knows its Quantity: the dimension it accepts and the unit its
// routine takes, which is also the unit a bare number is in (nH, pF, MHz,
// ohms, mm ...). The typed value is moved to that unit by shifting its
// decimal exponent, so "100nH" and "100" for nanohenries are both the float
// nearest 100, the same float the dialogue reads for "100".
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
  Length,       ///< m; "1.6m" is refused as ambiguous, "1.6 m" is metres
  Time,         ///< s
  Percent,      ///< %, never prefixed; a bare number is in per cent
};

/// "an inductance (H)", "a plain number": how a message names the dimension.
std::string dimension_text(Dimension dimension);
/// "H", "Hz", "ohm"; "" for a plain number.
std::string dimension_symbol(Dimension dimension);
/// "inductances", "frequencies": how the help footer names the dimension.
std::string dimension_plural(Dimension dimension);

/// What an option accepts and which unit its routine takes. `exponent` is
/// the routine's unit as a power of ten of the SI unit (nH: -9, MHz: 6);
/// `unit` is how the unit is written in table headers and help ("nH",
/// "ohms", ""). A number typed without prefix or unit is in that unit.
struct Quantity {
  Dimension dimension = Dimension::Plain;
  int exponent = 0;
  std::string unit;
  bool integer = false;  ///< the value must be a whole number
};

/// The quantities of this suite's routines.
namespace quantity {
Quantity plain();
Quantity whole_number();
Quantity gigahertz();
Quantity megahertz();
Quantity hertz();
Quantity microhenry();
Quantity nanohenry();
Quantity picofarad();
Quantity ohms();
Quantity mmhos();  ///< millimhos (millisiemens)
Quantity volts();
Quantity milliamps();
Quantity decibels();
Quantity dbm();
Quantity millimetres();
Quantity percent();  ///< a share in per cent: 0.5 or 0.5%
}  // namespace quantity

/// One number in its routine's unit: the nearest float to the typed decimal
/// (what the routine computes with) and the nearest double (for sweeps).
struct Value {
  float single = 0;
  bool with_unit = false;  ///< typed with a prefix or unit ("100n", "435MHz"), not bare
  /// Outside the range its option is meant for (a fast filter for notes;
  /// set by the runner, never by parse_value).
  bool outside_meant = false;
  double precise = 0;
};

/// A parsed value, or the reason it is none (a message without the option
/// name, such as "takes an inductance (H), not F").
struct ParsedValue {
  std::optional<Value> value;
  std::string error;
  /// The value's exact decimal in the routine's unit ("-12.5e-3"), from
  /// which both roundings were made; "" for a unit that is no power of ten
  /// of the SI unit (mil, in).
  std::string decimal;
};

/// Reads one value for an option of the given quantity. One blank may
/// stand between the number and its unit ("1.6 m"); other blanks are
/// refused like any other stray character. Units are case-sensitive as in
/// SI; a spelling that reads two ways ("100mhz", a length "1.6m") is
/// refused with both readings.
ParsedValue parse_value(std::string_view text, const Quantity& quantity);

}  // namespace cli
