// The lines the solver knows, as geometries a user gives (widths, gaps,
// heights, thickness, permittivity), and the half cross-section each makes
// for a mode: a single line, or the even or odd mode of a symmetric pair;
// and the whole cross-section of a pair with both strips, for pairs of
// unequal strips and broadside pairs. Lengths in any one unit.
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
  double tand = 0.0;  ///< loss tangent
};

struct LineGeometry {
  Structure structure = Structure::Microstrip;
  double W = 0.0;       ///< strip width (each strip of a pair, or strip a of an unequal one)
  double Wb = 0.0;      ///< a pair: the width of strip b (0: W, the strips alike)
  /// A stripline pair on two layers: strip a under strip b, S apart
  /// vertically (facing surfaces), the pair centred at `offset` above the
  /// midplane, strip b's centre `shift` to the right of strip a's.
  bool broadside = false;
  double shift = 0.0;
  double S = 0.0;       ///< gap: between the strips of a pair, or each CPW gap
  double H = 0.0;       ///< substrate height, or ground-plane spacing of stripline;
                        ///< infinity: a dielectric half-space (CPW without ground, coplanar strips)
  double t = 0.0;       ///< strip thickness (0: a thin strip)
  double er = 1.0;
  double tand = 0.0;          ///< loss tangent of the one dielectric (layers carry their own)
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
  double mask_tand = 0.0;
};

/// The dielectric stack from the bottom up: `layers`, or one layer H of er and tand.
std::vector<Layer> dielectric_stack(const LineGeometry& g);

/// True for the structures with two strips (even and odd modes).
bool is_pair(Structure structure);

/// The half cross-section of the geometry for a mode (Single for single
/// lines and coplanar strips, Even or Odd for the pairs).
CrossSection cross_section(const LineGeometry& g, Mode mode);

/// True for a pair that needs its whole cross-section (unequal strips, or
/// strips one above the other).
bool needs_whole_section(const LineGeometry& g);

/// True for a pair whose strips map onto each other by a symmetry of the
/// cross-section (equal strips side by side; equal broadside strips centred
/// between the ground planes in a mirror-symmetric stack), so that its
/// modes are the even and odd ones.
bool is_symmetric_pair(const LineGeometry& g);

/// The whole cross-section of a pair: strip a the conductor of terminal 1,
/// strip b that of terminal 2.
CrossSection whole_cross_section(const LineGeometry& g);

/// Per-unit-length capacitance of the whole line (or of one strip of a pair)
/// per unit of the half cross-section's capacitance.
double line_capacitance_factor(const LineGeometry& g);

/// The first fault of the geometry in the user's terms ("--t 2 is not less
/// than --h 1.6 ..."), naming the option, or empty when it can be meshed.
std::string geometry_fault(const LineGeometry& g);

}  // namespace tracecalc::solver
