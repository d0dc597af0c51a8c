// The grid in the reflection plane: the resistance circle r has its centre
// at r/(r+1) and radius 1/(r+1); the reactance circle x has its centre at
// 1 + j/x and radius 1/|x|, and only its part inside the unit circle is
// drawn, from the point 1 to the point of z = jx on the rim. Everything is
// placed through ChartGeometry, so the grid and the points agree.
#include "programs/matchchart/fit/report_chart.hpp"

#include "portable_math/elementary.hpp"
#include "programs/matchchart/fit/chart_layers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <numbers>

namespace matchchart {
namespace {

constexpr double kGridValues[] = {0.2, 0.5, 1, 2, 5};
const char* const kGridLabels[] = {"0.2", "0.5", "1", "2", "5"};
const char* const kTraceColours[] = {"#000000", "#1f5fbf", "#d9731a", "#2e9e3a", "#8c564b"};
constexpr MarkerShape kTraceMarkers[] = {MarkerShape::Dot, MarkerShape::Square, MarkerShape::Triangle,
                                         MarkerShape::Diamond, MarkerShape::Cross};
const char* const kGridColour = "#9aa4b0";
const char* const kVswrColour = "#8e2bb8";
const char* const kAdmittanceColour = "#d8a7a0";
/// The network to build: red, apart from the traces' own colours.
const char* const kStandardColour = "#e4007c";

/// A text's box, from its size: a glyph is about 0.56 of the size wide.
struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box text_box(Pixel at, const std::string& text, double size) {
  return {at.x, at.y - 0.8 * size, at.x + 0.56 * size * static_cast<double>(text.size()), at.y + 0.25 * size};
}

/// The result's points named by their frequency, the band's edges with the
/// unit: every point of a result of ten or fewer, else the edges and the
/// three worst points. Each label takes the first place around its point
/// (nearer places first) where it covers no label already placed; one set
/// off from its point gets a leader line; one with no free place is left
/// out, the edges placed first so that they never are. A place must also
/// leave every marker uncovered; where none does, the edges take the first
/// place clear of the other labels.
void add_frequency_labels(ChartDrawing& d, const ChartGeometry& g, const ChartTrace& trace,
                          const std::vector<std::size_t>& order, double Z0, const char* colour, double scale) {
  const std::size_t n = order.size();
  if (n == 0) return;
  std::vector<std::size_t> named{0};
  if (n > 1) named.push_back(n - 1);
  std::vector<std::size_t> rest;
  for (std::size_t k = 1; k + 1 < n; ++k) rest.push_back(k);
  auto reflection = [&](std::size_t k) {
    const Complex& Z = trace.Z[order[k]];
    const double a = Z.real() - Z0, b = Z.real() + Z0;
    return (a * a + Z.imag() * Z.imag()) / (b * b + Z.imag() * Z.imag());
  };
  std::stable_sort(rest.begin(), rest.end(), [&](std::size_t a, std::size_t b) { return reflection(a) > reflection(b); });
  if (n > 10 && rest.size() > 3) rest.resize(3);
  for (std::size_t k : rest) named.push_back(k);

  const double size = 14 * scale;
  std::vector<Box> taken;
  std::vector<Box> markers;
  for (const MarkerShapeAt& m : d.markers)
    markers.push_back({m.at.x - m.size, m.at.y - m.size, m.at.x + m.size, m.at.y + m.size});
  auto covers = [](const std::vector<Box>& boxes, const Box& box) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.overlaps(box); });
  };
  // Directions around the point, then farther out.
  static constexpr double kDirections[][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  for (std::size_t k : named) {
    const std::size_t i = order[k];
    const Pixel p = g.at_impedance(trace.Z[i].real(), trace.Z[i].imag(), Z0);
    char text[48];
    std::snprintf(text, sizeof text, k == 0 || k + 1 == n ? "%g MHz" : "%g", trace.F[i]);
    const double width = 0.56 * size * static_cast<double>(std::string(text).size());
    bool placed = false;
    const bool edge = k == 0 || k + 1 == n;
    for (int pass = 0; pass < (edge ? 2 : 1) && !placed; ++pass)
    for (double reach : {10.0, 28.0, 50.0, 80.0, 120.0, 170.0}) {
      for (const auto& dir : kDirections) {
        // The box's corner nearest the point sits `reach` away from it.
        const double dx = dir[0] * reach * scale, dy = dir[1] * reach * scale;
        Pixel at{p.x + dx - (dir[0] < 0 ? width : dir[0] == 0 ? width / 2 : 0),
                 p.y + dy + (dir[1] > 0 ? 0.8 * size : dir[1] == 0 ? 0.3 * size : 0)};
        Box box = text_box(at, text, size);
        if (covers(taken, box) || (pass == 0 && covers(markers, box))) continue;
        if (box.left < 0 || box.top < 0 || box.right > d.width || box.bottom > d.height) continue;
        taken.push_back(box);
        d.texts.push_back({at, text, size, TextAnchor::Start, colour});
        if (reach > 10) {
          // The leader: from the point to the box's nearest edge.
          Pixel end{std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
          d.lines.push_back({{p, end}, {colour, 0.8 * scale, false}});
        }
        placed = true;
        break;
      }
      if (placed) break;
    }
  }
}

double normalised_angle(double a) { return a < 0 ? a + 2 * std::numbers::pi : a; }

/// A label just outside the rim, along the radius through `rim`.
void add_rim_label(ChartDrawing& d, const ChartGeometry& g, Complex rim, const std::string& label,
                   double scale) {
  const Pixel o = g.centre();
  const double R = g.radius();
  double angle = portable_math::arg(rim);
  Pixel at{o.x + (R + 22 * scale) * portable_math::cos(angle), o.y - (R + 22 * scale) * portable_math::sin(angle) + 5 * scale};
  TextAnchor anchor = std::abs(portable_math::cos(angle)) < 0.3 ? TextAnchor::Middle
                      : portable_math::cos(angle) > 0 ? TextAnchor::Start
                                            : TextAnchor::End;
  d.texts.push_back({at, label, 15 * scale, anchor, "#505860"});
}

/// Resistance circles with their labels on the real axis, reactance arcs
/// with theirs outside the rim.
void add_impedance_grid(ChartDrawing& d, const ChartGeometry& g, const ShapeStyle& grid, double scale) {
  const double R = g.radius();
  for (std::size_t k = 0; k < std::size(kGridValues); ++k) {
    double r = kGridValues[k];
    d.circles.push_back({g.at_reflection({r / (r + 1), 0}), R / (r + 1), grid});
    // The label sits just left of where the circle meets the real axis.
    Pixel left = g.at_reflection({(r - 1) / (r + 1), 0});
    d.texts.push_back({{left.x - 4 * scale, left.y - 6 * scale}, kGridLabels[k], 15 * scale, TextAnchor::End, "#505860"});
  }
  for (std::size_t k = 0; k < std::size(kGridValues); ++k) {
    for (int sign : {1, -1}) {
      double x = sign * kGridValues[k];
      Complex centre(1, 1 / x);
      Complex rim = (Complex(0, x) - 1.0) / (Complex(0, x) + 1.0);
      double to_rim = normalised_angle(portable_math::atan2(rim.imag() - centre.imag(), rim.real() - centre.real()));
      ArcShape arc{g.at_reflection(centre), R / std::abs(x), 0, 0, grid};
      if (x > 0) {
        arc.start = to_rim;
        arc.end = 1.5 * std::numbers::pi;
      } else {
        arc.start = 0.5 * std::numbers::pi;
        arc.end = to_rim;
      }
      d.arcs.push_back(arc);
      add_rim_label(d, g, rim, std::string(sign > 0 ? "+j" : "-j") + kGridLabels[k], scale);
    }
  }
}

/// Conductance labels just right of where each circle meets the real axis,
/// susceptance labels outside the rim (capacitive, +jb, below the axis).
void add_admittance_labels(ChartDrawing& d, const ChartGeometry& g, double scale) {
  for (std::size_t k = 0; k < std::size(kGridValues); ++k) {
    double v = kGridValues[k];
    Pixel right = g.at_reflection({(1 - v) / (1 + v), 0});
    d.texts.push_back({{right.x + 4 * scale, right.y - 6 * scale}, kGridLabels[k], 15 * scale, TextAnchor::Start, "#505860"});
    for (int sign : {1, -1}) {
      Complex y(0, sign * v);
      add_rim_label(d, g, (1.0 - y) / (1.0 + y), std::string(sign > 0 ? "+j" : "-j") + kGridLabels[k], scale);
    }
  }
}

}  // namespace

