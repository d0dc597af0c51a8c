// The units matchchart's options read a bare number in: the ones its
// dialogue asks in (MHz, pF, uH, ohms, inches), so that a value typed on the
// command line means what it would mean typed into the dialogue.
#pragma once

#include "cli/quantity.hpp"

namespace matchchart {

inline cli::Quantity megahertz() { return {cli::Dimension::Frequency, 6, "MHz", false, true}; }
inline cli::Quantity picofarad() { return {cli::Dimension::Capacitance, -12, "pF", false, true}; }
inline cli::Quantity microhenry() { return {cli::Dimension::Inductance, -6, "uH", false, true}; }
inline cli::Quantity ohms() { return {cli::Dimension::Resistance, 0, "ohms", false, true}; }
inline cli::Quantity inches() { return {cli::Dimension::Plain, 0, "in", false, true}; }

}  // namespace matchchart
