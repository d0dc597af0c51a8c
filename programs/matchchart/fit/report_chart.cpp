// The grid in the reflection plane: the resistance circle r has its centre
// at r/(r+1) and radius 1/(r+1); the reactance circle x has its centre at
// 1 + j/x and radius 1/|x|, and only its part inside the unit circle is
// drawn, from the point 1 to the point of z = jx on the rim. Everything is
// placed through ChartGeometry, so the grid and the points agree.
#include "programs/matchchart/fit/report_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>

namespace matchchart {
namespace {

constexpr double kPiDouble = 3.14159265358979323846;
constexpr double kGridValues[] = {0.2, 0.5, 1, 2, 5};
const char* const kGridLabels[] = {"0.2", "0.5", "1", "2", "5"};
const char* const kTraceColours[] = {"#000000", "#1f5fbf", "#d9731a", "#2e9e3a", "#c02a2a"};
constexpr MarkerShape kTraceMarkers[] = {MarkerShape::Dot, MarkerShape::Square, MarkerShape::Triangle,
                                         MarkerShape::Diamond, MarkerShape::Cross};
const char* const kGridColour = "#9aa4b0";
const char* const kVswrColour = "#8e2bb8";

double normalised_angle(double a) { return a < 0 ? a + 2 * kPiDouble : a; }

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
  return {a.centre.x + a.radius * std::cos(angle), a.centre.y - a.radius * std::sin(angle)};
}

Pixel ChartGeometry::at_impedance(double R, double X, double Z0) const {
  std::complex<double> Z(R, X);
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

  // The rim (r = 0), the real axis, then the circles and arcs.
  d.circles.push_back({o, R, {"#404850", 2 * scale, false}});
  d.lines.push_back({{{o.x - R, o.y}, {o.x + R, o.y}}, grid});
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
      std::complex<double> centre(1, 1 / x);
      std::complex<double> rim = (std::complex<double>(0, x) - 1.0) / (std::complex<double>(0, x) + 1.0);
      double to_rim = normalised_angle(std::atan2(rim.imag() - centre.imag(), rim.real() - centre.real()));
      ArcShape arc{g.at_reflection(centre), R / std::abs(x), 0, 0, grid};
      if (x > 0) {
        arc.start = to_rim;
        arc.end = 1.5 * kPiDouble;
      } else {
        arc.start = 0.5 * kPiDouble;
        arc.end = to_rim;
      }
      d.arcs.push_back(arc);
      // Labels just outside the rim, along the radius through the arc's end.
      double angle = std::arg(rim);
      Pixel at{o.x + (R + 22 * scale) * std::cos(angle), o.y - (R + 22 * scale) * std::sin(angle) + 5 * scale};
      std::string label = std::string(sign > 0 ? "+j" : "-j") + kGridLabels[k];
      TextAnchor anchor = std::abs(std::cos(angle)) < 0.3 ? TextAnchor::Middle
                          : std::cos(angle) > 0 ? TextAnchor::Start
                                                : TextAnchor::End;
      d.texts.push_back({at, label, 15 * scale, anchor, "#505860"});
    }
  }
  d.texts.push_back({{o.x - R - 8 * scale, o.y + 5 * scale}, "0", 15 * scale, TextAnchor::End, "#505860"});
  d.texts.push_back({{o.x + R + 8 * scale, o.y + 5 * scale}, "\u221e", 18 * scale, TextAnchor::Start, "#505860"});

  // The VSWR circle of the worst point: |G| = (s - 1)/(s + 1).
  if (content.worst_vswr && std::isfinite(*content.worst_vswr)) {
    double s = *content.worst_vswr;
    d.circles.push_back({o, R * (s - 1) / (s + 1), {kVswrColour, 1.8 * scale, true}});
  }

  // Each trace in frequency order.
  for (std::size_t t = 0; t < content.traces.size(); ++t) {
    const ChartTrace& trace = content.traces[t];
    std::size_t style = std::min(t, std::size(kTraceColours) - 1);
    bool last = t == content.result.value_or(content.traces.size() - 1);
    std::vector<std::size_t> order(trace.F.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return trace.F[a] < trace.F[b]; });
    PolylineShape line{{}, {kTraceColours[style], (last ? 2.6 : 1.6) * scale, false}};
    for (std::size_t i : order) {
      Pixel p = g.at_impedance(trace.Z[i].real(), trace.Z[i].imag(), content.Z0);
      line.points.push_back(p);
      d.markers.push_back({p, kTraceMarkers[style], kTraceColours[style], (last ? 6.5 : 5) * scale});
    }
    d.lines.push_back(std::move(line));
    if (last && !order.empty()) {
      // The ends of the result are named by their frequencies.
      for (std::size_t i : {order.front(), order.back()}) {
        Pixel p = g.at_impedance(trace.Z[i].real(), trace.Z[i].imag(), content.Z0);
        char text[48];
        std::snprintf(text, sizeof text, "%g MHz", trace.F[i]);
        d.texts.push_back({{p.x + 10 * scale, p.y - 10 * scale}, text, 14 * scale, TextAnchor::Start, kTraceColours[style]});
        if (order.size() == 1) break;
      }
    }
  }

  // Title at the top left, legend at the bottom left.
  d.texts.push_back({{24 * scale, 40 * scale}, content.title, 22 * scale, TextAnchor::Start, "#000000"});
  char subtitle[96];
  std::snprintf(subtitle, sizeof subtitle, "normalised to Z0 = %g ohms", content.Z0);
  d.texts.push_back({{24 * scale, 66 * scale}, subtitle, 15 * scale, TextAnchor::Start, "#505860"});
  const bool circle = content.worst_vswr && std::isfinite(*content.worst_vswr);
  const double rows = static_cast<double>(content.traces.size() + (circle ? 1 : 0));
  double y = size - 24 * scale - 26 * scale * (rows - 1);
  for (std::size_t t = 0; t < content.traces.size(); ++t) {
    std::size_t style = std::min(t, std::size(kTraceColours) - 1);
    d.markers.push_back({{34 * scale, y - 5 * scale}, kTraceMarkers[style], kTraceColours[style], 5.5 * scale});
    d.texts.push_back({{52 * scale, y}, content.traces[t].label, 16 * scale, TextAnchor::Start, "#000000"});
    y += 26 * scale;
  }
  if (circle) {
    d.lines.push_back({{{24 * scale, y - 5 * scale}, {44 * scale, y - 5 * scale}}, {kVswrColour, 1.8 * scale, true}});
    d.texts.push_back({{52 * scale, y}, content.worst_label, 16 * scale, TextAnchor::Start, "#000000"});
  }
  return d;
}

}  // namespace matchchart
