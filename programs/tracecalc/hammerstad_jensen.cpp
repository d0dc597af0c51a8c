// The thickness correction widens the strip by du1 for the air line and by
// the smaller dur (scaled by 1/cosh(sqrt(er - 1))) for the dielectric one;
// the ratio of the two air impedances then corrects the permittivity, and
// the impedance is the air impedance at ur over the thin-strip root of the
// permittivity at ur.
#include "programs/tracecalc/hammerstad_jensen.hpp"

#include <numbers>
#include <stdexcept>

namespace tracecalc {

namespace {

void require(bool holds, const char* message) {
  if (!holds) throw std::domain_error(message);
}

}  // namespace

Real64 hj_air_impedance(Real64 u) {
  Real64 f = 6.0 + (2.0 * kPi - 6.0) * console::exp(-console::pow(30.666 / u, Real64(0.7528)));
  Real64 two_over_u = 2.0 / u;
  Real64 inside = f / u + console::sqrt(1.0 + two_over_u * two_over_u);
  return kFreeSpaceImpedance / (2.0 * kPi) * console::log(inside);
}

Real64 hj_effective_permittivity(Real64 u, Real64 er) {
  Real64 u4 = console::pow(u, 4);
  Real64 u52 = u / 52.0;
  Real64 a = 1.0 + console::log((u4 + u52 * u52) / (u4 + 0.432)) / 49.0 +
             console::log(1.0 + console::pow(u / 18.1, 3)) / 18.7;
  Real64 b = 0.564 * console::pow((er - 0.9) / (er + 3.0), Real64(0.053));
  return (er + 1.0) / 2.0 + (er - 1.0) / 2.0 * console::pow(1.0 + 10.0 / u, -a * b);
}

HjWidening hj_widening(Real64 u, Real64 tn, Real64 er) {
  Real64 tanh_root = console::tanh(console::sqrt(6.517 * u));
  Real64 coth2 = 1.0 / (tanh_root * tanh_root);
  Real64 du1 = tn / kPi * console::log(1.0 + 4.0 * std::numbers::e / (tn * coth2));
  Real64 dur = 0.5 * du1 * (1.0 + 1.0 / std::cosh(console::sqrt(er - 1.0).value()));
  return {du1, dur};
}

HjMicrostrip hj_microstrip(Real64 W, Real64 h, Real64 t, Real64 er) {
  require(W.value() > 0, "the strip width must be positive");
  require(h.value() > 0, "the substrate height must be positive");
  require(t.value() >= 0, "the strip thickness must not be negative");
  require(er.value() >= 1, "the permittivity must be at least 1");

  const Real64 u = W / h;
  HjMicrostrip line;
  if (t.value() == 0) {
    line.eff = hj_effective_permittivity(u, er);
    line.Zo = hj_air_impedance(u) / console::sqrt(line.eff);
    line.ur = u;
    return line;
  }
  const HjWidening widening = hj_widening(u, t / h, er);
  Real64 u1 = u + widening.du1;
  Real64 ur = u + widening.dur;
  const Real64 Z01_ur = hj_air_impedance(ur);
  const Real64 ratio = hj_air_impedance(u1) / Z01_ur;
  const Real64 eff_ur = hj_effective_permittivity(ur, er);
  line.eff = eff_ur * ratio * ratio;
  // The impedance takes the thin-strip permittivity at ur, not the
  // corrected one: the correction already sits in the widening, and dividing
  // by the corrected permittivity counts it twice (0.4 % high on 35 um over
  // 1.6 mm FR-4, up to 16 % on thin substrates; a field solve agrees with
  // this form).
  line.Zo = Z01_ur / console::sqrt(eff_ur);
  line.ur = ur;
  return line;
}

std::vector<std::string> hj_validity_notes(Real64 W, Real64 h, Real64 er) {
  std::vector<std::string> notes;
  const double u = (W / h).value();
  if (u < 0.01 || u > 100)
    notes.push_back("W/H outside 0.01 to 100, where the Hammerstad-Jensen model holds");
  if (er.value() > 128) notes.push_back("er above 128, where the Hammerstad-Jensen model holds");
  return notes;
}

Real64 hj_air_line_impedance(Real64 W, Real64 h, Real64 t) {
  return hj_microstrip(W, h, t, 1.0).Zo;
}

}  // namespace tracecalc
