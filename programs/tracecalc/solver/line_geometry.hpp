// The lines the solver knows, as geometries a user gives (widths, gaps,
// heights, thickness, permittivity), and the half cross-section each makes
// for a mode: a single line, or the even or odd mode of a symmetric pair.
// Lengths in any one unit.
#pragma once

#include <string>

#include "programs/tracecalc/solver/cross_section.hpp"

namespace tracecalc::solver {

enum class Structure {
  Microstrip,         ///< strip W on a substrate H over a ground plane
  CoupledMicrostrip,  ///< two strips W, gap S, on a substrate H
  Stripline,          ///< strip W between ground planes H apart
  CoupledStripline,   ///< two strips W, gap S, between ground planes H apart
  Cpw,                ///< centre strip W, gaps S, grounds beside it, on a substrate H
  CoplanarStrips,     ///< two strips W, gap S, on a substrate H, no ground
};

enum class Mode { Single, Even, Odd };

struct LineGeometry {
  Structure structure = Structure::Microstrip;
  double W = 0.0;       ///< strip width (each strip of a pair)
  double S = 0.0;       ///< gap: between the strips of a pair, or each CPW gap
  double H = 0.0;       ///< substrate height, or ground-plane spacing of stripline;
                        ///< infinity: a dielectric half-space (CPW without ground, coplanar strips)
  double t = 0.0;       ///< strip thickness (0: a thin strip)
  double er = 1.0;
  double offset = 0.0;        ///< stripline: strip centre above the midplane
  double cover = 0.0;         ///< microstrip: shield this far above the substrate (0: none)
  double above = 0.0;         ///< microstrip: dielectric this thick over the substrate (0: none)
  double ground_width = 0.0;  ///< CPW: width of each coplanar ground (0: unbounded)
  bool grounded = false;      ///< CPW: ground plane under the substrate
};

/// True for the structures with two strips (even and odd modes).
bool is_pair(Structure structure);

/// The half cross-section of the geometry for a mode (Single for single
/// lines and coplanar strips, Even or Odd for the pairs).
CrossSection cross_section(const LineGeometry& g, Mode mode);

/// Per-unit-length capacitance of the whole line (or of one strip of a pair)
/// per unit of the half cross-section's capacitance.
double line_capacitance_factor(const LineGeometry& g);

/// The first fault of the geometry in the user's terms ("--t 2 is not less
/// than --h 1.6 ..."), naming the option, or empty when it can be meshed.
std::string geometry_fault(const LineGeometry& g);

}  // namespace tracecalc::solver
