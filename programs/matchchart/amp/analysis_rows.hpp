// The device's figures as result rows, one per frequency, for the table,
// CSV and JSON of the command-line layer: magnitudes bare, angles in
// degrees, gains and noise figures in dB, Rn in ohms, each circle as its
// centre (magnitude, angle) and radius; a frequency with no figures is a
// failed row with the reason.
#pragma once

#include <optional>
#include <string>

#include "cli/results.hpp"
#include "programs/matchchart/amp/device_analysis.hpp"

namespace matchchart::amp {

/// The row of one frequency: `analysis` none with `note` the reason.
void analysis_row(cli::Row& row, double F, const std::optional<DeviceAnalysis>& analysis, const std::string& note);

/// |c| and its angle in degrees as fields `name` and `name`_ang.
void set_polar(cli::Row& row, const std::string& name, Complex c);

}  // namespace matchchart::amp
