// Resonance of an inductance with a capacitance (LC), solved for frequency,
// inductance or capacitance. Units: MHz, nH, pF; twopi as in reactance.hpp.
#pragma once

#include "console/checked_real.hpp"

namespace lumpcalc {

using console::Real;

/// F = 100000.0 / (sqrt(10.0 x L x C) x twopi); L x C < 0 fails in the root.
Real resonant_frequency(Real twopi, Real L, Real C);
/// L = 1.0E9 / (twopi x twopi x C x F x F).
Real resonant_inductance(Real twopi, Real C, Real F);
/// C = 1.0E9 / (twopi x twopi x L x F x F).
Real resonant_capacitance(Real twopi, Real L, Real F);

}  // namespace lumpcalc
