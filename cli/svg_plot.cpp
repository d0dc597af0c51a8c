// The SVG is written by hand: a few elements (rect, line, polyline,
// circle, text) with coordinates to 0.01 px, so the same figure always
// gives the same bytes. Values that are not finite are left out.
#include "cli/svg_plot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "safe_file/whole_file.hpp"


namespace cli {

namespace {

// Series index and stem group both pick from this table modulo its size, so an eleventh series
// takes the first colour again. The count below comes from the array itself, so a colour can be
// added without touching another line.
const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};
constexpr std::size_t kColourCount = sizeof kColours / sizeof kColours[0];

std::string px(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped a
// second time.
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

// `step` is the gap between ticks and sets the decimals: 0.5 has log10 of about -0.3, floored to
// -1, so one decimal; 20 gives none. The 1e-9 keeps an exact power of ten such as 0.001 from
// flooring one too low.
std::string tick_text(double value, double step) {
  // A tick at zero is computed as lo + i * step and may miss 0 by a rounding error, which could
  // print as "-0.0" or as a tiny exponent.
  if (std::fabs(value) < step * 1e-9) value = 0;
  char text[32];
  // The step counts towards the magnitude so that the tick at 0 keeps the fixed form on an axis of
  // ordinary steps.
  const double magnitude = std::max(std::fabs(value), std::fabs(step));
  if (magnitude >= 1e6 || magnitude < 1e-3) std::snprintf(text, sizeof text, "%.3g", value);
  else std::snprintf(text, sizeof text, "%.*f", std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9))), value);
  return text;
}

// Only `text` is escaped. `anchor` and `extra` go in as they are, and `extra` follows a closing
// quote directly, so it must begin with a space and be well-formed attributes.
std::string text_element(double x, double y, const std::string& text, const char* anchor, double size = 12,
                         const char* extra = "") {
  return "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" font-size=\"" + px(size) + "\" text-anchor=\"" + anchor +
         "\"" + extra + ">" + escaped(text) + "</text>\n";
}

// Starting from +infinity and -infinity, the first finite value sets both ends, and min > max
// marks a range that has received none.
struct Range {
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
  void add(double v) {
    if (!std::isfinite(v)) return;
    min = std::min(min, v);
    max = std::max(max, v);
  }
  bool empty() const { return min > max; }
};

}  // namespace

// Widens min and max outward to whole multiples of a round step, then lays ticks from lo to hi.
PlotAxis nice_axis(double min, double max) {
  PlotAxis axis;
  // Written as !(min <= max) so that NaN lands here too, as do the infinite ends of an empty
  // Range; all of them give an axis of 0 to 1.
  if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max)) {
    min = 0;
    max = 1;
  }
  if (min == max) {
    const double pad = min == 0 ? 1 : std::fabs(min) * 0.1;
    min -= pad;
    max += pad;
  }
  const double span = max - min;
  // Starts at the power of ten at or below a fifth of the span, then takes the first factor that
  // leaves at most 8 steps. For 0.5 to 5 the base is 0.1: factors 1, 2 and 5 leave 45, 22.5 and 9
  // steps, 10 leaves 4.5, so the step is 1. Factor 10 leaves fewer than 5, so the loop ends with a
  // factor chosen.
  double step = std::pow(10.0, std::floor(std::log10(span / 5)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (span / (step * factor) <= 8) {
      step *= factor;
      break;
    }
  }
  // The 1e-9 keeps an end that already lies on a tick from gaining an extra step through rounding:
  // 0.3 / 0.1 comes out just below 3 in double and would floor to 2.
  axis.lo = std::floor(min / step + 1e-9) * step;
  axis.hi = std::ceil(max / step - 1e-9) * step;
  // Each tick is computed from its index, so rounding errors do not add up along the axis.
  const long count = std::lround((axis.hi - axis.lo) / step);
  for (long i = 0; i <= count; ++i) axis.ticks.push_back(axis.lo + static_cast<double>(i) * step);
  return axis;
}

// A linear map that does not clamp. For y the caller passes the bottom pixel first, since SVG's y
// grows downwards. axis.hi must differ from axis.lo.
double plot_position(const PlotAxis& axis, double value, double from_pixel, double to_pixel) {
  return from_pixel + (value - axis.lo) / (axis.hi - axis.lo) * (to_pixel - from_pixel);
}

