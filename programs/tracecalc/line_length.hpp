// A line's lengths at one frequency: its guided wavelength, the electrical
// length and the delay of a piece of it, and the piece that has a given
// electrical length. SI units (m, Hz, s).
#pragma once

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// λg = c/(f·sqrt(ef)), m.
Real64 guided_wavelength(Real64 f, Real64 ef);

/// The phase of `length` m of line, in degrees (360 a wavelength).
Real64 electrical_degrees(Real64 length, Real64 wavelength);

/// The time a wave takes along `length` m of line, s.
Real64 line_delay(Real64 length, Real64 ef);

/// The length, m, of `degrees` of electrical length.
Real64 length_for_degrees(Real64 degrees, Real64 wavelength);

}  // namespace tracecalc
