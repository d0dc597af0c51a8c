// The capacitance per unit length of a half cross-section on a graded grid:
// finite volumes on the tensor grid (permittivity constant in each cell, the
// five-point stencil from each cell's edge conductances), a sparse Cholesky
// solve for the potential, and the capacitance from the field energy
// C = ∫ε|∇φ|² at unit line potential. The solve is done twice on one
// factorization pattern: with the dielectrics and with air everywhere.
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

}  // namespace tracecalc::solver
