// The units matchchart's options read a bare number in: the ones its
// dialogue asks in (MHz, pF, uH, ohms), so that a value typed on the command
// line means what it would mean typed into the dialogue. Lengths are in
// inches, which are no power of ten of the metre: --len-max reads its own.
#pragma once

#include "cli/quantity.hpp"

namespace matchchart {

inline cli::Quantity megahertz() { return cli::quantity::megahertz(); }
inline cli::Quantity picofarad() { return cli::quantity::picofarad(); }
inline cli::Quantity microhenry() { return cli::quantity::microhenry(); }
inline cli::Quantity ohms() { return cli::quantity::ohms(); }

}  // namespace matchchart
