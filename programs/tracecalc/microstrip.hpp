// Zero-thickness microstrip on a substrate of height h over one ground plane,
// air above. Single lines use closed forms in u = w/h; a coupled pair is its
// stripline image corrected term by term and yields three figures (each line
// to ground including the coupling, and the mutual figure).
#pragma once

#include "programs/tracecalc/figures.hpp"

namespace tracecalc {

/// Effective permittivity of a single microstrip (Hammerstad's form).
Real microstrip_eff(Real w, Real h, Real er);

/// Figure of a single microstrip: its effective permittivity over its air
/// impedance.
Real microstrip_figure(Real w, Real h, Real er);

struct MicrostripLine {
  Real Y;    ///< admittance, mhos
  Real eff;  ///< effective permittivity
};

MicrostripLine microstrip_single(Real W, Real Hg, Real er);

struct PairFigures {
  Real Caa;  ///< line a to ground, its coupling included
  Real Cbb;  ///< line b to ground, its coupling included
  Real Cab;  ///< line a to line b
};

PairFigures microstrip_coupled_caps(Real Wa, Real Wb, Real Hg, Real S, Real er);

}  // namespace tracecalc