std::vector<Pixel> marker_outline(const MarkerShapeAt& m) {
  double s = m.size;
  Pixel c = m.at;
  switch (m.shape) {
    case MarkerShape::Square: return {{c.x - s, c.y - s}, {c.x + s, c.y - s}, {c.x + s, c.y + s}, {c.x - s, c.y + s}};
    case MarkerShape::Triangle: return {{c.x, c.y - 1.2 * s}, {c.x + 1.1 * s, c.y + 0.8 * s}, {c.x - 1.1 * s, c.y + 0.8 * s}};
    case MarkerShape::Diamond: return {{c.x, c.y - 1.3 * s}, {c.x + 1.3 * s, c.y}, {c.x, c.y + 1.3 * s}, {c.x - 1.3 * s, c.y}};
    case MarkerShape::Dot:
    case MarkerShape::Cross: break;
  }
  return {};
}

Pixel arc_point(const ArcShape& a, double angle) {
  return {a.centre.x + a.radius * portable_math::cos(angle), a.centre.y - a.radius * portable_math::sin(angle)};
}

Pixel ChartGeometry::at_impedance(double R, double X, double Z0) const {
  Complex Z(R, X);
  return at_reflection((Z - Z0) / (Z + Z0));
}

ChartGeometry report_geometry(int size) {
  double s = size;
  return ChartGeometry({s / 2, s / 2}, 0.39 * s);
}

