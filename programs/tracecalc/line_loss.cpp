// The filling factor (ef − 1)/(er − 1)·er/ef is the share of the electric
// energy in the dielectric; at er = 1 it is taken as 1 (no dielectric to
// lose in makes the tangent irrelevant, and the homogeneous form is the
// limit), so that no 0/0 arises.
#include "programs/tracecalc/line_loss.hpp"

#include <cmath>
#include <stdexcept>

#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

// About 8.686; multiplying a loss in Np/m by it gives dB/m.
double decibels_per_neper() { return 20.0 / std::log(10.0); }

Real64 skin_depth(Real64 rho, Real64 f) {
  // The negated comparison refuses a NaN as well as zero and negative values.
  if (!(rho.value() > 0)) throw std::domain_error("the resistivity must be positive");
  if (!(f.value() > 0)) throw std::domain_error("the frequency must be positive");
  return console::sqrt(rho / (kPi * f * kVacuumPermeability));
}

// The match is exact and case-sensitive. On false, model keeps the value the caller gave it.
bool roughness_model_named(std::string_view name, RoughnessModel& model) {
  if (name == "hammerstad") {
    model = RoughnessModel::Hammerstad;
    return true;
  }
  if (name == "groiss") {
    model = RoughnessModel::Groiss;
    return true;
  }
  return false;
}

const char* roughness_model_name(RoughnessModel model) {
  switch (model) {
    case RoughnessModel::Hammerstad: return "hammerstad";
    case RoughnessModel::Groiss: return "groiss";
  }
  return "";
}

Real64 roughness_factor(RoughnessModel model, Real64 rms, Real64 delta) {
  if (rms.value() < 0) throw std::domain_error("the roughness must not be negative");
  // Must come before the switch, since the Groiss form divides by rms.
  if (rms.value() == 0) return 1.0;
  switch (model) {
    case RoughnessModel::Hammerstad: {
      const Real64 ratio = rms / delta;
      // The arctangent tends to pi/2, which caps the factor at 2. For rms 1 um and delta 2.0873 um
      // the ratio is 0.479 and the factor 1.198.
      return 1.0 + 2.0 / kPi * console::atan(1.4 * ratio * ratio);
    }
    case RoughnessModel::Groiss:
      return 1.0 + console::exp(-console::pow(delta / (2.0 * rms), Real64(1.6)));
  }
  return 1.0;
}

// The speed of light appears without ef because delta_Z is a change of the impedance in air.
Real64 incremental_inductance_loss(Real64 f, Real64 delta_Z, Real64 Zo, Real64 roughness) {
  return kPi * f * delta_Z / (kSpeedOfLight * Zo) * roughness;
}

Real64 dc_strip_loss(Real64 rho, Real64 W, Real64 t, Real64 Zo) {
  const Real64 R = rho / (W * t);
  return R / (2.0 * Zo);
}

Real64 dielectric_loss(Real64 f, Real64 er, Real64 ef, Real64 tand) {
  if (tand.value() < 0) throw std::domain_error("the loss tangent must not be negative");
  const Real64 k0 = kPi * f / kSpeedOfLight;
  // When ef equals er the general form gives the same value, as er/sqrt(er) is sqrt(er).
  if (er.value() == ef.value() || er.value() == 1) return k0 * console::sqrt(er) * tand;
  return k0 * er / console::sqrt(ef) * (ef - 1.0) / (er - 1.0) * tand;
}

// Both attenuations must be in Np/m, not dB/m. For Zo = 50 and alpha_c = 0.04, R is 4 ohm/m.
LineConstants line_constants(Real64 Zo, Real64 ef, Real64 alpha_c, Real64 alpha_d) {
  const Real64 root = console::sqrt(ef);
  LineConstants line;
  line.L = Zo * root / kSpeedOfLight;
  line.C = root / (kSpeedOfLight * Zo);
  line.R = 2.0 * Zo * alpha_c;
  line.G = 2.0 * alpha_d / Zo;
  return line;
}

}  // namespace tracecalc
