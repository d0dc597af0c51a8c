// The report chart drawn by cairo into an image and encoded as PNG: the
// same shapes as the SVG, with cairo's own antialiasing; cairo measures the
// text so that the anchors agree with the SVG's.
#include "programs/matchchart/fit/chart_png.hpp"

#include <cairo.h>

#include <cstdio>
#include <stdexcept>
#include <numbers>

namespace matchchart {
namespace {

// Paints a ChartDrawing on a white cairo image and returns the PNG's bytes in a string. Shapes go
// down in a fixed order, circles, arcs, polylines, markers and then texts, so a later one covers
// an earlier one. All drawing shares one cairo context whose colour, line width and dash pattern
// last from shape to shape, so each shape sets what it depends on before it strokes or fills. The
// context also remembers an error, which lets the drawing run unchecked until the status is read
// before encoding.
void colour_of(cairo_t* cr, const std::string& hex) {
  unsigned value = 0;
  // Skips the leading # and reads six hex digits as one number: "#ff8000" gives red 255, green 128
  // and blue 0, which become 1, 0.502 and 0. Without a hex digit there the value stays 0, black.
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
    // The dash pattern outlives a stroke, so a solid line has to clear what a dashed one before it
    // left.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // Stroking also empties the path, so the next shape starts afresh.
  cairo_stroke(cr);
}

// Cairo hands over the PNG in pieces, in order; each is added to the string that chart_png passes
// as the closure.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string chart_png(const ChartDrawing& d) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d.width, d.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const CircleShape& c : d.circles) {
    // Begins a sub-path with no current point, because cairo_arc joins an existing current point
    // to the arc's start by a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0, 2 * std::numbers::pi);
    stroke_style(cr, c.style);
  }
  for (const ArcShape& a : d.arcs) {
    // Upward angles turn into cairo's downward ones by their sign.
    cairo_new_sub_path(cr);
    // An arc from 0.5 to 2 runs here from -0.5 down to -2, hence the call for falling angles;
    // cairo_arc would draw the rest of the circle instead.
    cairo_arc_negative(cr, a.centre.x, a.centre.y, a.radius, -a.start, -a.end);
    stroke_style(cr, a.style);
  }
  for (const PolylineShape& l : d.lines) {
    // One point makes no line, and an empty list has no points[0] to start from.
    if (l.points.size() < 2) continue;
    cairo_move_to(cr, l.points[0].x, l.points[0].y);
    for (std::size_t i = 1; i < l.points.size(); ++i) cairo_line_to(cr, l.points[i].x, l.points[i].y);
    stroke_style(cr, l.style);
  }
  for (const MarkerShapeAt& m : d.markers) {
    colour_of(cr, m.colour);
    // A cross is stroked without stroke_style, so a dash pattern left by the polylines is cleared
    // here.
    cairo_set_dash(cr, nullptr, 0, 0);
    if (m.shape == MarkerShape::Dot) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, m.at.x, m.at.y, m.size, 0, 2 * std::numbers::pi);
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
    // Measured after the font size is set, since the advance depends on it. With an advance of 40
    // and x at 100, Middle starts the text at 80 and End at 60.
    cairo_text_extents(cr, t.text.c_str(), &extents);
    double x = t.at.x;
    if (t.anchor == TextAnchor::Middle) x -= extents.x_advance / 2;
    if (t.anchor == TextAnchor::End) x -= extents.x_advance;
    cairo_move_to(cr, x, t.at.y);
    cairo_show_text(cr, t.text.c_str());
  }
  std::string bytes;
  cairo_status_t status = cairo_status(cr);
  // Encoding is tried only after error-free drawing, so the status keeps the first failure.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, append_bytes, &bytes);
  // Both objects are released before the throw, so a failure leaks neither.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
  return bytes;
}


}  // namespace matchchart
