// A two-port file's figures between its frequencies: each S-parameter
// interpolated linearly in frequency on its magnitude and on its unwrapped
// phase (the step between neighbours taken as the turn of less than half a
// circle), then referred to Z0 at both ports; the noise parameters the same
// way (NFmin in dB and Rn linearly, Gamma_opt on magnitude and phase).
// Nothing is extrapolated: beyond the file's range there is no value.
#pragma once

#include <optional>
#include <string>

#include "programs/matchchart/touchstone/network_file.hpp"

namespace matchchart::touchstone {

struct NoiseParameters {
  double NFmin_dB = 0;
  Complex Gamma_opt;  ///< against Z0
  double Rn = 0;      ///< ohms
};

/// S against Z0 at both ports at `F` MHz; none outside the file's range or
/// where the references cannot be changed to Z0.
std::optional<TwoPortMatrix> s_parameters_at(const NetworkFile& file, double F, double Z0);

/// The noise parameters at `F` MHz with Gamma_opt against Z0; none outside
/// the range of the noise data (and for a file without it).
std::optional<NoiseParameters> noise_parameters_at(const NetworkFile& file, double F, double Z0);

/// "435.0 MHz is beyond the file's range, 100.0 to 400.0 MHz; not extrapolated"
/// for the network data, or "" within it.
std::string range_note(const NetworkFile& file, double F);
/// The same for the noise data: "no noise data" for a file without it.
std::string noise_range_note(const NetworkFile& file, double F);

/// a + (b - a) t on magnitude and the shorter turn of phase.
Complex interpolate_polar(Complex a, Complex b, double t);

}  // namespace matchchart::touchstone
