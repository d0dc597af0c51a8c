// Writes the report chart to FILE.svg or FILE.png, chosen by the name's
// ending (in any case).
#pragma once

#include <string>

#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart {

/// Writes FILE.svg or FILE.png (by its ending) whole or not at all. Throws
/// std::runtime_error naming the file and what went wrong.
void write_report_chart(const ChartDrawing& drawing, const std::string& path);

/// Whether this build draws PNG charts (cairo's); without, charts are SVG only.
bool png_charts_drawn();

}  // namespace matchchart
