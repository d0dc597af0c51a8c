// The report chart as an SVG document (UTF-8, one element per shape), for
// reports and the web; the same shapes chart_png draws.
#pragma once

#include <string>

#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart {

std::string chart_svg(const ChartDrawing& drawing);

}  // namespace matchchart
