// The figures of a line at one frequency that every structure shares, set
// into a command-line row: guided wavelength, electrical length or the
// length for an electrical length, delay, skin depth, conductor and
// dielectric loss, and R, L, G, C per metre. Lengths come in mm and the
// frequency in GHz, as the options take them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "programs/tracecalc/line_loss.hpp"

namespace cli {
class Row;
}

namespace tracecalc {

/// What the loss rule needs of a line's conductors.
struct Conductors {
  /// The rise of the line's impedance in air (ohms) when every conductor
  /// surface recedes by half of `delta_mm`; empty where the structure has
  /// no model for it.
  std::function<double(double delta_mm)> air_impedance_rise;
  double W_mm = 0;  ///< strip width, for the DC resistance
  double t_mm = 0;  ///< strip thickness; 0 where it is not known
  /// Why there is no conductor loss, where there is none ("needs --t").
  std::string missing;
};

struct WaveInputs {
  double Zo = 0;   ///< the line's impedance at f (ohms)
  double ef = 0;   ///< effective permittivity at f
  double er = 0;
  std::optional<double> f_GHz;
  std::optional<double> length_mm;   ///< --len
  std::optional<double> degrees;     ///< --deg
  std::optional<double> tand;
  double rho = kCopperResistivity;   ///< ohm·m
  double rough_mm = 0;               ///< RMS
  RoughnessModel rough_model = RoughnessModel::Hammerstad;
  Conductors conductors;
};

/// Sets the figures the inputs allow and adds the notes they call for.
void set_wave_figures(cli::Row& row, const WaveInputs& in, std::vector<std::string>& notes);

}  // namespace tracecalc
