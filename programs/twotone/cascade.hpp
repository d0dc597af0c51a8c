// The cascade of a receiver chain, stage after stage, in double precision:
// gain, noise figure by Friis's formula, noise temperature, third-order
// intercept and 1 dB compression, both referred to the chain's input. The
// intercept is the two-tone one of this program: the output intercept is
// the tone level plus half the products' distance below a tone, and the
// input intercept is the output one less the gain.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace twotone {

/// The reference temperature of noise figures, kelvin.
inline constexpr double kReferenceKelvin = 290.0;

/// One stage as given: a passive stage may give only its gain (a loss),
/// and its noise figure is then that loss.
struct Stage {
  std::string name;
  double gain_dB = 0.0;
  double nf_dB = 0.0;
  std::optional<double> iip3_dBm;  ///< none: the stage adds no distortion
  std::optional<double> p1db_dBm;  ///< input-referred; none: it does not compress
  bool nf_is_loss = false;         ///< the noise figure was not given: a passive stage's loss
};

/// A figure the chain cannot give in double precision (a gain product
/// beyond 10^308); the message names the stage.
class CascadeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A stage's own figures and the chain's from its input up to and
/// including this stage.
struct StageFigures {
  double T_K = 0.0;                  ///< the stage's noise temperature
  std::optional<double> stage_oip3_dBm;  ///< the stage's own output intercept
  double gain_dB = 0.0;              ///< the chain's
  double nf_dB = 0.0;
  double T_total_K = 0.0;
  /// Intercepts summed in power as if every stage's products added in
  /// phase (1/IIP3 = Σ G_before/IIP3_i), the worst case; and summed as
  /// root-sum-square (uncorrelated phases), the second figure.
  std::optional<double> iip3_dBm, oip3_dBm, iip3_rss_dBm, oip3_rss_dBm;
  std::optional<double> ip1db_dBm;  ///< the chain's input 1 dB compression
};

/// Noise temperature of a noise figure: T0·(10^(NF/10) − 1).
double noise_temperature_K(double nf_dB);

/// The figures after each stage, in the chain's order.
std::vector<StageFigures> cascade(const std::vector<Stage>& stages);

/// What a receiver with this noise figure and input intercept hears.
struct ReceiverFigures {
  double noise_floor_dBm = 0.0;  ///< k·T0·B·F at the input
  double sensitivity_dBm = 0.0;  ///< the noise floor plus the SNR asked for
  std::optional<double> sfdr_dB;  ///< 2/3·(IIP3 − noise floor); none without an IIP3
};

/// The noise floor for `bandwidth_Hz`, the sensitivity for `snr_dB`, and
/// the spurious-free dynamic range.
ReceiverFigures receiver_figures(double nf_dB, std::optional<double> iip3_dBm,
                                 double bandwidth_Hz, double snr_dB);

}  // namespace twotone
