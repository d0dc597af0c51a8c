// Nodal analysis: the conductance matrix of the non-ground nodes, with a
// Norton source at one port and the termination at the other, solved by
// Gaussian elimination with partial pivoting. The pads have at most four
// nodes, so a dense solve is the plain choice.
#include "programs/lossnet/resistive_network.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace lossnet {

namespace {

using Matrix = std::vector<std::vector<double>>;

/// The non-ground node voltages for the injected currents. Every node has
/// a path to ground (checked before), so the matrix is regular; a pivot of
/// 0 can only come from conductances beyond double precision.
std::vector<double> solve(Matrix G, std::vector<double> I) {
  const std::size_t n = I.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r)
      if (std::fabs(G[r][col]) > std::fabs(G[pivot][col])) pivot = r;
    if (!(std::fabs(G[pivot][col]) > 0.0) || !std::isfinite(G[pivot][col]))
      throw std::domain_error("the resistors' conductances are beyond double precision");
    std::swap(G[pivot], G[col]);
    std::swap(I[pivot], I[col]);
    for (std::size_t r = col + 1; r < n; ++r) {
      double f = G[r][col] / G[col][col];
      for (std::size_t k = col; k < n; ++k) G[r][k] -= f * G[col][k];
      I[r] -= f * I[col];
    }
  }
  std::vector<double> V(n);
  for (std::size_t r = n; r-- > 0;) {
    double sum = I[r];
    for (std::size_t k = r + 1; k < n; ++k) sum -= G[r][k] * V[k];
    V[r] = sum / G[r][r];
  }
  return V;
}

/// Node voltages (index = node, node 0 at 0 V) with `current` amperes
/// injected at node `drive`, `Zdrive` across it and `Zload` across `load`.
std::vector<double> node_voltages(const ResistiveNetwork& network, int drive, double Zdrive,
                                  int load, double Zload, double current) {
  if (network.node_count < 3) throw std::domain_error("a two-port needs nodes 1 and 2");
  const std::size_t n = static_cast<std::size_t>(network.node_count - 1);
  Matrix G(n, std::vector<double>(n, 0.0));
  // Which nodes reach ground, grown one resistor at a time.
  std::vector<int> group(static_cast<std::size_t>(network.node_count));
  for (std::size_t i = 0; i < group.size(); ++i) group[i] = static_cast<int>(i);
  auto root = [&](int node) {
    while (group[static_cast<std::size_t>(node)] != node) node = group[static_cast<std::size_t>(node)];
    return node;
  };
  auto stamp = [&](int a, int b, double ohms) {
    if (a < 0 || b < 0 || a >= network.node_count || b >= network.node_count || a == b)
      throw std::domain_error("a resistor between nodes that the network does not have");
    if (!(ohms > 0.0) || !std::isfinite(ohms))
      throw std::domain_error("a resistor of " + std::to_string(ohms) + " ohm");
    group[static_cast<std::size_t>(root(a))] = root(b);
    double g = 1.0 / ohms;
    if (a > 0) G[a - 1][a - 1] += g;
    if (b > 0) G[b - 1][b - 1] += g;
    if (a > 0 && b > 0) {
      G[a - 1][b - 1] -= g;
      G[b - 1][a - 1] -= g;
    }
  };
  for (const Resistor& r : network.resistors) stamp(r.a, r.b, r.ohms);
  if (Zdrive > 0.0) stamp(drive, 0, Zdrive);
  stamp(load, 0, Zload);
  for (int node = 1; node < network.node_count; ++node) {
    if (root(node) != root(0))
      throw std::domain_error("the network leaves a node without a path to ground");
  }
  std::vector<double> I(n, 0.0);
  I[drive - 1] = current;
  std::vector<double> V = solve(std::move(G), std::move(I));
  V.insert(V.begin(), 0.0);
  return V;
}

}  // namespace

PortFigures analyse(const ResistiveNetwork& network, double Z1, double Z2) {
  PortFigures figures;
  // A test current of 1 A gives the impedance as the port's voltage.
  figures.Zin = node_voltages(network, 1, 0.0, 2, Z2, 1.0)[1];
  figures.Zout = node_voltages(network, 2, 0.0, 1, Z1, 1.0)[2];
  // A source of 1 V behind Z1 is a Norton current of 1/Z1 A; it offers
  // 1/(4·Z1) W.
  double V2 = node_voltages(network, 1, Z1, 2, Z2, 1.0 / Z1)[2];
  double delivered = V2 * V2 / Z2;
  if (!(delivered > 0.0)) throw std::domain_error("no power reaches the Z2 port");
  figures.loss = 10.0 * std::log10((1.0 / (4.0 * Z1)) / delivered);
  return figures;
}

PowerFigures powers(const ResistiveNetwork& network, double Z1, double Z2, double available) {
  // The source voltage that offers `available` W: Vs²/(4·Z1) = available.
  double Vs = std::sqrt(4.0 * Z1 * available);
  std::vector<double> V = node_voltages(network, 1, Z1, 2, Z2, Vs / Z1);
  PowerFigures figures;
  for (const Resistor& r : network.resistors) {
    double drop = V[r.a] - V[r.b];
    figures.resistors.push_back(drop * drop / r.ohms);
  }
  figures.load = V[2] * V[2] / Z2;
  return figures;
}

std::optional<double> return_loss(double Z, double Zref) {
  double gamma = std::fabs((Z - Zref) / (Z + Zref));
  if (!(gamma > 0.0)) return std::nullopt;
  return -20.0 * std::log10(gamma);
}

}  // namespace lossnet
