// The SVG writer's geometry: axes at round ticks that hold the data, points
// where their values put them, a gap where a value is missing, spans and
// stems on the same scales; and the file written whole or not at all.
#include "cli/svg_plot.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cli {
namespace {

/// Every element that starts with `start` ("<polyline class=\"series\""), as its text up to '>'.
std::vector<std::string> elements(const std::string& svg, const std::string& start) {
  // The text stops at the first '>', which works because the writer puts no bare '>' inside an
  // attribute.
  std::vector<std::string> found;
  for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    found.push_back(svg.substr(at, svg.find('>', at) - at));
  }
  return found;
}

/// An attribute's value in an element's text.
std::string attribute(const std::string& element, const std::string& name) {
  // The leading space and the ="  ending make the match exact: "width" does not find stroke-width,
  // nor "x" find cx or x1.
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  return element.substr(from, element.find('"', from) - from);
}

// A missing attribute reads as "", on which std::stod throws, so the test fails instead of going
// on with a made-up 0.
double number(const std::string& element, const std::string& name) { return std::stod(attribute(element, name)); }

/// The points of every polyline, in order.
std::vector<std::vector<std::pair<double, double>>> polylines(const std::string& svg) {
  std::vector<std::vector<std::pair<double, double>>> lines;
  for (const std::string& element : elements(svg, "<polyline class=\"series\"")) {
    std::vector<std::pair<double, double>> points;
    std::istringstream in(attribute(element, "points"));
    std::string pair;
    // Splits at white space into "x,y" pairs, the form svg_text gives the points, then at the
    // comma.
    while (in >> pair) {
      const std::size_t comma = pair.find(',');
      points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
    }
    lines.push_back(points);
  }
  return lines;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Checks the properties of an axis rather than fixed ticks, so the same checks serve very small,
// very large, negative and single-valued ranges.
TEST(NiceAxis, RoundTicksThatHoldTheData) {
  struct AxisCase {
    double min, max;
  };
  // The pairs with equal ends take the padding path, one around a nonzero value and one around 0.
  // The last pair has a span that is tiny beside its values, where rounding in the division by the
  // step matters most.
  const AxisCase kCases[] = {{0.5, 5},     {36.1, 110.4}, {-3, 7},        {1e-9, 3e-9}, {2.4e9, 2.5e9},
                             {-120, -20}, {0, 1},        {1.347, 1.347}, {0, 0},       {99999, 100001}};
  for (const AxisCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.min) + " to " + std::to_string(c.max));
    const PlotAxis axis = nice_axis(c.min, c.max);
    EXPECT_LE(axis.lo, c.min);
    EXPECT_GE(axis.hi, c.max);
    ASSERT_GE(axis.ticks.size(), 3u);
    // The data covers at most 8 steps, and rounding outward makes that at most 9, or 10 ticks; the
    // bound leaves one to spare.
    EXPECT_LE(axis.ticks.size(), 11u);
    EXPECT_DOUBLE_EQ(axis.ticks.front(), axis.lo);
    // The last tick is lo plus a multiple of the step, while hi is rounded separately, so the two
    // may differ in the last bits. The 1e-300 keeps the tolerance above zero for an axis that ends
    // at 0.
    EXPECT_NEAR(axis.ticks.back(), axis.hi, 1e-9 * std::fabs(axis.hi) + 1e-300);
    // The step is 1, 2 or 5 times a power of ten.
    const double step = axis.ticks[1] - axis.ticks[0];
    // Dividing by the power of ten leaves the leading factor. The step is a difference of two
    // ticks and carries their rounding error, hence the comparisons within 1e-6.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 || std::fabs(mantissa - 5) < 1e-6)
        << step;
    // Not more than one step of room on either side.
    if (c.min < c.max) {
      EXPECT_LT(c.min - axis.lo, step * (1 + 1e-9));
      EXPECT_LT(axis.hi - c.max, step * (1 + 1e-9));
    }
  }
  // The step is 1 here: 0.5 goes down to 0, while 5 is already a tick and must not be pushed on to
  // 6.
  const PlotAxis exact = nice_axis(0.5, 5);
  EXPECT_EQ(exact.lo, 0);
  EXPECT_EQ(exact.hi, 5);
}

