// The report chart's extra layers: the admittance grid (conductance circles
// and susceptance arcs, the impedance grid turned half a turn about the
// centre) and the path each section of a network takes at one frequency,
// from the impedance it is given to the one it hands on: along a circle of
// constant resistance for a series reactance, of constant conductance for a
// shunt one, of constant |reflection| about the line's own impedance for a
// line. Paths are impedances sampled along the way, drawn as polylines.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/fit/two_port.hpp"
#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart {

/// The normalised values the admittance grid draws: g circles and +-b arcs.
inline constexpr double kAdmittanceGridValues[] = {0.2, 0.5, 1, 2, 5};

/// Appends the admittance grid's circles and arcs in `style`.
void add_admittance_grid(ChartDrawing& drawing, const ChartGeometry& geometry, const ShapeStyle& style);

struct ElementPath {
  std::size_t section = 0;     ///< index in the network, from the load
  std::vector<Complex> Z;      ///< ohms, from before the section to after it
};

/// The path of each section of `network` at `F` MHz with `load` on it,
/// worked in double precision with ideal parts.
std::vector<ElementPath> element_paths(const Network& network, Complex load, double F);

}  // namespace matchchart
