// Conformal-mapping capacitance figures: every capacitance per unit length is
// carried as c·C (velocity of light times capacitance), a value in mhos, and
// every figure is proportional to the permittivity it is given. Moduli are
// formed in 32-bit arithmetic; only the elliptic ratio itself runs in 64 bits.
#pragma once

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real;
using console::Real64;

/// 0.0053052 · er · K(k)/K'(k), with the elliptic ratio approximated in 64
/// bits from the widened modulus and rounded to 32 bits at the end.
Real elliptic_figure(Real64 k, Real er);

/// Two coplanar strips of widths Wa and Wb at gap S in a half-space of
/// permittivity er.
Real coplanar_strip_figure(Real Wa, Real Wb, Real S, Real er);

/// Parallel-plate figure of a strip of width w at distance h from a plane.
Real plate_figure(Real w, Real h, Real er);

/// A strip of width w centred between two planes 2b apart, to one plane.
Real strip_figure(Real w, Real b, Real er);

/// One of two strips of width w at gap s between planes 2b apart, odd mode.
Real odd_strip_figure(Real w, Real b, Real s, Real er);

/// The same pair in even excitation.
Real even_strip_figure(Real w, Real b, Real s, Real er);

}  // namespace tracecalc