std::string svg_text(const PlotFigure& figure) {
  const double title_height = figure.title.empty() ? 0 : 30;
  const double height = title_height + kPanelHeight * static_cast<double>(figure.panels.size());
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    px(kPlotWidth) + "\" height=\"" + px(height) + "\" viewBox=\"0 0 " + px(kPlotWidth) + " " +
                    px(height) + "\" font-family=\"sans-serif\">\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + px(kPlotWidth) + "\" height=\"" + px(height) + "\" fill=\"white\"/>\n";
  if (!figure.title.empty()) svg += text_element(kPlotWidth / 2, 20, figure.title, "middle", 14, " font-weight=\"bold\"");
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    const PlotPanel& panel = figure.panels[p];
    // Without a title, panel 0 plots between y = 40 and 190, and panel 1 between 280 and 430; a
    // title moves all of it down by 30.
    const double top = title_height + kPanelHeight * static_cast<double>(p) + kPanelTop;
    const double bottom = title_height + kPanelHeight * static_cast<double>(p + 1) - kPanelBottom;
    const double left = kPlotLeft;
    const double right = kPlotWidth - kPlotRight;
    Range xs, ys;
    // x and y are gathered separately, so the x of a point whose y is missing still counts towards
    // the x axis.
    for (const PlotSeries& s : panel.series) {
      for (double x : s.x) xs.add(x);
      for (double y : s.y) ys.add(y);
    }
    for (const PlotSpan& span : panel.spans) {
      xs.add(span.from);
      xs.add(span.to);
    }
    for (const PlotStem& stem : panel.stems) {
      xs.add(stem.x);
      ys.add(stem.height);
      // Stems stand on y = 0, so the axis has to hold it even when the heights are all far from
      // it.
      ys.add(0);
    }
    if (!panel.x_names.empty()) {
      xs.add(0);
      xs.add(static_cast<double>(panel.x_names.size() - 1));
    }
    PlotAxis x_axis = panel.x_names.empty() ? nice_axis(xs.min, xs.max) : PlotAxis{};
    if (!panel.x_names.empty()) {
      // A quarter of a unit stays free beside the first and last names. Three names give -0.25 to
      // 2.25, which puts them at 50, 250 and 450 of the 500 px.
      x_axis.lo = -0.25;
      x_axis.hi = static_cast<double>(panel.x_names.size()) - 0.75;
      for (std::size_t i = 0; i < panel.x_names.size(); ++i) x_axis.ticks.push_back(static_cast<double>(i));
    }
    const PlotAxis y_axis = nice_axis(ys.empty() ? 0 : ys.min, ys.empty() ? 1 : ys.max);
    auto X = [&](double x) { return plot_position(x_axis, x, left, right); };
    auto Y = [&](double y) { return plot_position(y_axis, y, bottom, top); };

    svg += "<g class=\"panel\" data-left=\"" + px(left) + "\" data-top=\"" + px(top) + "\" data-right=\"" + px(right) +
           "\" data-bottom=\"" + px(bottom) + "\" data-x=\"" + px(x_axis.lo) + " " + px(x_axis.hi) +
           "\" data-y=\"" + px(y_axis.lo) + " " + px(y_axis.hi) + "\">\n";
    // SVG paints in document order: the spans come first so that the grid, stems and lines stay
    // visible over them. A span's ends may come in either order, and it is drawn at least 1 px
    // wide.
    for (const PlotSpan& span : panel.spans) {
      const double a = X(span.from), b = X(span.to);
      svg += "<rect class=\"span\" x=\"" + px(std::min(a, b)) + "\" y=\"" + px(top) + "\" width=\"" +
             px(std::max(std::fabs(b - a), 1.0)) + "\" height=\"" + px(bottom - top) +
             "\" fill=\"#cfe3f7\" stroke=\"#6a9fd4\"/>\n";
      svg += text_element((a + b) / 2, top + 12, span.label, "middle", 10);
    }
    // The grid and the tick labels.
    const double x_step = x_axis.ticks.size() > 1 ? x_axis.ticks[1] - x_axis.ticks[0] : 1;
    const double y_step = y_axis.ticks.size() > 1 ? y_axis.ticks[1] - y_axis.ticks[0] : 1;
    for (std::size_t i = 0; i < x_axis.ticks.size(); ++i) {
      const double x = X(x_axis.ticks[i]);
      svg += "<line x1=\"" + px(x) + "\" y1=\"" + px(top) + "\" x2=\"" + px(x) + "\" y2=\"" + px(bottom) +
             "\" stroke=\"#e0e0e0\"/>\n";
      // Named ticks were pushed one per name, so the tick's index is also the name's.
      const std::string label = panel.x_names.empty() ? tick_text(x_axis.ticks[i], x_step) : panel.x_names[i];
      svg += text_element(x, bottom + 16, label, "middle", 11);
    }
    for (double tick : y_axis.ticks) {
      const double y = Y(tick);
      svg += "<line x1=\"" + px(left) + "\" y1=\"" + px(y) + "\" x2=\"" + px(right) + "\" y2=\"" + px(y) +
             "\" stroke=\"#e0e0e0\"/>\n";
      svg += text_element(left - 6, y + 4, tick_text(tick, y_step), "end", 11);
    }
    svg += "<rect x=\"" + px(left) + "\" y=\"" + px(top) + "\" width=\"" + px(right - left) + "\" height=\"" +
           px(bottom - top) + "\" fill=\"none\" stroke=\"black\"/>\n";
    svg += text_element((left + right) / 2, bottom + 36, panel.x_label, "middle", 12);
    // Turned about its own anchor point, so the label stays centred on the plotting area's height
    // and reads upwards. The temporary string behind c_str() lives until the whole statement ends.
    svg += text_element(left - 60, (top + bottom) / 2, panel.y_label, "middle", 12,
                        (" transform=\"rotate(-90 " + px(left - 60) + " " + px((top + bottom) / 2) + ")\"").c_str());
    for (const PlotStem& stem : panel.stems) {
      // A negative group is drawn as group 0. The modulo matches that of the legend below, so a
      // stem and its group's entry share a colour.
      const char* colour = kColours[static_cast<std::size_t>(std::max(stem.group, 0)) % kColourCount];
      svg += "<line class=\"stem\" x1=\"" + px(X(stem.x)) + "\" y1=\"" + px(Y(0)) + "\" x2=\"" + px(X(stem.x)) +
             "\" y2=\"" + px(Y(stem.height)) + "\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
    }
    // One running height for both the stem groups and the series, so their entries never overlap.
    double legend_y = top + 10;
    for (std::size_t g = 0; g < panel.stem_groups.size(); ++g) {
      svg += "<line x1=\"" + px(right + 12) + "\" y1=\"" + px(legend_y - 4) + "\" x2=\"" + px(right + 30) + "\" y2=\"" +
             px(legend_y - 4) + "\" stroke=\"" + kColours[g % kColourCount] + "\" stroke-width=\"3\"/>\n";
      svg += text_element(right + 36, legend_y, panel.stem_groups[g], "start", 11);
      legend_y += 16;
    }
    for (std::size_t s = 0; s < panel.series.size(); ++s) {
      const PlotSeries& series = panel.series[s];
      const char* colour = kColours[s % kColourCount];
      // A point that is not finite breaks the line there.
      std::vector<std::string> pieces(1);
      // Entries beyond the shorter of x and y are ignored. With y = 1, 2, NaN, 4, 5 the points
      // form two pieces and so two polylines of one colour.
      for (std::size_t i = 0; i < std::min(series.x.size(), series.y.size()); ++i) {
        if (!std::isfinite(series.x[i]) || !std::isfinite(series.y[i])) {
          // A new piece starts only after one with points, so several missing values in a row
          // leave at most one empty piece, which is skipped when drawing.
          if (!pieces.back().empty()) pieces.emplace_back();
          continue;
        }
        pieces.back() += (pieces.back().empty() ? "" : " ") + px(X(series.x[i])) + "," + px(Y(series.y[i]));
        if (series.markers) {
          svg += "<circle cx=\"" + px(X(series.x[i])) + "\" cy=\"" + px(Y(series.y[i])) + "\" r=\"3\" fill=\"" + colour +
                 "\"/>\n";
        }
      }
      for (const std::string& points : pieces) {
        if (points.empty()) continue;
        svg += "<polyline class=\"series\" points=\"" + points + "\" fill=\"none\" stroke=\"" + colour +
               "\" stroke-width=\"1.8\"/>\n";
      }
      if (!series.label.empty()) {
        svg += "<line x1=\"" + px(right + 12) + "\" y1=\"" + px(legend_y - 4) + "\" x2=\"" + px(right + 30) +
               "\" y2=\"" + px(legend_y - 4) + "\" stroke=\"" + colour + "\" stroke-width=\"3\"/>\n";
        svg += text_element(right + 36, legend_y, series.label, "start", 11);
        legend_y += 16;
      }
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

// Turns the writer's WriteError into a returned reason; an exception of another type passes
// through to the caller.
std::string write_file_whole(const std::string& path, const std::string& text) {
  try {
    safe_file::write_whole_file(path, text, "plot");
    return "";
  } catch (const safe_file::WriteError& error) {
    return error.reason();
  }
}

}  // namespace cli
