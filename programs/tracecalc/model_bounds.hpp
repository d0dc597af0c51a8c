// The measured accuracy of each closed-form model against the field solver,
// per cell of a grid over the geometry (W/H, and S/H for pairs and CPW): the
// worst error of Zo (of either mode for a pair) at the grid's points around
// the cell, over the laminates and thicknesses of the measurement. The table
// is written by measure_model_bounds.cpp, which states its grid and date.
#pragma once

#include <optional>
#include <string_view>

namespace tracecalc {

inline constexpr int kBoundGridPoints = 5;

/// The grid's points along W/H and S/H.
inline constexpr double kBoundGrid[kBoundGridPoints] = {0.1, 0.3, 1.0, 3.0, 10.0};

struct ModelBounds {
  const char* model;  ///< the rows' model name
  bool thick;         ///< the bounds of rows with a metal thickness (t > 0)
  bool two_ratios;    ///< the cells span S/H too (pairs, CPW); else only W/H
  double cells[kBoundGridPoints - 1][kBoundGridPoints - 1];  ///< per cent, [W/H cell][S/H cell]
};

/// The bound (per cent) of a row of `model` at W/H and S/H (ignored for one
/// ratio), with or without thickness. None for a model the measurement does
/// not cover, and outside the grid, where nothing was measured.
std::optional<double> model_bound_pct(std::string_view model, bool thick, double W_over_H, double S_over_H);

}  // namespace tracecalc
