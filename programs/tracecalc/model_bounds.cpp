// The table itself is generated: model_bounds_table.inc, one initializer per
// model and thickness, from measure_model_bounds.cpp's run.
#include "programs/tracecalc/model_bounds.hpp"

#include <algorithm>
#include <iterator>

namespace tracecalc {

namespace {

const ModelBounds kTable[] = {
#include "model_bounds_table.inc"
};

/// The cell of the grid a ratio lies in.
int cell_of(double ratio) {
  int cell = 0;
  while (cell < kBoundGridPoints - 2 && ratio >= kBoundGrid[cell + 1]) ++cell;
  return cell;
}

bool on_grid(double ratio) { return ratio >= kBoundGrid[0] && ratio <= kBoundGrid[kBoundGridPoints - 1]; }

}  // namespace

std::optional<double> model_bound_pct(std::string_view model, bool thick, double W_over_H, double S_over_H) {
  const auto found = std::find_if(std::begin(kTable), std::end(kTable), [&](const ModelBounds& bounds) {
    return model == bounds.model && thick == bounds.thick;
  });
  if (found == std::end(kTable)) return std::nullopt;
  if (!on_grid(W_over_H) || (found->two_ratios && !on_grid(S_over_H))) return std::nullopt;
  const double bound = found->cells[cell_of(W_over_H)][found->two_ratios ? cell_of(S_over_H) : 0];
  if (bound < 0) return std::nullopt;  // the model computes no line at any of the cell's points
  return bound;
}

}  // namespace tracecalc
