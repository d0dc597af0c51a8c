// Pictures of results as SVG: a figure of panels stacked one above the
// other, each with its axes (ticks at 1, 2 and 5 times a power of ten, the
// quantity and its unit named), lines of points, shaded spans of the x
// axis and stems (for a band and what lands in it), and x ticks that may be
// names (the stages of a chain). One writer for every program's --plot.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct PlotSeries {
  std::string label;  ///< in the legend; "" for a panel's only line
  std::vector<double> x;
  std::vector<double> y;
  bool markers = false;  ///< a dot at each point as well
};

/// A shaded stretch of the x axis with its name (a receiver's passband).
struct PlotSpan {
  double from = 0;
  double to = 0;
  std::string label;
};

/// A vertical line from the x axis up to `height` (a product, its order
/// the group that sets its colour).
struct PlotStem {
  double x = 0;
  double height = 0;
  int group = 0;
};

struct PlotPanel {
  std::string x_label;  ///< "W (mm)"
  std::string y_label;  ///< "Zo (ohms)"
  std::vector<PlotSeries> series;
  std::vector<PlotSpan> spans;
  std::vector<PlotStem> stems;
  std::vector<std::string> stem_groups;  ///< the legend of the stems' groups, by group
  /// Names at x = 0, 1, 2 ... in place of numbers (a chain's stage inputs).
  std::vector<std::string> x_names;
};

struct PlotFigure {
  std::string title;
  std::vector<PlotPanel> panels;
};

/// An axis from lo to hi with its ticks, lo and hi being ticks themselves.
struct PlotAxis {
  double lo = 0;
  double hi = 1;
  std::vector<double> ticks;
};

/// The axis that holds min and max with 4 to 10 ticks at 1, 2 or 5 times a
/// power of ten; a single value gets a span around it.
PlotAxis nice_axis(double min, double max);

/// Where a value falls between two pixel positions.
double plot_position(const PlotAxis& axis, double value, double from_pixel, double to_pixel);

/// The drawing's geometry, for tests: each panel's plotting area.
inline constexpr double kPlotWidth = 760;
inline constexpr double kPanelHeight = 240;
inline constexpr double kPlotLeft = 90;    ///< from the figure's left edge to the plotting area
inline constexpr double kPlotRight = 170;  ///< room for the legend
inline constexpr double kPanelTop = 40;    ///< from the panel's top to its plotting area
inline constexpr double kPanelBottom = 50;

/// The figure as an SVG document.
std::string svg_text(const PlotFigure& figure);

/// Writes a file whole or not at all through the suite's one safe writer
/// (safe_file::write_whole_file); "" on success, else the reason.
std::string write_file_whole(const std::string& path, const std::string& text);

}  // namespace cli
