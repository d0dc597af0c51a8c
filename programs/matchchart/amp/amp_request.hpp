// What "matchchart amp" is asked to do, read from its options: the device's
// file and the frequencies, Z0, the circles asked for, the chart's file,
// and, when networks are named, the fit: the input and output networks'
// sections, the goal, the bounds, the standard series, the parts' Q and the
// Touchstone files to write. Every option is checked here, so that computing
// starts only on a sound request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/matchchart/amp/device_analysis.hpp"
#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/standard_values.hpp"
#include "programs/matchchart/fit/two_port.hpp"
#include "programs/matchchart/touchstone/network_file.hpp"
#include "programs/matchchart/touchstone/two_port_writer.hpp"

namespace matchchart::amp {

/// gain: the largest worst GT; noise: the least worst NF with GT >= the floor;
/// flat: every GT within [floor, floor + ripple].
enum class Goal { Gain, Noise, Flat };

struct FitPart {
  Network input;   ///< from the source's Z0 toward the device
  Network output;  ///< from the load's Z0 toward the device
  Goal goal = Goal::Gain;
  std::optional<double> min_gain_dB;  ///< --min-gain
  double ripple_dB = 0.5;
  FitBounds bounds;
  std::optional<ESeries> series;
  PartQ q;                 ///< infinite: ideal parts
  bool lossy = false;      ///< --q-l or --q-c given
  std::string write_s2p, write_s2p_input, write_s2p_output;
  touchstone::WrittenNumbers numbers = touchstone::WrittenNumbers::RI;
};

struct AmpRequest {
  std::string s2p;  ///< the device's file name
  touchstone::NetworkFile device;
  std::vector<double> frequencies;  ///< MHz, as given
  double Z0 = 50;
  CircleRequest circles;
  std::string plot;  ///< "" for none
  std::optional<FitPart> fit;  ///< when --input-network or --output-network is given
};

/// Reads and checks the options, and the device's file. Throws
/// cli::UsageError for a command line that cannot be run,
/// touchstone::FileFault for a file that cannot be read.
AmpRequest read_amp_request(const cli::Case& c);

/// The options of "matchchart amp".
std::vector<cli::Option> amp_options();

}  // namespace matchchart::amp
