// Coplanar strips on the surface of a dielectric half-space with air above:
// each half-space contributes its own coplanar figure, so the effective
// permittivity is (1 + er)/2 up to rounding, whatever the geometry.
#pragma once

#include "programs/tracecalc/figures.hpp"

namespace tracecalc {

struct CoplanarLine {
  Real Y;    ///< line admittance, mhos
  Real eff;  ///< effective permittivity
};

CoplanarLine coplanar_line(Real Wa, Real Wb, Real S, Real er);

}  // namespace tracecalc
