// A two-port made of resistors, analysed by nodal analysis in double
// precision: its input and output impedances, its transducer loss and the
// power in each resistor. Node 0 is ground, node 1 the Z1 port, node 2 the
// Z2 port; a pad design is checked by this analysis, never by its formulas.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lossnet {

/// One resistor between two nodes (0 is ground), in ohms.
struct Resistor {
  int a = 0;
  int b = 0;
  double ohms = 0.0;
};

/// Resistors over the nodes 0..node_count−1; node 1 is the Z1 port and
/// node 2 the Z2 port.
struct ResistiveNetwork {
  int node_count = 3;
  std::vector<Resistor> resistors;
};

/// What the analysis of a network between its two terminations finds.
struct PortFigures {
  double Zin = 0.0;   ///< seen at the Z1 port with Z2 across the Z2 port, ohms
  double Zout = 0.0;  ///< seen at the Z2 port with Z1 across the Z1 port, ohms
  double loss = 0.0;  ///< available power from a Z1 source over the power into Z2, dB
};

/// The impedances and the loss; throws std::domain_error when the network
/// leaves a node floating or a port has no path through it.
PortFigures analyse(const ResistiveNetwork& network, double Z1, double Z2);

/// Powers when a source of impedance Z1 offers `available` watts at the
/// Z1 port: one per resistor (in the network's order) and the load's.
struct PowerFigures {
  std::vector<double> resistors;
  double load = 0.0;
};
PowerFigures powers(const ResistiveNetwork& network, double Z1, double Z2, double available);

/// 20·log10 |(Z + Zref) / (Z − Zref)|, in dB; nothing for a perfect match,
/// whose return loss has no finite value.
std::optional<double> return_loss(double Z, double Zref);

}  // namespace lossnet
