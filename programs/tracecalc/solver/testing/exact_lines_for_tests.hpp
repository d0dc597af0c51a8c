// Lines whose impedance is known exactly, as the tests' references: thin
// strips whose conformal maps are closed (Cohn's stripline and coupled
// stripline, coplanar lines on a dielectric half-space). Written from the
// papers' formulas, apart from the program's own models.
#pragma once

namespace tracecalc::solver {

/// The impedance of free space, mu0·c in ohms (not 120·pi).
inline constexpr double kEta0 = 376.730313668;

/// K(k)/K(k') of the complete elliptic integrals, from the arithmetic-geometric mean.
double k_ratio(double k);

/// Cohn (1954): a thin strip W centred between planes b apart.
double cohn_stripline(double W, double b, double er);
/// Cohn (1955): the even and odd modes of edge-coupled thin strips W, gap S.
double cohn_even(double W, double S, double b, double er);
double cohn_odd(double W, double S, double b, double er);

/// Thin conductors on the face of a dielectric half-space, eff = (er + 1)/2:
/// a coplanar waveguide (strip W, gaps S) and coplanar strips (W each, gap S).
double half_space_cpw(double W, double S, double er);
double half_space_strips(double W, double S, double er);

}  // namespace tracecalc::solver
