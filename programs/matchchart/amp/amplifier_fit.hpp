// Both matching networks of an amplifier fitted at once: the input network
// between the source's Z0 and the device, the output network between the
// device and the load's Z0, their free values found by the fit's seeded
// global minimax search for the goal over every frequency, each candidate
// kept where both terminations it presents are stable. The whole amplifier
// is worked as a cascade of chain matrices, so its GT, VSWR and K are its
// own; the noise figure adds the input network's loss (a passive network at
// the standard temperature has the noise factor 1/GA).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "programs/matchchart/amp/amp_request.hpp"
#include "programs/matchchart/amp/device_analysis.hpp"

namespace matchchart::amp {

/// The least stability margin a fitted termination keeps: 1 - |Gamma_in|
/// and 1 - |Gamma_out| at or above it at every frequency.
inline constexpr double kLeastMargin = 0.02;

/// The whole amplifier at one frequency.
struct AmplifierPoint {
  double F = 0;           ///< MHz
  Complex GammaS, GammaL;  ///< what the networks present to the device
  TwoPortMatrix S;         ///< of the whole amplifier, against Z0
  double GT_dB = 0;
  std::optional<double> NF_dB;   ///< with noise data
  double input_loss_dB = 0;      ///< the input network's own loss, 1/GA in dB
  double input_vswr = 0, output_vswr = 0;  ///< infinite where |S11| or |S22| >= 1
  std::optional<double> K;       ///< of the whole amplifier
  std::optional<double> mu;
  double source_margin = 0;      ///< 1 - |Gamma_out| of the device with GammaS
  double load_margin = 0;        ///< 1 - |Gamma_in| of the device with GammaL
};

/// A design: the two networks (empty for the device alone) and its points;
/// `worst` is the goal's figure (worst GT for gain, worst NF for noise, the
/// worst distance outside the band for flat); `met` whether the goal holds
/// and every termination is stable.
struct AmplifierDesign {
  Network input, output;
  std::vector<AmplifierPoint> points;
  double worst = 0;
  bool stable = false;
  bool met = false;
};

struct AmplifierFitOutcome {
  AmplifierDesign alone;                    ///< the device between Z0 and Z0
  AmplifierDesign fitted;                   ///< ideal values (with the parts' Q when given)
  std::optional<AmplifierDesign> standard;  ///< with --series
  std::vector<std::string> notes;
  const AmplifierDesign& built() const { return standard ? *standard : fitted; }
};

/// The design's figures at each analysed frequency.
AmplifierDesign evaluate_design(const Network& input, const Network& output,
                                const std::vector<DeviceAnalysis>& device, double Z0, const FitPart& fit);

/// Fits both networks. Throws cli::UsageError for a goal the data cannot
/// serve (noise without noise data at every frequency), bounds that are not
/// a range or a network of more than four sections.
AmplifierFitOutcome fit_amplifier(const std::vector<DeviceAnalysis>& device, double Z0, const FitPart& fit);

/// The chain matrix of a network as the fit builds it (port 1 the device's
/// side, port 2 the Z0 end), and turned round (port 1 the Z0 end).
TwoPortMatrix network_chain(const Network& network, double F, PartQ q);
TwoPortMatrix reversed(const TwoPortMatrix& chain);

/// The whole amplifier's S against Z0: the input network turned round, the
/// device, the output network. None where the device has no chain matrix.
std::optional<TwoPortMatrix> amplifier_scattering(const Network& input, const TwoPortMatrix& device_S,
                                                  const Network& output, double F, double Z0, PartQ q);

}  // namespace matchchart::amp
