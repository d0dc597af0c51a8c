// A line's quasi-static figures from the field: the capacitance per metre
// with the dielectrics (C) and in air (C_air) on a sequence of ever finer
// graded grids, extrapolated to the limit of zero spacing (Richardson, with
// the order of convergence the sequence shows), and from them
// Zo = 1/(c·sqrt(C·C_air)), eff = C/C_air and L = 1/(c²·C_air). Two coupled
// lines of any widths give the 2×2 matrices C and C_air the same way, entry
// by entry, and their two modes from the eigenproblem of L·C.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "programs/tracecalc/solver/line_geometry.hpp"

namespace tracecalc::solver {

struct SolveLimits {
  double accuracy = 1e-3;           ///< target relative error of Zo
  std::size_t max_nodes = 800000;  ///< the largest grid tried (about 0.65 GB)
  /// The solve gives up when this time has passed (none: no deadline).
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  /// Asked between the grids; true stops the solve (Ctrl-C).
  std::function<bool()> interrupted;
};

struct ModeSolution {
  double Zo = 0.0;        ///< ohms
  double eff = 0.0;       ///< effective permittivity
  double C = 0.0;         ///< F/m
  double L = 0.0;         ///< H/m
  double Zo_error = 0.0;  ///< estimated relative error of Zo
  double eff_error = 0.0; ///< estimated relative error of eff
  int grids = 0;          ///< grids solved
  std::size_t nodes = 0;  ///< nodes of the finest grid
  /// The loss figures (Wheeler's incremental-inductance rule; each
  /// dielectric's share of the electric energy), extrapolated as C is:
  double tand_eff = 0.0;        ///< Σ tanδ·W / Σ W over the dielectrics
  double dL_dr = 0.0;           ///< H/m per m: L's rise as every conductor face recedes (NaN: thin strips)
  double dL_dr_error = 0.0;     ///< its estimated relative error
};

struct LineSolution {
  ModeSolution line;  ///< a single line (or coplanar strips); the even mode of a pair
  ModeSolution odd;   ///< the odd mode of a pair
};

/// The solve stopped before it reached the accuracy: the message says why
/// (not converging, too large a grid, the deadline, an interruption).
struct SolveFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The two modes of a pair of coupled lines a and b that need not be alike
/// (Tripathi, "Asymmetric coupled transmission lines in an inhomogeneous
/// medium", IEEE Trans. MTT-23(9), 1975): the c-mode (voltages in phase)
/// and the pi-mode (opposite), each with its effective permittivity, its
/// voltage ratio R = Vb/Va, and the impedance Vi/Ii of each line in it.
/// Where the strips are alike by a symmetry the modes are the even and odd
/// ones exactly (R = ±1).
struct CoupledSolution {
  double eff_c = 0.0, eff_pi = 0.0;
  double Rc = 0.0, Rpi = 0.0;
  double Zc_a = 0.0, Zc_b = 0.0;    ///< ohms
  double Zpi_a = 0.0, Zpi_b = 0.0;  ///< ohms
  double C[2][2] = {};              ///< F/m, the Maxwell capacitance matrix
  double L[2][2] = {};              ///< H/m
  double Zc_error = 0.0, Zpi_error = 0.0;     ///< estimated relative error of the mode's impedances
  double eff_c_error = 0.0, eff_pi_error = 0.0;
  int grids = 0;
  std::size_t nodes = 0;
};

/// Solves one mode. The geometry must have no geometry_fault (else
/// std::invalid_argument with that text); throws SolveFailure.
ModeSolution solve_mode(const LineGeometry& g, Mode mode, const SolveLimits& limits = {});

/// Solves a line: the single line, or both modes of a pair.
LineSolution solve_line(const LineGeometry& g, const SolveLimits& limits = {});

/// Solves a pair (is_pair) on its whole cross-section; throws as solve_mode.
CoupledSolution solve_coupled(const LineGeometry& g, const SolveLimits& limits = {});

/// Solves a half cross-section built by the caller: `factor` is the
/// capacitance of the line per unit of the section's, in units of eps0
/// (2 for a line symmetric about x = 0). Throws SolveFailure.
ModeSolution solve_section(const CrossSection& section, double factor, const SolveLimits& limits = {});

}  // namespace tracecalc::solver
