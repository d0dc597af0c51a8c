// Calculate mode: a reactance at a frequency into the inductance and the
// capacitance that have it, and an electrical length into a physical line
// length. It works on its own inputs only; the working table is untouched.
#pragma once

#include "programs/matchchart/program.hpp"

namespace matchchart {

struct LcValues {
  float L = 0;  ///< uH
  float C = 0;  ///< pF
};

/// L = X/((pi*2)*f) and C = 1000000/(((pi*2)*X)*f), X in ohms, f in MHz.
LcValues lc_values(float f, float X);
/// One wavelength in air at f MHz, inches: (39.37*300)/f.
float wavelength_in_air(float f);
/// The physical length of `degrees` of line with velocity factor v, rounded
/// half up to hundredths of an inch.
float line_length(float wavelength, float degrees, float v);

/// An electrical length the calculator takes: 0 to 360 degrees, both included.
bool angle_accepted(float degrees);

/// The calculator's screen, from its menu to "press any key".
void calculate_mode(Program& program);

}  // namespace matchchart
