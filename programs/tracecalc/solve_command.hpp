// tracecalc solve: the field solver on the command line, one subcommand per
// structure with the closed-form commands' options and what only a solver
// can do (thickness everywhere, an off-centre stripline, a cover, an
// embedding dielectric, finite CPW grounds); and the figures a --verify row
// adds beside a closed-form answer.
#pragma once

#include <string>

#include "programs/tracecalc/solver/line_geometry.hpp"

namespace cli {
struct Program;
class Row;
class Case;
}  // namespace cli

namespace tracecalc {

/// The structures of `tracecalc solve` as a program of their own.
const cli::Program& solve_program();

/// Runs `tracecalc solve ...`: argv[0] is "solve". Returns the exit status.
int run_solve_command(int argc, char** argv);

/// For a closed-form row of `command` (coplanar, stripline, microstrip,
/// cpw): solves the row's geometry (from the case's options, or the width
/// or gap the row found) and adds Zo_solved, eff_solved and model_error (per
/// cent, the row's Zo against the solved one); for a pair the even and odd
/// figures (Zoe_solved, Zoo_solved, efe_solved, efo_solved, model_error_e,
/// model_error_o), to the case's --accuracy and --time-limit where its
/// command has them (0.1 % and 60 s otherwise). Throws cli::RowError when the solve fails,
/// cli::UsageError for a geometry the solver cannot take.
void add_solved_figures(const std::string& command, const cli::Case& c, cli::Row& row);

}  // namespace tracecalc
