// The capacitance per unit length of a half cross-section on a graded grid:
// finite volumes on the tensor grid (permittivity constant in each cell, the
// five-point stencil from each cell's edge conductances), a sparse Cholesky
// solve for the potential, and the capacitance from the field energy
// C = ∫ε|∇φ|² at unit line potential. The solve is done twice on one
// factorization pattern: with the dielectrics and with air everywhere. Two
// coupled lines give their 2×2 capacitance matrices from two right-hand
// sides on each factorization (the matrix depends only on which nodes are
// held, not on their potentials).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "programs/tracecalc/solver/cross_section.hpp"

namespace tracecalc::solver {

struct HalfCapacitance {
  double dielectric;   ///< per unit length, in units of eps0, of the half plane
  double air;          ///< the same with every dielectric replaced by air
  std::size_t nodes;   ///< grid nodes
  std::size_t unknowns;
  /// The share Σ tanδ·W / Σ W of the electric energy W in each dielectric,
  /// weighted by its loss tangent: the line's effective loss tangent.
  double loss_tangent;
  /// dC_air/dr, in units of eps0 per unit length, as every conductor
  /// surface recedes by r (ground planes outwards): the derivative of the
  /// discrete field energy with respect to the grid lines on the conductor
  /// faces, exact for the discrete problem since the energy is stationary
  /// in the potential. NaN where a face cannot recede alone (a strip of no
  /// thickness, whose two faces are one grid line).
  double air_recession;
};

/// The grid of a cross-section at a density (see graded_grid): its node count
/// without building anything, so a caller can refuse a grid too large.
std::size_t grid_nodes(const CrossSection& section, double density);

/// Solves at the given grid density. Throws std::runtime_error when the
/// sparse factorization fails (a message saying so). `stop`, where given, is
/// asked between the steps of the solve (the matrices, the factorization in
/// air, the one with the dielectrics); when it answers true the solve ends at
/// once and the result is not to be used.
HalfCapacitance solve_half_capacitance(const CrossSection& section, double density,
                                       const std::function<bool()>& stop = {});

/// The capacitance matrices of two lines (the conductors of terminal 1 and
/// of terminal 2, every other conductor grounded), in units of eps0:
/// C[i][j] = the charge on line i per unit potential on line j, from the
/// mutual field energy ∫ε∇φi·∇φj of the solutions with one line at 1 and
/// the other at 0.
struct CapacitanceMatrix {
  double dielectric[2][2];
  double air[2][2];
  std::size_t nodes;
  std::size_t unknowns;
};

/// Solves a section with conductors of terminals 1 and 2 as
/// solve_half_capacitance does, `stop` alike.
CapacitanceMatrix solve_capacitance_matrix(const CrossSection& section, double density,
                                           const std::function<bool()>& stop = {});

}  // namespace tracecalc::solver