ChartDrawing draw_report_chart(const ChartContent& content, int size) {
  ChartDrawing d;
  d.width = d.height = size;
  const ChartGeometry g = report_geometry(size);
  const double scale = size / 1200.0;
  const Pixel o = g.centre();
  const double R = g.radius();
  ShapeStyle grid{kGridColour, 1.2 * scale, false};
  const bool impedance_grid = content.grid != ChartGrid::Admittance;
  const bool admittance_grid = content.grid != ChartGrid::Impedance;

  // The rim (r = 0), the real axis, then the circles and arcs.
  d.circles.push_back({o, R, {"#404850", 2 * scale, false}});
  d.lines.push_back({{{o.x - R, o.y}, {o.x + R, o.y}}, grid});
  if (impedance_grid) add_impedance_grid(d, g, grid, scale);
  if (admittance_grid) {
    // Beside the impedance grid it is drawn in its own colour, unlabelled.
    ShapeStyle style = impedance_grid ? ShapeStyle{kAdmittanceColour, 1.1 * scale, false} : grid;
    add_admittance_grid(d, g, style);
    if (!impedance_grid) add_admittance_labels(d, g, scale);
  }
  d.texts.push_back({{o.x - R - 8 * scale, o.y + 5 * scale}, impedance_grid ? "0" : "\u221e", 15 * scale,
                     TextAnchor::End, "#505860"});
  d.texts.push_back({{o.x + R + 8 * scale, o.y + 5 * scale}, impedance_grid ? "\u221e" : "0", 18 * scale,
                     TextAnchor::Start, "#505860"});

  // The VSWR circles: |G| = (s - 1)/(s + 1).
  const bool circle = content.worst_vswr && std::isfinite(*content.worst_vswr);
  if (circle) {
    double s = *content.worst_vswr;
    d.circles.push_back({o, R * (s - 1) / (s + 1), {kVswrColour, 1.8 * scale, true}});
  }
  const bool standard_circle = content.standard && content.standard_vswr && std::isfinite(*content.standard_vswr);
  if (standard_circle) {
    double s = *content.standard_vswr;
    d.circles.push_back({o, R * (s - 1) / (s + 1), {kStandardColour, 2.2 * scale, false}});
  }

  // The sections' paths under the traces' markers.
  for (const ChartPath& path : content.paths) {
    std::size_t style = std::min(path.trace, std::size(kTraceColours) - 1);
    PolylineShape line{{}, {kTraceColours[style], 3.6 * scale, false}};
    for (const Complex& Z : path.Z) line.points.push_back(g.at_impedance(Z.real(), Z.imag(), content.Z0));
    d.lines.push_back(std::move(line));
  }

  // Each trace in frequency order.
  struct {
    std::size_t trace = 0;
    std::vector<std::size_t> order;
    const char* colour = "";
  } labelled;
  for (std::size_t t = 0; t < content.traces.size(); ++t) {
    const ChartTrace& trace = content.traces[t];
    const bool standard = content.standard && t == *content.standard;
    std::size_t style = std::min(t, std::size(kTraceColours) - 1);
    const char* colour = standard ? kStandardColour : kTraceColours[style];
    bool last = t == content.result.value_or(content.traces.size() - 1);
    std::vector<std::size_t> order(trace.F.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return trace.F[a] < trace.F[b]; });
    PolylineShape line{{}, {colour, (last || standard ? 2.6 : 1.2) * scale, standard}};
    for (std::size_t i : order) {
      Pixel p = g.at_impedance(trace.Z[i].real(), trace.Z[i].imag(), content.Z0);
      line.points.push_back(p);
      d.markers.push_back({p, standard ? MarkerShape::Cross : kTraceMarkers[style], colour,
                           (last || standard ? 6.5 : 5) * scale});
    }
    d.lines.push_back(std::move(line));
    if (last) labelled = {t, order, colour};
  }
  // On top of every trace, clear of their markers where there is room.
  if (labelled.order.size() > 0)
    add_frequency_labels(d, g, content.traces[labelled.trace], labelled.order, content.Z0, labelled.colour, scale);

  // Title at the top left, legend at the bottom left.
  d.texts.push_back({{24 * scale, 40 * scale}, content.title, 22 * scale, TextAnchor::Start, "#000000"});
  char subtitle[96];
  std::snprintf(subtitle, sizeof subtitle, "normalised to Z0 = %g ohms", content.Z0);
  d.texts.push_back({{24 * scale, 66 * scale}, subtitle, 15 * scale, TextAnchor::Start, "#505860"});
  // The traces on the left; the paths and circles on the right, each
  // column ending at the bottom.
  const bool paths = !content.paths.empty() && !content.paths_label.empty();
  double y = size - 24 * scale - 26 * scale * static_cast<double>(content.traces.size() - (content.traces.empty() ? 0 : 1));
  for (std::size_t t = 0; t < content.traces.size(); ++t) {
    const bool standard = content.standard && t == *content.standard;
    std::size_t style = std::min(t, std::size(kTraceColours) - 1);
    d.markers.push_back({{34 * scale, y - 5 * scale}, standard ? MarkerShape::Cross : kTraceMarkers[style],
                         standard ? kStandardColour : kTraceColours[style], 5.5 * scale});
    d.texts.push_back({{52 * scale, y}, content.traces[t].label, 16 * scale, TextAnchor::Start, "#000000"});
    y += 26 * scale;
  }
  struct Entry {
    ShapeStyle style;
    const std::string* label;
  };
  std::vector<Entry> right;
  if (paths) right.push_back({{kTraceColours[1], 3.6 * scale, false}, &content.paths_label});
  if (circle) right.push_back({{kVswrColour, 1.8 * scale, true}, &content.worst_label});
  if (standard_circle) right.push_back({{kStandardColour, 2.2 * scale, false}, &content.standard_label});
  y = size - 24 * scale - 26 * scale * static_cast<double>(right.empty() ? 0 : right.size() - 1);
  for (const Entry& e : right) {
    const double x = size - 24 * scale;
    d.lines.push_back({{{x - 20 * scale, y - 5 * scale}, {x, y - 5 * scale}}, e.style});
    d.texts.push_back({{x - 28 * scale, y}, *e.label, 16 * scale, TextAnchor::End, "#000000"});
    y += 26 * scale;
  }
  return d;
}

}  // namespace matchchart
