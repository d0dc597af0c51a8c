// Zero-thickness strips centred between two ground planes in a homogeneous
// dielectric. Every figure here is taken to one of the two planes; the line
// totals count both planes. No effective permittivity: it is er itself.
#pragma once

#include "programs/tracecalc/figures.hpp"

namespace tracecalc {

/// Admittance (mhos) of one strip of width W, Hg from each plane.
Real stripline_single(Real W, Real Hg, Real er);

struct StriplineCoupled {
  Real Yoo_a;  ///< odd-mode admittance of line a, mhos
  Real Yoo_b;
  Real Yoe_a;  ///< even-mode admittance of line a, mhos
  Real Yoe_b;
};

/// Two edge-coupled strips of widths Wa and Wb at gap S, Hg from each plane.
StriplineCoupled stripline_coupled(Real Wa, Real Wb, Real Hg, Real S, Real er);

}  // namespace tracecalc
