// A Smith chart for reports: resistance circles and reactance arcs with
// their labels, the load and the impedance after each section (markers
// joined in frequency order), the VSWR circle of the worst point and a
// legend. The chart is a list of shapes in pixels on a square canvas, where
// the reflection coefficient puts them; chart_svg and chart_png write the
// same shapes, report_chart_file the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "portable_math/complex.hpp"

namespace matchchart {

using Complex = portable_math::Complex;

struct Pixel {
  double x = 0;
  double y = 0;  ///< down from the top
};

/// Where a reflection coefficient lands: the unit circle of radius
/// `radius` pixels about `centre`, positive imaginary parts upward.
class ChartGeometry {
 public:
  ChartGeometry(Pixel centre, double radius) : centre_(centre), radius_(radius) {}
  Pixel centre() const { return centre_; }
  double radius() const { return radius_; }
  Pixel at_reflection(Complex G) const {
    return {centre_.x + radius_ * G.real(), centre_.y - radius_ * G.imag()};
  }
  /// (Z - Z0)/(Z + Z0) placed on the chart.
  Pixel at_impedance(double R, double X, double Z0) const;

 private:
  Pixel centre_;
  double radius_;
};

enum class MarkerShape { Dot, Square, Triangle, Diamond, Cross };

struct ShapeStyle {
  std::string colour = "#000000";  ///< "#rrggbb"
  double width = 1;
  bool dashed = false;
};

struct CircleShape {
  Pixel centre;
  double radius = 0;
  ShapeStyle style;
};
/// An arc counter-clockwise as seen, from `start` to `end` (radians from the
/// positive x axis, upward positive).
struct ArcShape {
  Pixel centre;
  double radius = 0;
  double start = 0;
  double end = 0;
  ShapeStyle style;
};
struct PolylineShape {
  std::vector<Pixel> points;
  ShapeStyle style;
};
struct MarkerShapeAt {
  Pixel at;
  MarkerShape shape = MarkerShape::Dot;
  std::string colour;
  double size = 5;
};
enum class TextAnchor { Start, Middle, End };
struct TextShape {
  Pixel at;  ///< the baseline point the anchor refers to
  std::string text;
  double size = 16;
  TextAnchor anchor = TextAnchor::Start;
  std::string colour = "#000000";
};

struct ChartDrawing {
  int width = 1200;
  int height = 1200;
  std::vector<CircleShape> circles;
  std::vector<ArcShape> arcs;
  std::vector<PolylineShape> lines;
  std::vector<MarkerShapeAt> markers;
  std::vector<TextShape> texts;
};

/// One set of points: the load, or the impedance after a section.
struct ChartTrace {
  std::string label;                ///< for the legend
  std::vector<double> F;            ///< MHz, any order
  std::vector<Complex> Z;  ///< ohms, one per frequency
};

/// Which grid the chart draws: impedance (resistance circles, reactance
/// arcs), admittance (conductance circles, susceptance arcs) or both.
enum class ChartGrid { Impedance, Admittance, Both };

/// The way one section moves the impedance at one frequency, drawn in the
/// colour of the trace it leads to.
struct ChartPath {
  std::size_t trace = 0;                ///< the trace after the section
  std::vector<Complex> Z;  ///< ohms, along the way
};

struct ChartContent {
  std::string title;
  double Z0 = 50;
  ChartGrid grid = ChartGrid::Impedance;
  std::vector<ChartTrace> traces;  ///< the load first, drawn in this order
  /// The network's result, drawn heavier with every frequency named; when
  /// not given, the last trace.
  std::optional<std::size_t> result;
  std::optional<double> worst_vswr;  ///< the circle, when finite
  std::string worst_label;           ///< its legend entry
  std::vector<ChartPath> paths;      ///< each section's path, load first
  std::string paths_label;           ///< their legend entry
  /// The network to build (standard values): a trace drawn dashed with
  /// crosses, with its own VSWR circle.
  std::optional<std::size_t> standard;
  std::optional<double> standard_vswr;
  std::string standard_label;  ///< the circle's legend entry
};

/// The geometry of a canvas of `size` pixels square.
ChartGeometry report_geometry(int size);

/// The shapes of the chart on a `size` x `size` canvas.
ChartDrawing draw_report_chart(const ChartContent& content, int size = 1200);

/// The point of an arc at `angle` (radians, upward positive).
Pixel arc_point(const ArcShape& arc, double angle);
/// The corners of a marker's outline; empty for a dot (a filled circle) and
/// a cross (two strokes), which the writers draw as such.
std::vector<Pixel> marker_outline(const MarkerShapeAt& marker);

}  // namespace matchchart
