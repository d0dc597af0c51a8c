// A sweep's picture: each numeric output against the swept input, one
// panel per output with the units on its axes; with several options
// swept, one is the x axis (the runner takes the one of the most values)
// and each combination of the others is a line of its own.
#pragma once

#include <string>
#include <vector>

#include "cli/command.hpp"
#include "cli/svg_plot.hpp"

namespace cli {

/// The figure of a command's rows; the last of `swept` is the x axis and
/// each combination of the others a line; `given` every option given (whose fields are
/// inputs, no panels; an option's field left to the routine is an output,
/// as lumpcalc's Z worked out from F and L). Throws UsageError when the
/// swept input is not in the rows or no output is a number.
PlotFigure sweep_figure(const std::string& title, const std::vector<const Option*>& given,
                        const std::vector<const Option*>& swept, const Results& results);

}  // namespace cli
