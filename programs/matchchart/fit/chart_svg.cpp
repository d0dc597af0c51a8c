// The report chart as an SVG document, written by hand: one element per
// shape, coordinates to two decimals, text escaped for XML. The drawing's
// shapes already hold every position, so this only spells them.
#include "programs/matchchart/fit/chart_svg.hpp"

#include <cstdio>
#include <numbers>

namespace matchchart {
namespace {

// Writes a ChartDrawing as SVG text by appending element after element to one string. The order of
// the elements is the painting order: white background, circles, arcs, polylines, markers, texts,
// with later ones on top. Circles, arcs and polylines take their stroke attributes from svg_style,
// while markers and texts spell out their own. Positions and sizes go through px, and the words of
// a text go through escaped.
std::string number_text(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Works in one pass over the input, so the & of an entity it has just written is not escaped
// again: "a<b & c" becomes "a&lt;b &amp; c". Bytes of multi-byte UTF-8 characters match none of
// the cases and pass unchanged.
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

// The fill is switched off explicitly because SVG fills a shape with black by default, which would
// hide the grid under its circles. The dash lengths are those chart_png uses, so a change has to
// be made in both.
std::string svg_style(const ShapeStyle& s) {
  std::string out = "fill=\"none\" stroke=\"" + s.colour + "\" stroke-width=\"" + number_text(s.width, 2) + "\"";
  if (s.dashed) out += " stroke-dasharray=\"10 6\"";
  return out;
}

// Two decimals place a shape to a hundredth of a pixel: 468.456 is written as 468.46.
std::string px(double v) { return number_text(v, 2); }

}  // namespace

std::string chart_svg(const ChartDrawing& d) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(d.width) + "\" height=\"" +
         std::to_string(d.height) + "\" viewBox=\"0 0 " + std::to_string(d.width) + " " +
         std::to_string(d.height) + "\">\n";
  // An SVG has no background of its own; this comes first so that everything else lies over it.
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (const CircleShape& c : d.circles)
    out += "<circle cx=\"" + px(c.centre.x) + "\" cy=\"" + px(c.centre.y) + "\" r=\"" + px(c.radius) + "\" " +
           svg_style(c.style) + "/>\n";
  for (const ArcShape& a : d.arcs) {
    // An SVG path gives an arc by its end points and radius, not by centre and angles, so both
    // angles are turned into points first.
    Pixel from = arc_point(a, a.start), to = arc_point(a, a.end);
    // Two arcs with the same radius and sweep direction can join the same two points, and the
    // large-arc flag picks one. From 1 to 5 the span is 4, more than half a turn, so the flag is
    // 1; from 2 to 4 it is 0.
    double span = a.end - a.start;
    // Counter-clockwise as seen is SVG's negative sweep.
    out += "<path d=\"M " + px(from.x) + " " + px(from.y) + " A " + px(a.radius) + " " + px(a.radius) + " 0 " +
           (span > std::numbers::pi ? "1" : "0") + " 0 " + px(to.x) + " " + px(to.y) + "\" " + svg_style(a.style) +
           "/>\n";
  }
  for (const PolylineShape& l : d.lines) {
    out += "<polyline points=\"";
    // The separating blank goes before each point but the first, giving "1.00,2.00 3.00,4.00".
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
      // The corners come from the same function chart_png calls, which keeps the marker shapes
      // alike in both formats.
      std::vector<Pixel> outline = marker_outline(m);
      for (std::size_t i = 0; i < outline.size(); ++i) out += (i ? " " : "") + px(outline[i].x) + "," + px(outline[i].y);
      out += "\" fill=\"" + m.colour + "\"/>\n";
    }
  }
  for (const TextShape& t : d.texts) {
    // The viewer shifts the text by its own measure of the width, so x is written as it stands,
    // where chart_png has to work out the shift itself.
    const char* anchor = t.anchor == TextAnchor::Start ? "start" : t.anchor == TextAnchor::Middle ? "middle" : "end";
    out += "<text x=\"" + px(t.at.x) + "\" y=\"" + px(t.at.y) + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"" +
           px(t.size) + "\" text-anchor=\"" + anchor + "\" fill=\"" + t.colour + "\">" + escaped(t.text) + "</text>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace matchchart
