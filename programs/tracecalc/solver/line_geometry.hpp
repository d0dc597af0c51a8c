// The lines the solver knows, as geometries a user gives (widths, gaps,
// heights, thickness, permittivity), and the half cross-section each makes
// for a mode: a single line, or the even or odd mode of a symmetric pair.
// Lengths in any one unit.
#pragma once

#include <string>
#include <vector>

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

/// One dielectric layer of a stack.
struct Layer {
  double height;
  double er;
};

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
  /// The dielectric from the bottom up as layers whose heights add up to H:
  /// a microstrip's or CPW's substrate, or everything between a stripline's
  /// ground planes (a core under its strips and a prepreg over them). Empty:
  /// one layer, H high, of er.
  std::vector<Layer> layers;
  double above_er = 0.0;  ///< microstrip: the er of the dielectric `above` (0: that of the top layer)
  /// A solder mask this thick over the substrate's face and every conductor
  /// on it, sides and top, as it is printed (0: none); microstrip and CPW.
  double mask = 0.0;
  double mask_er = 1.0;
};

/// The dielectric stack from the bottom up: `layers`, or one layer H of er.
std::vector<Layer> dielectric_stack(const LineGeometry& g);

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
