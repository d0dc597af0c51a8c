// The grid in the reflection plane: the resistance circle r has its centre
// at r/(r+1) and radius 1/(r+1); the reactance circle x has its centre at
// 1 + j/x and radius 1/|x|, and only its part inside the unit circle is
// drawn, from the point 1 to the point of z = jx on the rim. Everything is
// placed through ChartGeometry, so the grid and the points agree.
#include "programs/matchchart/fit/report_chart.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

std::string number_text(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

/// The points of a marker's outline (a dot is a circle, drawn apart).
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

std::string svg_style(const ShapeStyle& s) {
  std::string out = "fill=\"none\" stroke=\"" + s.colour + "\" stroke-width=\"" + number_text(s.width, 2) + "\"";
  if (s.dashed) out += " stroke-dasharray=\"10 6\"";
  return out;
}

std::string px(double v) { return number_text(v, 2); }

Pixel arc_point(const ArcShape& a, double angle) {
  return {a.centre.x + a.radius * std::cos(angle), a.centre.y - a.radius * std::sin(angle)};
}

void colour_of(cairo_t* cr, const std::string& hex) {
  unsigned value = 0;
  std::sscanf(hex.c_str() + 1, "%6x", &value);
  cairo_set_source_rgb(cr, ((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0);
}

void stroke_style(cairo_t* cr, const ShapeStyle& s) {
  colour_of(cr, s.colour);
  cairo_set_line_width(cr, s.width);
  if (s.dashed) {
    const double dashes[] = {10, 6};
    cairo_set_dash(cr, dashes, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  cairo_stroke(cr);
}

void draw_png(const ChartDrawing& d, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d.width, d.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const CircleShape& c : d.circles) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0, 2 * kPiDouble);
    stroke_style(cr, c.style);
  }
  for (const ArcShape& a : d.arcs) {
    // Upward angles turn into cairo's downward ones by their sign.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, a.centre.x, a.centre.y, a.radius, -a.start, -a.end);
    stroke_style(cr, a.style);
  }
  for (const PolylineShape& l : d.lines) {
    if (l.points.size() < 2) continue;
    cairo_move_to(cr, l.points[0].x, l.points[0].y);
    for (std::size_t i = 1; i < l.points.size(); ++i) cairo_line_to(cr, l.points[i].x, l.points[i].y);
    stroke_style(cr, l.style);
  }
  for (const MarkerShapeAt& m : d.markers) {
    colour_of(cr, m.colour);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (m.shape == MarkerShape::Dot) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, m.at.x, m.at.y, m.size, 0, 2 * kPiDouble);
      cairo_fill(cr);
    } else if (m.shape == MarkerShape::Cross) {
      cairo_set_line_width(cr, 2.5);
      cairo_move_to(cr, m.at.x - m.size, m.at.y - m.size);
      cairo_line_to(cr, m.at.x + m.size, m.at.y + m.size);
      cairo_move_to(cr, m.at.x - m.size, m.at.y + m.size);
      cairo_line_to(cr, m.at.x + m.size, m.at.y - m.size);
      cairo_stroke(cr);
    } else {
      std::vector<Pixel> outline = marker_outline(m);
      cairo_move_to(cr, outline[0].x, outline[0].y);
      for (std::size_t i = 1; i < outline.size(); ++i) cairo_line_to(cr, outline[i].x, outline[i].y);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const TextShape& t : d.texts) {
    colour_of(cr, t.colour);
    cairo_set_font_size(cr, t.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, t.text.c_str(), &extents);
    double x = t.at.x;
    if (t.anchor == TextAnchor::Middle) x -= extents.x_advance / 2;
    if (t.anchor == TextAnchor::End) x -= extents.x_advance;
    cairo_move_to(cr, x, t.at.y);
    cairo_show_text(cr, t.text.c_str());
  }
  cairo_status_t status = cairo_status(cr);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
}

bool ends_with(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  std::string tail = text.substr(text.size() - ending.size());
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ending;
}

}  // namespace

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

