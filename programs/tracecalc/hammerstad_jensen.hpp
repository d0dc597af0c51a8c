// Microstrip after Hammerstad and Jensen (1980), in double precision: the
// air impedance Z01(u) and the effective permittivity of a zero-thickness
// strip in u = W/h, and the strip thickness as a widening of the strip (a
// larger one for the air line than for the dielectric one). Lengths in any
// one unit. Quoted accuracy about 0.01 <= W/h <= 100 and er up to 128.
#pragma once

#include <string>
#include <vector>

#include "console/checked_real.hpp"
#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

using console::Real64;

/// Impedance (ohms) of a zero-thickness microstrip of u = W/h in air.
Real64 hj_air_impedance(Real64 u);

/// Effective permittivity of a zero-thickness microstrip.
Real64 hj_effective_permittivity(Real64 u, Real64 er);

/// The widening of a strip of thickness tn = t/h (tn > 0) at u = W/h:
/// du1 for the line in air, dur for the line on er.
struct HjWidening {
  Real64 du1;
  Real64 dur;
};
HjWidening hj_widening(Real64 u, Real64 tn, Real64 er);

struct HjMicrostrip {
  Real64 Zo;   ///< quasi-static impedance, ohms
  Real64 eff;  ///< quasi-static effective permittivity
  Real64 ur;   ///< width ratio after the thickness correction (u for t = 0)
};

/// Strip width W, substrate height h, thickness t (t = 0 for a thin strip).
/// W and h must be positive, t not negative and er at least 1: anything else
/// throws std::domain_error with a message naming the value.
HjMicrostrip hj_microstrip(Real64 W, Real64 h, Real64 t, Real64 er);

/// The same strip with the substrate taken away (er = 1), thickness
/// included: the impedance the incremental-inductance loss rule varies.
Real64 hj_air_line_impedance(Real64 W, Real64 h, Real64 t);

/// Warnings for inputs outside the model's quoted accuracy (empty inside).
std::vector<std::string> hj_validity_notes(Real64 W, Real64 h, Real64 er);

}  // namespace tracecalc
