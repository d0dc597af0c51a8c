// The half cross-section x >= 0 of a line that is symmetric about x = 0, or
// a whole one (x_left < 0): conductors held at fixed potentials, dielectric
// blocks, and what bounds the domain. The plane x = 0 of a half is a magnetic
// wall (no normal field: single lines, even modes) or an electric wall
// (potential 0: odd modes); the far sides are magnetic walls unless a ground
// plane lies there. Lengths in any one unit.
#pragma once

#include <vector>

namespace tracecalc::solver {

struct Block {
  double x0, x1, y0, y1;  ///< x0 <= x1, y0 <= y1; a zero height is a thin strip
};

struct Conductor {
  Block block;
  double potential;  ///< 1 for the line, 0 for a ground
  /// Which line a conductor of non-zero potential belongs to (1 or 2) in
  /// a capacitance-matrix solve of two coupled lines.
  int terminal = 1;
};

struct Dielectric {
  Block block;
  double er;
  double tand = 0.0;  ///< loss tangent
};

enum class Wall { Magnetic, Electric };

struct CrossSection {
  Wall symmetry_plane = Wall::Magnetic;  ///< the plane x = 0 of a half cross-section
  double x_left = 0.0;  ///< left side: 0, the symmetry plane; below 0, a far magnetic wall of a whole section
  double x_far = 1.0;   ///< right side of the domain
  double y_bottom = 0.0, y_top = 1.0;
  bool ground_bottom = false;  ///< a ground plane along y = y_bottom
  bool ground_top = false;     ///< a ground plane (shield) along y = y_top
  std::vector<Conductor> conductors;
  std::vector<Dielectric> dielectrics;
};

}  // namespace tracecalc::solver
