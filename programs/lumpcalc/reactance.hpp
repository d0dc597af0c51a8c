// Reactance of an inductance (FL) and of a capacitance (FC), solved for
// whichever of frequency, element value or reactance is unknown. Units: MHz,
// nH, pF, ohms. twopi is the program's own 2.0 x 3.1416, not 2 pi.
#pragma once

#include "console/checked_real.hpp"

namespace lumpcalc {

using console::Real;

/// 2.0 x 3.1416 in 32 bits (6.2832): the value every formula here uses.
Real make_twopi();

/// Z = twopi x F x L x 0.001.
Real inductive_reactance(Real twopi, Real F, Real L);
/// L = (Z x 1000.0) / (twopi x F).
Real inductance_for_reactance(Real twopi, Real Z, Real F);
/// F = (Z x 1000.0) / (twopi x L).
Real frequency_for_inductive_reactance(Real twopi, Real Z, Real L);

/// Z = 1000000.0 / (twopi x F x C).
Real capacitive_reactance(Real twopi, Real F, Real C);
/// C = 1000000.0 / (twopi x F x Z).
Real capacitance_for_reactance(Real twopi, Real Z, Real F);
/// F = 1000000.0 / (twopi x C x Z).
Real frequency_for_capacitive_reactance(Real twopi, Real Z, Real C);

}  // namespace lumpcalc
