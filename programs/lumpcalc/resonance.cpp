// The resonance formulas, left to right as written, in checked 32-bit reals.
#include "programs/lumpcalc/resonance.hpp"

namespace lumpcalc {

Real resonant_frequency(Real twopi, Real L, Real C) {
  return 100000.0f / (console::sqrt(10.0f * L * C) * twopi);
}

Real resonant_inductance(Real twopi, Real C, Real F) {
  return 1.0e9f / (twopi * twopi * C * F * F);
}

Real resonant_capacitance(Real twopi, Real L, Real F) {
  return 1.0e9f / (twopi * twopi * L * F * F);
}

}  // namespace lumpcalc
