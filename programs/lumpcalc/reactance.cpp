// The reactance formulas, products and quotients taken left to right as
// written; every operation is checked, so a zero denominator is raised as a
// division by zero.
#include "programs/lumpcalc/reactance.hpp"

namespace lumpcalc {

Real make_twopi() { return Real(2.0f) * 3.1416f; }

Real inductive_reactance(Real twopi, Real F, Real L) { return twopi * F * L * 0.001f; }

Real inductance_for_reactance(Real twopi, Real Z, Real F) { return (Z * 1000.0f) / (twopi * F); }

Real frequency_for_inductive_reactance(Real twopi, Real Z, Real L) {
  return (Z * 1000.0f) / (twopi * L);
}

Real capacitive_reactance(Real twopi, Real F, Real C) { return 1000000.0f / (twopi * F * C); }

Real capacitance_for_reactance(Real twopi, Real Z, Real F) { return 1000000.0f / (twopi * F * Z); }

Real frequency_for_capacitive_reactance(Real twopi, Real Z, Real C) {
  return 1000000.0f / (twopi * C * Z);
}

}  // namespace lumpcalc
