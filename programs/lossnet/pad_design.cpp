// The design formulas, with K = 10^(L/10) the power ratio of the loss:
//   pi:   series (K−1)/2·√(Z1·Z2/K), shunt at Zi 1/((K+1)/((K−1)·Zi) − 1/series)
//   tee:  shunt 2·√(K·Z1·Z2)/(K−1), series at Zi Zi·(K+1)/(K−1) − shunt
//   bridged tee (Z0 both sides): arms Z0, bridge Z0·(√K−1), shunt Z0/(√K−1)
//   L:    series at the larger Zh √(Zh·(Zh−Zl)), shunt at the smaller Zl·√(Zh/(Zh−Zl))
//   splitter: three arms Z0/3 to one node, 6.02 dB to each output.
#include "programs/lossnet/pad_design.hpp"

#include <cmath>
#include <cstdio>

namespace lossnet {

namespace {

// Turns two terminations and a loss into named resistors tied to numbered nodes. design_pad is the
// way in: it refuses bad terminations first, settles the L pad and the splitter before it looks at
// the loss, then holds the loss against the minimum and works out a pi, tee or bridged tee.
// network_of makes a circuit of the result, ready for analysis. Refusals leave as PadError, their
// numbers written to six significant digits.
std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string terminations_text(double Z1, double Z2) {
  return "Z1 " + number_text(Z1) + " ohm, Z2 " + number_text(Z2) + " ohm";
}

PlacedResistor placed(std::string name, std::string place, int a, int b, double ohms) {
  return PlacedResistor{std::move(name), std::move(place), Resistor{a, b, ohms}};
}

// The equality test has to come first, because the shunt divides by high − low. For 75 and 50 ohm
// the series arm is √(75·25) = 43.301 and the shunt 50·√3 = 86.603. R1 stays nearest Z1, so the
// two arms change order with the larger side.
PadDesign minimum_loss_pad(double Z1, double Z2) {
  if (Z1 == Z2) {
    throw PadError("between equal impedances the minimum loss is 0 dB: a direct connection, "
                   "no pad");
  }
  PadDesign design;
  design.model = "min-loss L";
  design.loss = minimum_loss_dB(Z1, Z2);
  double high = std::fmax(Z1, Z2);
  double low = std::fmin(Z1, Z2);
  double series = std::sqrt(high * (high - low));
  double shunt = low * std::sqrt(high / (high - low));
  // The series arm faces the larger impedance, the shunt arm the smaller.
  if (Z1 > Z2) {
    design.resistors = {placed("R1", "series, at the Z1 side", 1, 2, series),
                        placed("R2", "shunt, at the Z2 side", 2, 0, shunt)};
  } else {
    design.resistors = {placed("R1", "shunt, at the Z1 side", 1, 0, shunt),
                        placed("R2", "series, at the Z2 side", 1, 2, series)};
  }
  return design;
}

// The comparison is exact, with no tolerance: 50 against 50.001 ohm is refused.
void require_equal(double Z1, double Z2, const char* what) {
  if (Z1 != Z2) {
    throw PadError(std::string(what) + " joins equal impedances only (" +
                   terminations_text(Z1, Z2) + ")");
  }
}

}  // namespace

std::optional<PadType> pad_type_named(std::string_view name) {
  if (name == "pi") return PadType::Pi;
  if (name == "tee") return PadType::Tee;
  if (name == "bridged-tee") return PadType::BridgedTee;
  if (name == "min-loss") return PadType::MinimumLoss;
  if (name == "splitter") return PadType::Splitter;
  return std::nullopt;
}

ResistiveNetwork network_of(const PadDesign& design, const std::vector<double>& values) {
  ResistiveNetwork network;
  network.node_count = design.node_count;
  for (std::size_t i = 0; i < design.resistors.size(); ++i) {
    Resistor r = design.resistors[i].resistor;
    // Values pair with the resistors by index. A list that is too short makes at() throw
    // std::out_of_range; extra entries are ignored.
    if (!values.empty()) r.ohms = values.at(i);
    network.resistors.push_back(r);
  }
  // Added after the loop, so the designed resistors keep their indices and `values` never replaces
  // this termination.
  if (design.third_port > 0.0) network.resistors.push_back(Resistor{4, 0, design.third_port});
  return network;
}

double minimum_loss_dB(double Z1, double Z2) {
  // Larger over smaller keeps r at 1 or above, so the root of r − 1 is real and swapping the sides
  // changes nothing.
  double r = std::fmax(Z1, Z2) / std::fmin(Z1, Z2);
  return 20.0 * std::log10(std::sqrt(r) + std::sqrt(r - 1.0));
}

PadDesign design_pad(PadType type, double Z1, double Z2, std::optional<double> loss) {
  // The negated comparisons also catch NaN, which a plain Z1 <= 0.0 would let through.
  if (!(Z1 > 0.0) || !(Z2 > 0.0) || !std::isfinite(Z1) || !std::isfinite(Z2)) {
    throw PadError("a pad needs terminations above 0 ohm (" + terminations_text(Z1, Z2) + ")");
  }
  if (type == PadType::MinimumLoss) return minimum_loss_pad(Z1, Z2);
  if (type == PadType::Splitter) {
    require_equal(Z1, Z2, "the resistive splitter");
    PadDesign design;
    design.model = "splitter";
    design.loss = 20.0 * std::log10(2.0);
    // Ground, three ports and the centre node 3. At 50 ohm each port sees 16.667 + 66.667/2 = 50
    // ohm.
    design.node_count = 5;
    design.third_port = Z1;
    double arm = Z1 / 3.0;
    design.resistors = {placed("R1", "arm to the Z1 port", 1, 3, arm),
                        placed("R2", "arm to the Z2 port", 3, 2, arm),
                        placed("R3", "arm to the third port", 3, 4, arm)};
    return design;
  }
  if (!loss) throw PadError("this pad needs a loss");
  const double L = *loss;
  const double Lmin = minimum_loss_dB(Z1, Z2);
  // At 3000 dB K is 1e300, still below the largest double of about 1.8e308.
  if (!std::isfinite(L) || L > 3000.0) {
    throw PadError("a loss of " + number_text(L) + " dB is beyond what double precision holds");
  }
  if (L < Lmin - kAtMinimum_dB) {
    throw PadError("cannot be realised: " + number_text(L) + " dB is below the minimum loss of " +
                   number_text(Lmin) + " dB between " + terminations_text(Z1, Z2));
  }
  if (type == PadType::BridgedTee) require_equal(Z1, Z2, "a bridged-T pad");
  // At the minimum the pi's shunt at the larger impedance runs to infinity and the tee's series
  // arm at the smaller one to zero. Between equal impedances this call throws, so below here K is
  // above 1 and K − 1 can divide.
  if (L <= Lmin + kAtMinimum_dB) {
    PadDesign design = minimum_loss_pad(Z1, Z2);
    return design;
  }
  const double K = std::pow(10.0, L / 10.0);
  PadDesign design;
  design.loss = L;
  if (type == PadType::Pi) {
    design.model = "pi";
    // For 50/50 ohm at 10 dB, K = 10: series 4.5·√250 = 71.151, c = 11/9, each shunt 1/(0.024444 −
    // 0.014055) = 96.248.
    double series = (K - 1.0) / 2.0 * std::sqrt(Z1 * Z2 / K);
    double c = (K + 1.0) / (K - 1.0);
    double shunt1 = 1.0 / (c / Z1 - 1.0 / series);
    double shunt2 = 1.0 / (c / Z2 - 1.0 / series);
    design.resistors = {placed("R1", "shunt, at the Z1 side", 1, 0, shunt1),
                        placed("R2", "series", 1, 2, series),
                        placed("R3", "shunt, at the Z2 side", 2, 0, shunt2)};
  } else if (type == PadType::Tee) {
    design.model = "tee";
    design.node_count = 4;
    double shunt = 2.0 * std::sqrt(K * Z1 * Z2) / (K - 1.0);
    double c = (K + 1.0) / (K - 1.0);
    design.resistors = {placed("R1", "series, at the Z1 side", 1, 3, Z1 * c - shunt),
                        placed("R2", "shunt", 3, 0, shunt),
                        placed("R3", "series, at the Z2 side", 3, 2, Z2 * c - shunt)};
  } else {
    design.model = "bridged-tee";
    design.node_count = 4;
    // This is √K − 1; at 10 dB it is 2.16228, which gives a 108.114 ohm bridge and a 23.124 ohm
    // shunt for Z0 = 50.
    double root = std::pow(10.0, L / 20.0) - 1.0;
    design.resistors = {placed("R1", "series arm, at the Z1 side", 1, 3, Z1),
                        placed("R2", "bridge", 1, 2, Z1 * root),
                        placed("R3", "series arm, at the Z2 side", 3, 2, Z1),
                        placed("R4", "shunt", 3, 0, Z1 / root)};
  }
  // The arms come from differences, which rounding or overflow can push to zero, below it or to
  // infinity; NaN fails the first test too.
  for (const PlacedResistor& r : design.resistors) {
    if (!(r.resistor.ohms > 0.0) || !std::isfinite(r.resistor.ohms)) {
      throw PadError("the " + design.model + " pad for " + number_text(L) + " dB between " +
                     terminations_text(Z1, Z2) + " needs " + r.name + " = " +
                     number_text(r.resistor.ohms) + " ohm, which no resistor is");
    }
  }
  return design;
}

}  // namespace lossnet
