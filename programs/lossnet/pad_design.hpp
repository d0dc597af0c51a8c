// Resistive pads of every common form between the terminations Z1 and Z2,
// in double precision: pi, tee, bridged tee, the minimum-loss L pad and
// the three-resistor splitter. Z1 and Z2 keep the sides they were given
// on; R1 is always the resistor nearest the Z1 side. A loss at the minimum
// gives the L pad, into which the pi and the tee both turn there.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "programs/lossnet/resistive_network.hpp"

namespace lossnet {

enum class PadType { Pi, Tee, BridgedTee, MinimumLoss, Splitter };

/// The type for its command-line name (pi, tee, bridged-tee, min-loss,
/// splitter); nothing for any other name.
std::optional<PadType> pad_type_named(std::string_view name);

/// A pad that cannot be built for these terminations and loss; the message
/// says why in the user's terms.
class PadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One resistor of a design: its name (R1...), where it sits, its value
/// and the nodes it joins (0 ground, 1 the Z1 port, 2 the Z2 port).
struct PlacedResistor {
  std::string name;
  std::string place;
  Resistor resistor;
};

struct PadDesign {
  std::string model;  ///< "pi", "tee", "bridged-tee", "min-loss L", "splitter"
  double loss = 0.0;  ///< the loss designed for, dB
  std::vector<PlacedResistor> resistors;
  /// The splitter's third port, terminated in this impedance; 0 for none.
  double third_port = 0.0;
  int node_count = 3;
};

/// The network of a design, with `values` in place of the designed ones
/// (for rounded values; empty keeps the design's). The splitter's third
/// termination comes last.
ResistiveNetwork network_of(const PadDesign& design, const std::vector<double>& values = {});

/// 20·log10(√r + √(r − 1)) with r the larger impedance over the smaller.
double minimum_loss_dB(double Z1, double Z2);

/// A loss this close to the minimum (dB) counts as the minimum: the pi's
/// or tee's arm at the smaller impedance would be beyond any real resistor.
inline constexpr double kAtMinimum_dB = 1e-6;

/// The design of `type` for Z1, Z2 (ohms, above 0) and `loss` (dB, needed
/// by pi, tee and bridged tee; the L pad and the splitter have their own).
/// Throws PadError when no such pad exists.
PadDesign design_pad(PadType type, double Z1, double Z2, std::optional<double> loss);

}  // namespace lossnet