TEST(SvgPlot, PointsFallWhereTheirValuesPutThem) {
  PlotFigure figure;
  PlotPanel panel;
  panel.x_label = "W (mm)";
  panel.y_label = "Zo (ohms)";
  panel.series.push_back({"", {0, 2.5, 10}, {0, 50, 100}, false});
  // The same panel twice: the lines must agree in x and differ in y only by the panel's height,
  // which tests the stacking.
  figure.panels = {panel, panel};
  const std::string svg = svg_text(figure);
  EXPECT_EQ(count(svg, "<g class=\"panel\""), 2u);
  EXPECT_NE(svg.find(">W (mm)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Zo (ohms)</text>"), std::string::npos);
  const auto lines = polylines(svg);
  ASSERT_EQ(lines.size(), 2u);
  // The plotting area runs from 90 to 590, so x = 2.5 of 10 belongs at 215. In the first panel y
  // runs from 190 up to 40, and 50 of 100 belongs at 115.
  const double left = kPlotLeft, right = kPlotWidth - kPlotRight;
  for (std::size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    const double top = kPanelHeight * static_cast<double>(p) + kPanelTop;
    const double bottom = kPanelHeight * static_cast<double>(p + 1) - kPanelBottom;
    ASSERT_EQ(lines[p].size(), 3u);
    // 0 to 10 and 0 to 100 are the axes' own ends.
    EXPECT_NEAR(lines[p][0].first, left, 0.01);
    EXPECT_NEAR(lines[p][0].second, bottom, 0.01);
    EXPECT_NEAR(lines[p][1].first, left + 0.25 * (right - left), 0.01);
    EXPECT_NEAR(lines[p][1].second, (top + bottom) / 2, 0.01);
    EXPECT_NEAR(lines[p][2].first, right, 0.01);
    EXPECT_NEAR(lines[p][2].second, top, 0.01);
  }
  // Searches the whole document, so the labels used in this test must not contain "nan" or "inf"
  // themselves.
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(SvgPlot, AMissingValueBreaksTheLine) {
  PlotFigure figure;
  PlotPanel panel;
  // The third y is missing, which should cut this series into the points at 1 and 2 and those at 4
  // and 5.
  panel.series.push_back({"a", {1, 2, 3, 4, 5}, {1, 2, std::nan(""), 4, 5}, true});
  panel.series.push_back({"b", {1, 2}, {5, 4}, false});
  figure.panels = {panel};
  const std::string svg = svg_text(figure);
  const auto lines = polylines(svg);
  // Two pieces from the first series and one from the second, in the order the series were added.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[1].size(), 2u);
  EXPECT_EQ(lines[2].size(), 2u);
  EXPECT_EQ(count(svg, "<circle"), 4u);  // the markers of the values present
  EXPECT_NE(svg.find(">a</text>"), std::string::npos);
  EXPECT_NE(svg.find(">b</text>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
}

TEST(SvgPlot, SpansStemsAndNamedTicksShareTheScales) {
  PlotFigure figure;
  // Holds characters that XML reserves, to check the escaping; it also moves each panel down by 30
  // px.
  figure.title = "a <site> & its band";
  PlotPanel band;
  band.spans.push_back({450, 452, "RX 1"});
  band.stems.push_back({450, 3, 0});
  // Lies outside the span on purpose: the x axis must take in both, and so runs to 455 rather than
  // 452.
  band.stems.push_back({455, 5, 1});
  band.stem_groups = {"order 3", "order 5"};
  PlotPanel chain;
  chain.x_names = {"input", "LNA", "mixer"};
  chain.series.push_back({"G_total", {0, 1, 2}, {0, 18, 10}, true});
  figure.panels = {band, chain};
  const std::string svg = svg_text(figure);
  EXPECT_NE(svg.find("a &lt;site&gt; &amp; its band"), std::string::npos);
  // 450 to 455 on an axis of 450 to 455: the span's left edge on the left
  // edge, 2 of 5 units wide; stems from the y axis' 0 up.
  const double title = 30, left = kPlotLeft, right = kPlotWidth - kPlotRight;
  const double width = right - left;
  const std::vector<std::string> spans = elements(svg, "<rect class=\"span\"");
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_NEAR(number(spans[0], "x"), left, 0.01);
  // 2 of 5 units is 0.4 of the 500 px, or 200 px.
  EXPECT_NEAR(number(spans[0], "width"), 0.4 * width, 0.01);
  std::vector<std::array<double, 3>> stems;
  for (const std::string& element : elements(svg, "<line class=\"stem\""))
    stems.push_back({number(element, "x1"), number(element, "y1"), number(element, "y2")});
  // The legend's colour samples are lines too, but without the stem class, so only the two stems
  // are found.
  ASSERT_EQ(stems.size(), 2u);
  const double top = title + kPanelTop, bottom = title + kPanelHeight - kPanelBottom;
  EXPECT_NEAR(stems[0][0], left, 0.01);
  EXPECT_NEAR(stems[1][0], right, 0.01);
  EXPECT_NEAR(stems[0][1], bottom, 0.01);
  EXPECT_NEAR(stems[1][2], top, 0.01);  // 5, the axis' top
  // 3 of 5 units up from y = 220 in an area 150 px high, so the stem ends at 130.
  EXPECT_NEAR(stems[0][2], bottom - 0.6 * (bottom - top), 0.01);
  EXPECT_NE(svg.find(">order 5</text>"), std::string::npos);
  // Named ticks: each name under its stage, the points on them.
  for (const char* name : {">input</text>", ">LNA</text>", ">mixer</text>"}) EXPECT_NE(svg.find(name), std::string::npos);
  const auto lines = polylines(svg);
  // The band panel has no series, so the only polyline is the chain's.
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 3u);
  // Neighbouring names are one unit apart on an axis 2.5 units wide, so both gaps should be 200
  // px.
  EXPECT_NEAR(lines[0][1].first - lines[0][0].first, lines[0][2].first - lines[0][1].first, 0.01);
}

TEST(WriteFileWhole, WritesAllOrNothing) {
  // The test has a folder of its own, so that the file count at the end sees only what the writer
  // left there.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "svg_plot_test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "figure.svg").string();
  EXPECT_EQ(write_file_whole(path, "<svg/>\n"), "");
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "<svg/>\n");
  // The parent folder "no" does not exist, so the write has to fail and return the system's reason
  // as text.
  EXPECT_EQ(write_file_whole((folder / "no" / "such.svg").string(), "x"), "No such file or directory");
  std::size_t files = 0;
  // Adds 1 for each regular file. Only figure.svg from the first write should remain, the failed
  // write having added nothing.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary left behind
  // The checks above are EXPECT, not ASSERT, so this cleanup is reached even when one of them
  // fails.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cli