std::string chart_svg(const ChartDrawing& d) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(d.width) + "\" height=\"" +
         std::to_string(d.height) + "\" viewBox=\"0 0 " + std::to_string(d.width) + " " +
         std::to_string(d.height) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (const CircleShape& c : d.circles)
    out += "<circle cx=\"" + px(c.centre.x) + "\" cy=\"" + px(c.centre.y) + "\" r=\"" + px(c.radius) + "\" " +
           svg_style(c.style) + "/>\n";
  for (const ArcShape& a : d.arcs) {
    Pixel from = arc_point(a, a.start), to = arc_point(a, a.end);
    double span = a.end - a.start;
    // Counter-clockwise as seen is SVG's negative sweep.
    out += "<path d=\"M " + px(from.x) + " " + px(from.y) + " A " + px(a.radius) + " " + px(a.radius) + " 0 " +
           (span > kPiDouble ? "1" : "0") + " 0 " + px(to.x) + " " + px(to.y) + "\" " + svg_style(a.style) +
           "/>\n";
  }
  for (const PolylineShape& l : d.lines) {
    out += "<polyline points=\"";
    for (std::size_t i = 0; i < l.points.size(); ++i)
      out += (i ? " " : "") + px(l.points[i].x) + "," + px(l.points[i].y);
    out += "\" " + svg_style(l.style) + " stroke-linejoin=\"round\"/>\n";
  }
  for (const MarkerShapeAt& m : d.markers) {
    if (m.shape == MarkerShape::Dot) {
      out += "<circle cx=\"" + px(m.at.x) + "\" cy=\"" + px(m.at.y) + "\" r=\"" + px(m.size) + "\" fill=\"" +
             m.colour + "\"/>\n";
    } else if (m.shape == MarkerShape::Cross) {
      out += "<path d=\"M " + px(m.at.x - m.size) + " " + px(m.at.y - m.size) + " L " + px(m.at.x + m.size) + " " +
             px(m.at.y + m.size) + " M " + px(m.at.x - m.size) + " " + px(m.at.y + m.size) + " L " +
             px(m.at.x + m.size) + " " + px(m.at.y - m.size) + "\" stroke=\"" + m.colour +
             "\" stroke-width=\"2.5\" fill=\"none\"/>\n";
    } else {
      out += "<polygon points=\"";
      std::vector<Pixel> outline = marker_outline(m);
      for (std::size_t i = 0; i < outline.size(); ++i) out += (i ? " " : "") + px(outline[i].x) + "," + px(outline[i].y);
      out += "\" fill=\"" + m.colour + "\"/>\n";
    }
  }
  for (const TextShape& t : d.texts) {
    const char* anchor = t.anchor == TextAnchor::Start ? "start" : t.anchor == TextAnchor::Middle ? "middle" : "end";
    out += "<text x=\"" + px(t.at.x) + "\" y=\"" + px(t.at.y) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
           px(t.size) + "\" text-anchor=\"" + anchor + "\" fill=\"" + t.colour + "\">" + escaped(t.text) + "</text>\n";
  }
  out += "</svg>\n";
  return out;
}

void write_report_chart(const ChartDrawing& drawing, const std::string& path) {
  namespace fs = std::filesystem;
  bool png = ends_with(path, ".png");
  if (!png && !ends_with(path, ".svg"))
    throw std::runtime_error(path + ": a chart is written as .svg or .png");
  fs::path target(path);
  fs::path partial = target;
  partial += ".partial";
  try {
    if (png) {
      draw_png(drawing, partial.string());
    } else {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      std::string text = chart_svg(drawing);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.close();
      if (!out) throw std::runtime_error("cannot be written");
    }
    fs::rename(partial, target);
  } catch (const std::exception& e) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    std::string why = e.what();
    if (dynamic_cast<const fs::filesystem_error*>(&e))
      why = static_cast<const fs::filesystem_error&>(e).code().message();
    throw std::runtime_error(path + ": the chart cannot be written (" + why + ")");
  }
}

}  // namespace matchchart
