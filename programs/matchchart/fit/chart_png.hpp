// The report chart drawn by cairo and encoded as a PNG file's bytes; the
// same shapes chart_svg writes.
#pragma once

#include <string>

#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart {

/// Throws std::runtime_error with cairo's reason when it cannot draw.
std::string chart_png(const ChartDrawing& drawing);

}  // namespace matchchart
