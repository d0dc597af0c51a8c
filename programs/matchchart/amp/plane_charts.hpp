// The amplifier's two charts side by side: the source plane (Gamma_S) with
// the source stability circles, the noise and available-gain circles, the
// conjugate-match source and Gamma_opt; the load plane (Gamma_L) with the
// load stability circles, the operating-gain circles and the conjugate-match
// load. Each stability circle is drawn solid and its unstable side within the
// chart hatched; every circle is clipped to the chart and labelled with its
// frequency (and value). The shapes are the report chart's, so the fit's
// SVG and PNG writers draw them.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/amp/device_analysis.hpp"
#include "programs/matchchart/fit/report_chart.hpp"

namespace matchchart::amp {

/// Terminations a fit chose, drawn as well: one per analysis, in order.
struct ChosenTerminations {
  std::vector<Complex> GammaS;
  std::vector<Complex> GammaL;
};

/// The two charts on a canvas of 2 `size` by `size` pixels.
ChartDrawing amplifier_charts(const std::vector<DeviceAnalysis>& analyses, double Z0, const std::string& title,
                              const ChosenTerminations& chosen = {}, int size = 1200);

/// The parts of the circle inside the unit circle, as runs of reflection
/// coefficients (`samples` points round the whole circle).
std::vector<std::vector<Complex>> visible_arcs(const Circle& circle, int samples = 720);

/// The hatching of the unstable side of a stability circle within the unit
/// circle: segments of lines at 45 degrees, `spacing` apart.
std::vector<std::vector<Complex>> unstable_hatching(const StabilityCircle& stability, double spacing = 0.05);

}  // namespace matchchart::amp
