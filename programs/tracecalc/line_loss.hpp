// Attenuation of a quasi-TEM line, in SI units (m, Hz, ohm·m): the skin
// depth of its conductors, the roughness factor of their surface, the
// conductor loss by Wheeler's incremental-inductance rule from the change of
// the line's impedance in air when every conductor surface recedes by half
// a skin depth, the dielectric loss with the filling factor, and the line's
// R, L, G, C per metre. Attenuations are returned in Np/m.
#pragma once

#include <string_view>

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// Resistivity of annealed copper, ohm·m.
inline constexpr double kCopperResistivity = 1.72e-8;

/// dB in one neper (20/ln 10).
double decibels_per_neper();

/// δ = sqrt(ρ/(π·f·μ0)), m, for ρ in ohm·m and f in Hz (both positive).
Real64 skin_depth(Real64 rho, Real64 f);

enum class RoughnessModel { Hammerstad, Groiss };

/// "hammerstad" or "groiss"; false for any other word.
bool roughness_model_named(std::string_view name, RoughnessModel& model);
const char* roughness_model_name(RoughnessModel model);

/// The factor by which a surface of RMS roughness `rms` (m) raises the
/// conductor loss at skin depth δ: 1 for a smooth surface, towards 2.
Real64 roughness_factor(RoughnessModel model, Real64 rms, Real64 delta);

/// αc = π·f·ΔZ/(c·Zo)·K, Np/m: ΔZ is the rise of the air impedance when the
/// conductors recede by δ/2, Zo the line's own impedance, K the roughness
/// factor.
Real64 incremental_inductance_loss(Real64 f, Real64 delta_Z, Real64 Zo, Real64 roughness);

/// αc = R/(2·Zo), Np/m, for a strip whose current fills it (δ ≥ t): R is its
/// DC resistance per metre ρ/(W·t), lengths in m.
Real64 dc_strip_loss(Real64 rho, Real64 W, Real64 t, Real64 Zo);

/// αd = π·f/c · er/sqrt(ef) · (ef − 1)/(er − 1) · tanδ, Np/m; for a
/// homogeneous dielectric (ef = er, the filling factor 1) π·f·sqrt(er)·tanδ/c.
Real64 dielectric_loss(Real64 f, Real64 er, Real64 ef, Real64 tand);

/// The line per metre, from its impedance, permittivity and attenuations.
struct LineConstants {
  Real64 R;  ///< ohm/m
  Real64 L;  ///< H/m
  Real64 G;  ///< S/m
  Real64 C;  ///< F/m
};
LineConstants line_constants(Real64 Zo, Real64 ef, Real64 alpha_c, Real64 alpha_d);

}  // namespace tracecalc
