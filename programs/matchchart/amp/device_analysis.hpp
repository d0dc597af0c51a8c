// The device at one frequency: its S-parameters against Z0 taken from the
// file (interpolated between its frequencies, never beyond them), its
// noise parameters when the file has them there, and every figure of
// amplifier_figures that the table and the charts show, with the circles
// asked for by noise figure and gain in dB.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "programs/matchchart/amp/amplifier_figures.hpp"
#include "programs/matchchart/touchstone/network_file.hpp"

namespace matchchart::amp {

/// The circles asked for: noise figures, available and operating gains, dB.
struct CircleRequest {
  std::vector<double> nf_dB;
  std::vector<double> ga_dB;
  std::vector<double> gp_dB;
};

/// A circle asked for by its value in dB; none where no termination has it.
struct ValueCircle {
  double dB = 0;
  std::optional<Circle> circle;
};

struct DeviceAnalysis {
  double F = 0;  ///< MHz
  TwoPortMatrix S;
  Stability stability;
  std::optional<GreatestGain> greatest;
  std::optional<double> unilateral_max;  ///< GTU max, for a device with S12 = 0
  std::optional<ConjugateMatch> match;
  std::optional<UnilateralMerit> merit;
  std::optional<NoiseParameters> noise;
  std::vector<ValueCircle> noise_circles, available_circles, operating_circles;
  std::vector<std::string> notes;
};

/// The analysis at `F` MHz; none (with the reason in `note`) beyond the
/// file's range or where the file's references cannot be changed to Z0.
std::optional<DeviceAnalysis> analyse_device(const touchstone::NetworkFile& file, double F, double Z0,
                                             const CircleRequest& circles, std::string& note);

}  // namespace matchchart::amp
