// The figures of a symmetric pair at one frequency, per mode, set into a
// command-line row: each mode's guided wavelength, conductor loss (Wheeler's
// rule on that mode's impedance) and dielectric loss (that mode's filling
// factor), the differential signal's attenuation (the odd mode's) and the
// common-mode signal's (the even mode's); with a length each mode's delay,
// the skew between them and the differential loss. Lengths in mm, the
// frequency in GHz.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "programs/tracecalc/line_loss.hpp"

namespace cli {
class Row;
}

namespace tracecalc {

struct PairWaveInputs {
  double Zoe = 0, Zoo = 0;  ///< each mode's impedance at f (ohms)
  double efe = 0, efo = 0;  ///< each mode's permittivity at f
  double er = 0;
  std::optional<double> f_GHz;
  std::optional<double> length_mm;
  std::optional<double> tand;
  double rho = kCopperResistivity;
  double rough_mm = 0;
  RoughnessModel rough_model = RoughnessModel::Hammerstad;
  /// The rise of the even and odd impedances in air when every metal
  /// surface recedes by half of delta_mm; empty without a model for it.
  std::function<std::pair<double, double>(double delta_mm)> air_impedance_rise;
  double W_mm = 0;  ///< each strip's width
  double t_mm = 0;  ///< their thickness (0: thin sheets)
  std::string missing;  ///< why there is no conductor loss, where there is none
};

void set_pair_wave_figures(cli::Row& row, const PairWaveInputs& in, std::vector<std::string>& notes);

}  // namespace tracecalc
