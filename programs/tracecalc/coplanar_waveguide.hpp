// Coplanar waveguide in double precision: a centre strip W between gaps S
// and wide ground planes on a substrate of height h, zero thickness, by
// conformal mapping; plain (air under the substrate) or conductor-backed
// (a ground plane under it); with a metal thickness by Gupta et al.'s
// corrections. Lengths in any one unit.
#pragma once

#include <string>
#include <vector>

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

struct CoplanarWaveguide {
  Real64 Zo;   ///< ohms
  Real64 eff;  ///< effective permittivity
};

/// W, S and h must be positive and er at least 1: anything else throws
/// std::domain_error with a message naming the value. eta0 is the exact one.
CoplanarWaveguide coplanar_waveguide(Real64 W, Real64 S, Real64 h, Real64 er, bool grounded);

/// The same with metal of thickness t >= 0 (t = 0: the thin line): the
/// slot walls' air capacitance in the permittivity and the effective slot
/// width in the impedance, after Gupta, Garg, Bahl and Bhartia (Microstrip
/// Lines and Slotlines, 2nd ed., ch. 7).
CoplanarWaveguide coplanar_waveguide_with_thickness(Real64 W, Real64 S, Real64 h, Real64 t, Real64 er, bool grounded);

/// The same line with the substrate infinitely thick: eff = (er + 1)/2 and
/// Zo = eta0/4/sqrt(eff) · K(k0')/K(k0).
CoplanarWaveguide coplanar_waveguide_thick_substrate(Real64 W, Real64 S, Real64 er);

/// The permittivity at f (GHz) of a plain CPW (no ground plane below) after
/// Frankel et al. (IEEE Trans. MTT 39(6), 1991): sqrt(eff(f)) = sqrt(eq) +
/// (sqrt(er) - sqrt(eq))/(1 + a·(f/fTE)^-1.8), fTE = c/(4h·sqrt(er - 1)),
/// from the quasi-static eq; lengths in mm. Fitted over 0.1 <= W/S <= 5,
/// 0.1 <= W/h <= 5, 1.5 <= er <= 50 and f up to 10·fTE.
Real64 frankel_cpw_permittivity(Real64 f_GHz, Real64 W, Real64 S, Real64 h, Real64 er, Real64 eq);

/// Notes where the dispersion leaves its fitted range; empty inside.
std::vector<std::string> frankel_validity_notes(double f_GHz, double W, double S, double h, double er);

/// The rise of the line's impedance in air (ohms) when every metal surface
/// recedes by delta/2 (Wheeler's incremental-inductance rule; delta below W
/// and t): the strip's edges and the slots by the thick closed form, the
/// metal's thinning by the slots' side walls as parallel plates S apart,
/// dZ = 2·Z_air²·delta/(eta0·S). delta > 0.
Real64 cpw_air_impedance_rise(Real64 W, Real64 S, Real64 h, Real64 t, bool grounded, Real64 delta);

/// Notes where the thickness correction leaves its range (d above S/2:
/// measured up to 8 % off the field solver there); empty elsewhere. The
/// measured bound of every cell of the geometry is model_bounds'.
std::vector<std::string> cpw_validity_notes(double W, double S, double t);

}  // namespace tracecalc
