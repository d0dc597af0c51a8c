// The chain is summed in linear power ratios and milliwatts; each gain
// before a stage is kept in dB and turned into a ratio only with the term
// it divides, so a long chain of large gains or losses overflows only
// where a figure itself leaves double precision, and that is reported.
#include "programs/twotone/cascade.hpp"

#include <cmath>

namespace twotone {

namespace {

// Boltzmann's constant, J/K (exact since the 2019 SI).
constexpr double kBoltzmann = 1.380649e-23;

double ratio(double dB) { return std::pow(10.0, dB / 10.0); }
double decibels(double ratio) { return 10.0 * std::log10(ratio); }

/// A finite figure, or a CascadeError naming the stage and the figure.
double checked(double value, const Stage& stage, const char* figure) {
  if (!std::isfinite(value)) {
    throw CascadeError("the chain's " + std::string(figure) + " through stage '" + stage.name +
                       "' is beyond what double precision holds");
  }
  return value;
}

}  // namespace

double noise_temperature_K(double nf_dB) { return kReferenceKelvin * (ratio(nf_dB) - 1.0); }

std::vector<StageFigures> cascade(const std::vector<Stage>& stages) {
  std::vector<StageFigures> figures;
  figures.reserve(stages.size());
  double gain_before_dB = 0.0;
  double excess_noise = 0.0;     // F_total − 1
  double inverse_ip3 = 0.0;      // 1/IIP3 in 1/mW, coherent
  double inverse_ip3_sq = 0.0;   // (1/IIP3)², root-sum-square
  double inverse_p1db = 0.0;     // 1/IP1dB in 1/mW
  bool any_ip3 = false;
  bool any_p1db = false;
  for (const Stage& stage : stages) {
    StageFigures f;
    f.T_K = checked(noise_temperature_K(stage.nf_dB), stage, "noise temperature");
    // A noiseless stage adds nothing, however much loss comes before it.
    if (stage.nf_dB != 0.0) {
      excess_noise += checked((ratio(stage.nf_dB) - 1.0) * ratio(-gain_before_dB), stage,
                              "noise figure");
    }
    if (stage.iip3_dBm) {
      f.stage_oip3_dBm = *stage.iip3_dBm + stage.gain_dB;
      // The stage's intercept referred to the chain's input: G_before/IIP3.
      double term = checked(ratio(gain_before_dB - *stage.iip3_dBm), stage, "intercept");
      inverse_ip3 += term;
      inverse_ip3_sq += checked(term * term, stage, "intercept");
      any_ip3 = true;
    }
    if (stage.p1db_dBm) {
      inverse_p1db += checked(ratio(gain_before_dB - *stage.p1db_dBm), stage, "compression");
      any_p1db = true;
    }
    gain_before_dB += stage.gain_dB;
    f.gain_dB = gain_before_dB;
    f.nf_dB = checked(decibels(1.0 + excess_noise), stage, "noise figure");
    f.T_total_K = checked(kReferenceKelvin * excess_noise, stage, "noise temperature");
    if (any_ip3) {
      f.iip3_dBm = checked(-decibels(inverse_ip3), stage, "intercept");
      f.oip3_dBm = *f.iip3_dBm + f.gain_dB;
      f.iip3_rss_dBm = checked(-0.5 * decibels(inverse_ip3_sq), stage, "intercept");
      f.oip3_rss_dBm = *f.iip3_rss_dBm + f.gain_dB;
    }
    if (any_p1db) f.ip1db_dBm = checked(-decibels(inverse_p1db), stage, "compression");
    figures.push_back(f);
  }
  return figures;
}

ReceiverFigures receiver_figures(double nf_dB, std::optional<double> iip3_dBm,
                                 double bandwidth_Hz, double snr_dB) {
  ReceiverFigures r;
  // k·T0·B in mW, in dBm: −173.98 dBm per hertz at 290 K.
  r.noise_floor_dBm = decibels(kBoltzmann * kReferenceKelvin * bandwidth_Hz * 1000.0) + nf_dB;
  r.sensitivity_dBm = r.noise_floor_dBm + snr_dB;
  if (iip3_dBm) r.sfdr_dB = 2.0 / 3.0 * (*iip3_dBm - r.noise_floor_dBm);
  return r;
}

}  // namespace twotone
