// A differential signal travels in the odd mode and a common-mode one in the
// even mode, so alpha_diff is the odd mode's attenuation and alpha_cm the
// even one's. The conductor loss of each mode is the single line's form: the
// root sum of squares of the skin-effect figure and the strips' DC
// resistance (each strip carries the mode's current), the rule's recession
// taken linearly beyond a quarter of t or W.
#include "programs/tracecalc/pair_wave_figures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

void set_pair_wave_figures(cli::Row& row, const PairWaveInputs& in, std::vector<std::string>& notes) {
  if (in.length_mm) {
    const double length = *in.length_mm * kMetresPerMm;
    const double even = line_delay(length, in.efe).value() * 1e12, odd = line_delay(length, in.efo).value() * 1e12;
    row.set("delay_o", odd, "ps");
    row.set("delay_e", even, "ps");
    row.set("skew", even - odd, "ps");
  }
  if (!in.f_GHz) return;
  const double f = *in.f_GHz * 1e9;
  row.set("lambda_g_o", guided_wavelength(f, in.efo).value() / kMetresPerMm, "mm");
  row.set("lambda_g_e", guided_wavelength(f, in.efe).value() / kMetresPerMm, "mm");
  const Real64 delta = skin_depth(in.rho, f);
  const double delta_mm = delta.value() / kMetresPerMm;
  row.set("delta", delta.value() * 1e6, "um");

  std::optional<std::pair<double, double>> alpha_c;  // odd, even
  if (in.air_impedance_rise) {
    const double size = in.t_mm > 0 ? std::min(in.t_mm, in.W_mm) : in.W_mm;
    const double recession = std::min(delta_mm, size / 4);
    const auto [rise_e, rise_o] = in.air_impedance_rise(recession);
    const double scale = delta_mm / recession;
    const Real64 K = roughness_factor(in.rough_model, in.rough_mm * kMetresPerMm, delta);
    auto mode_loss = [&](double rise, double Z) {
      const double skin = incremental_inductance_loss(f, rise * scale, Z, K).value();
      if (in.t_mm <= 0) return skin;
      return std::hypot(skin, dc_strip_loss(in.rho, in.W_mm * kMetresPerMm, in.t_mm * kMetresPerMm, Z).value());
    };
    alpha_c = std::pair{mode_loss(rise_o, in.Zoo), mode_loss(rise_e, in.Zoe)};
    if (in.t_mm > 0 && in.t_mm < 3 * delta_mm)
      notes.push_back("t is only " + short_text(in.t_mm / delta_mm) +
                      " skin depths: the conductor loss passes from the skin effect to the strips' DC resistance "
                      "(the root sum of squares of the two)");
    if (in.t_mm <= 0 && delta_mm >= in.W_mm / 4)
      notes.push_back("the strips are hardly wider than a skin depth: give --t for the conductor loss");
  } else if (!in.missing.empty()) {
    notes.push_back(in.missing);
  }
  std::optional<std::pair<double, double>> alpha_d;
  if (in.tand)
    alpha_d = std::pair{dielectric_loss(f, in.er, in.efo, *in.tand).value(),
                        dielectric_loss(f, in.er, in.efe, *in.tand).value()};
  const double dB = decibels_per_neper();
  if (alpha_c) {
    row.set("alpha_c_o", alpha_c->first * dB, "dB/m");
    row.set("alpha_c_e", alpha_c->second * dB, "dB/m");
  }
  if (alpha_d) {
    row.set("alpha_d_o", alpha_d->first * dB, "dB/m");
    row.set("alpha_d_e", alpha_d->second * dB, "dB/m");
  }
  if (alpha_c && alpha_d) {
    const double diff = (alpha_c->first + alpha_d->first) * dB, cm = (alpha_c->second + alpha_d->second) * dB;
    row.set("alpha_diff", diff, "dB/m");
    row.set("alpha_cm", cm, "dB/m");
    if (in.length_mm) row.set("loss_diff", diff * *in.length_mm * kMetresPerMm, "dB");
  }
}

}  // namespace tracecalc
