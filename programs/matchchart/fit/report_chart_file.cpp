// The report chart's file: FILE.svg or FILE.png by its ending, the whole
// document made in memory first and the file written whole or not at all.
#include "programs/matchchart/fit/report_chart_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "programs/matchchart/fit/chart_png.hpp"
#include "programs/matchchart/fit/chart_svg.hpp"

namespace matchchart {
namespace {

bool ends_with(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  std::string tail = text.substr(text.size() - ending.size());
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ending;
}

}  // namespace

void write_report_chart(const ChartDrawing& drawing, const std::string& path) {
  namespace fs = std::filesystem;
  bool png = ends_with(path, ".png");
  if (!png && !ends_with(path, ".svg"))
    throw std::runtime_error(path + ": a chart is written as .svg or .png");
  fs::path target(path);
  fs::path partial = target;
  partial += ".partial";
  try {
    std::string text = png ? chart_png(drawing) : chart_svg(drawing);
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot be written");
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
