// The frequency-dependent impedance of a microstrip after Jansen and
// Kirschning (1983): the quasi-static impedance scaled by a power of the
// ratio of two permittivity terms, one at the dispersive permittivity and
// one at the quasi-static. It holds where the dispersion does (f·h up to
// about 25 GHz·mm) and gives the quasi-static impedance at zero frequency.
#pragma once

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// Zo at fn = f·h (GHz·mm) for the strip's own u = W/h and er, from the
/// quasi-static permittivity e0 and impedance Zs and the dispersive
/// permittivity ef at that frequency.
Real64 jk_impedance(Real64 fn, Real64 u, Real64 er, Real64 e0, Real64 ef, Real64 Zs);

/// The exponent R17 of that scaling, which the coupled-line impedances at f
/// share.
Real64 jk_impedance_exponent(Real64 fn, Real64 u, Real64 er);

}  // namespace tracecalc
