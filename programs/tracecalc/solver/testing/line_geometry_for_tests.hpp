// The solver's geometry in one call, for the tests and benchmarks that set
// up many lines: the structure and the five figures every line has, the
// rest of LineGeometry at its defaults (no cover, offset or finite ground).
#pragma once

#include "programs/tracecalc/solver/line_geometry.hpp"

namespace tracecalc::solver {

/// A line of width W, gap S, height H, permittivity er and thickness t
/// (lengths in one unit, as LineGeometry takes them).
LineGeometry line_geometry(Structure structure, double W, double S, double H, double er, double t = 0.0);

}  // namespace tracecalc::solver
