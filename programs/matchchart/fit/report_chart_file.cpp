// The report chart's file: FILE.svg or FILE.png by its ending, the whole
// document made in memory first and the file written whole or not at all.
// PNG charts are cairo's; a build without cairo (the WebAssembly one) writes
// SVG only and says so for a .png.
#include "programs/matchchart/fit/report_chart_file.hpp"

#include <algorithm>
#include <stdexcept>

#if __has_include(<cairo.h>)
#include "programs/matchchart/fit/chart_png.hpp"
#endif
#include "programs/matchchart/fit/chart_svg.hpp"
#include "programs/matchchart/fit/whole_file.hpp"

namespace matchchart {
namespace {

bool ends_with(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  std::string tail = text.substr(text.size() - ending.size());
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ending;
}

}  // namespace

bool png_charts_drawn() {
#if __has_include(<cairo.h>)
  return true;
#else
  return false;
#endif
}

void write_report_chart(const ChartDrawing& drawing, const std::string& path) {
  bool png = ends_with(path, ".png");
  if (!png && !ends_with(path, ".svg"))
    throw std::runtime_error(path + ": a chart is written as .svg or .png");
#if __has_include(<cairo.h>)
  std::string bytes = png ? chart_png(drawing) : chart_svg(drawing);
#else
  if (png)
    throw std::runtime_error(path + ": this build draws the chart as .svg only (its PNG charts need cairo,"
                                    " which it lacks); name the file FILE.svg");
  std::string bytes = chart_svg(drawing);
#endif
  try {
    write_whole_file(path, bytes);
  } catch (const WholeFileError& e) {
    throw std::runtime_error(path + ": the chart cannot be written (" + e.what() + ")");
  }
}

}  // namespace matchchart
