// A receiver chain's level diagram for `twotone cascade --plot`: at the
// chain's input and after each stage, the gain and the noise figure of the
// chain so far; and its input intercept so far beside each stage's own
// intercept referred to the chain's input, which shows the stage that
// limits it.
#pragma once

#include <vector>

#include "cli/svg_plot.hpp"
#include "programs/twotone/cascade.hpp"

namespace twotone {

/// Throws CascadeError as cascade() does.
cli::PlotFigure level_diagram(const std::vector<Stage>& stages);

}  // namespace twotone
