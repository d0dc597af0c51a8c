// Without a frequency only the delay of --len is known. The conductor loss
// of metal of thickness t passes smoothly from the strip's DC resistance to
// the skin effect (the root sum of squares of the two); below three skin
// depths the row says so. The total attenuation is
// given only where both its parts are known.
#include "programs/tracecalc/wave_figures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/results.hpp"
#include "programs/tracecalc/line_length.hpp"

namespace tracecalc {

namespace {

constexpr double kMetresPerMm = 1e-3;

std::string short_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

}  // namespace

void set_wave_figures(cli::Row& row, const WaveInputs& in, std::vector<std::string>& notes) {
  if (in.length_mm && !in.f_GHz)
    row.set("delay", line_delay(*in.length_mm * kMetresPerMm, in.ef).value() * 1e12, "ps");
  if (!in.f_GHz) return;

  const double f = *in.f_GHz * 1e9;
  const Real64 lambda = guided_wavelength(f, in.ef);
  row.set("lambda_g", lambda.value() / kMetresPerMm, "mm");
  if (in.length_mm) {
    const double length = *in.length_mm * kMetresPerMm;
    row.set("elec_len", electrical_degrees(length, lambda).value(), "deg");
    row.set("delay", line_delay(length, in.ef).value() * 1e12, "ps");
  } else if (in.degrees) {
    const Real64 length = length_for_degrees(*in.degrees, lambda);
    row.set("len", length.value() / kMetresPerMm, "mm");
    row.set("delay", line_delay(length, in.ef).value() * 1e12, "ps");
  }

  const Real64 delta = skin_depth(in.rho, f);
  row.set("delta", delta.value() * 1e6, "um");

  std::optional<double> alpha_c;
  const Conductors& k = in.conductors;
  const double delta_mm = delta.value() / kMetresPerMm;
  if (k.air_impedance_rise && k.t_mm == 0 && delta_mm >= k.W_mm) {
    notes.push_back("the strip is narrower than a skin depth: no conductor loss without --t");
  } else if (k.air_impedance_rise && k.t_mm > 0) {
    // One form from DC to the skin effect: the root sum of squares of the
    // strip's DC resistance and the skin-effect loss. The skin-effect loss
    // is Wheeler's rule, whose recession is linear in the skin depth while
    // it is small against the metal; beyond a quarter of t (or W) it is
    // extrapolated linearly from there, so the rule never recedes the metal
    // past itself and its figure falls as 1/sqrt(f) at low f as it should.
    const double reach = std::min(k.t_mm, k.W_mm) / 4;
    const double recession = std::min(delta_mm, reach);
    const double rise = k.air_impedance_rise(recession) * (delta_mm / recession);
    const Real64 K = roughness_factor(in.rough_model, in.rough_mm * kMetresPerMm, delta);
    const double skin = incremental_inductance_loss(f, rise, in.Zo, K).value();
    const double dc = dc_strip_loss(in.rho, k.W_mm * kMetresPerMm, k.t_mm * kMetresPerMm, in.Zo).value();
    alpha_c = std::hypot(skin, dc);
    if (k.t_mm < 3 * delta_mm)
      notes.push_back("t is only " + short_text(k.t_mm / delta_mm) +
                      " skin depths: the conductor loss passes from the skin effect to the strip's DC resistance "
                      "(the root sum of squares of the two)");
  } else if (k.air_impedance_rise) {
    const Real64 K = roughness_factor(in.rough_model, in.rough_mm * kMetresPerMm, delta);
    alpha_c = incremental_inductance_loss(f, k.air_impedance_rise(delta_mm), in.Zo, K).value();
  } else if (!k.missing.empty()) {
    notes.push_back(k.missing);
  }

  std::optional<double> alpha_d;
  if (in.tand) alpha_d = dielectric_loss(f, in.er, in.ef, *in.tand).value();

  const double dB = decibels_per_neper();
  if (alpha_c) row.set("alpha_c", *alpha_c * dB, "dB/m");
  if (alpha_d) row.set("alpha_d", *alpha_d * dB, "dB/m");
  if (alpha_c && alpha_d) {
    const double alpha = (*alpha_c + *alpha_d) * dB;
    row.set("alpha", alpha, "dB/m");
    if (in.length_mm) row.set("loss", alpha * *in.length_mm * kMetresPerMm, "dB");
  }

  const LineConstants line = line_constants(in.Zo, in.ef, alpha_c.value_or(0), alpha_d.value_or(0));
  if (alpha_c) row.set("R", line.R.value(), "ohms/m");
  row.set("L", line.L.value() * 1e9, "nH/m");
  if (alpha_d) row.set("G", line.G.value() * 1e3, "mS/m");
  row.set("C", line.C.value() * 1e12, "pF/m");
}

}  // namespace tracecalc
