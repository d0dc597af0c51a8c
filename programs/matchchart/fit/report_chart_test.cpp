// The report chart's geometry against reflection coefficients worked by
// hand, the grid's circles and arcs (impedance, admittance or both), the
// order in which points are joined, the sections' paths, the labels, the
// network to build with its VSWR circle, and the SVG and PNG files it writes.
#include "programs/matchchart/fit/report_chart.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "programs/matchchart/fit/chart_svg.hpp"
#include "programs/matchchart/fit/report_chart_file.hpp"

namespace matchchart {
namespace {

// The circle searches below compare in pixels to this tolerance. The expected centres and radii
// come from the same closed formulas in double precision, so only rounding is let through;
// expect_at allows 1e-6 because its points go through a complex division or a sine and cosine.
constexpr double kTolerance = 1e-9;

void expect_at(Pixel p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-6);
  EXPECT_NEAR(p.y, y, 1e-6);
}

TEST(ReportChart, PointsLandWhereTheirReflectionPutsThem) {
  // A reflection G lands at x = 600 + 468 Re G and y = 600 - 468 Im G. The minus sign is there
  // because pixel rows count downwards while the chart's imaginary axis points up, so an inductive
  // load must have a y below 600.
  ChartGeometry g = report_geometry(1200);  // centre (600, 600), radius 468
  struct Case {
    const char* what;
    double R, X;
    double x, y;
  };
  // For 150 ohms, G = (150 - 50)/(150 + 50) = 0.5, so x = 600 + 234 = 834. The last case comes to
  // the pixel (468, 480): left of the centre because R is below Z0, above it because X is
  // positive.
  const Case kCases[] = {
      {"matched: the centre", 50, 0, 600, 600},
      {"short: the left end", 0, 0, 132, 600},
      {"jZ0: G = j, the top", 0, 50, 600, 132},
      {"-jZ0: G = -j, the bottom", 0, -50, 600, 1068},
      {"150 ohms: G = 0.5", 150, 0, 834, 600},
      // (-25 + j15)/(75 + j15) = (-1650 + j1500)/5850
      {"25 + j15", 25, 15, 600 - 468 * 1650 / 5850.0, 600 - 468 * 1500 / 5850.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    expect_at(g.at_impedance(c.R, c.X, 50), c.x, c.y);
  }
}

// The content shared by the tests, each of which changes its own copy. The load's frequencies are
// listed downwards so that the drawing has to sort them, and the title holds <, & and > so that
// the SVG has to escape them.
ChartContent example() {
  ChartContent content;
  content.title = "dut.s1p <series-L & shunt-C>";
  content.Z0 = 50;
  content.traces.push_back({"load", {470, 435, 400}, {{30, 20}, {25, 15}, {20, 10}}});
  content.traces.push_back({"after series-L", {435}, {{25, 25}}});
  content.worst_vswr = 3;  // |G| = 0.5
  content.worst_label = "VSWR 3 circle";
  return content;
}

TEST(ReportChart, GridCirclesAndArcs) {
  ChartDrawing d = draw_report_chart(example());
  // Searches the whole list, so the order in which circles are drawn does not matter and extra
  // circles are no failure.
  auto has_circle = [&](double x, double y, double r) {
    for (const CircleShape& c : d.circles)
      if (std::abs(c.centre.x - x) < kTolerance && std::abs(c.centre.y - y) < kTolerance &&
          std::abs(c.radius - r) < kTolerance)
        return true;
    return false;
  };
  EXPECT_TRUE(has_circle(600, 600, 468));        // the rim
  // A resistance circle has its centre at G = r/(1 + r) and radius 1/(1 + r): 1/2 and 1/2 for r =
  // 1, 5/6 and 1/6 for r = 5, which is x = 990 with a radius of 78 pixels.
  EXPECT_TRUE(has_circle(600 + 234, 600, 234));  // r = 1: through the centre and the right end
  EXPECT_TRUE(has_circle(600 + 468 * 5 / 6.0, 600, 468 / 6.0));  // r = 5
  // G = (3 - 1)/(3 + 1) = 0.5 gives 234 pixels, the radius of r = 1 as well; only the centre at
  // 600 tells the two apart.
  EXPECT_TRUE(has_circle(600, 600, 234));        // VSWR 3
  // x = +1: centre G = 1 + j, from G = j along the inside to G = 1.
  bool found = false;
  for (const ArcShape& a : d.arcs) {
    // A reactance arc has radius 1/|x| and centre G = 1 + j/x, so x = +1 and x = -1 share the
    // radius 468. The test on the centre's y keeps the one in the upper half.
    if (std::abs(a.radius - 468) > kTolerance || a.centre.y > 600) continue;
    found = true;
    expect_at(a.centre, 1068, 132);
    // Angles grow counter-clockwise as seen on the chart, with y up: from the centre (1068, 132),
    // pi points left to G = j and 1.5 pi points down to G = 1.
    EXPECT_NEAR(a.start, std::numbers::pi, 1e-12);
    EXPECT_NEAR(a.end, 1.5 * std::numbers::pi, 1e-12);
  }
  // Without this check the loop would pass when no arc matched, since its expectations would not
  // run at all.
  EXPECT_TRUE(found);
  EXPECT_EQ(d.arcs.size(), 10u);  // +-0.2, +-0.5, +-1, +-2, +-5
  // x = -0.5 (radius 2): from G = 1 counter-clockwise to z = -j0.5 on the rim.
  found = false;
  for (const ArcShape& a : d.arcs) {
    if (std::abs(a.radius - 936) > kTolerance || a.centre.y < 600) continue;
    found = true;
    // 1/0.5 = 2 makes the radius 936 pixels, and the centre G = 1 - 2j lies below the page at y =
    // 1536.
    expect_at(a.centre, 1068, 600 + 936);
    EXPECT_NEAR(a.start, std::numbers::pi / 2, 1e-12);
    // -j0.5 is G = (-0.75 - j)/1.25 = -0.6 - j0.8.
    Pixel end{a.centre.x + a.radius * std::cos(a.end), a.centre.y - a.radius * std::sin(a.end)};
    // The end is checked as a point and not as an angle: (319.2, 974.4), which is on the rim
    // because 0.6 and 0.8 are the legs of a right triangle with hypotenuse 1.
    expect_at(end, 600 - 0.6 * 468, 600 + 0.8 * 468);
  }
  EXPECT_TRUE(found);
}

TEST(ReportChart, TracesAreJoinedInFrequencyOrder) {
  ChartDrawing d = draw_report_chart(example());
  ChartGeometry g = report_geometry(1200);
  // Points into d.lines, so d has to stay alive and unchanged while it is used. The load is
  // recognised by its three points; the example's other trace has one.
  const PolylineShape* load = nullptr;
  for (const PolylineShape& l : d.lines)
    if (l.points.size() == 3) load = &l;
  // An ASSERT and not an EXPECT, because the lines after it dereference the pointer and must not
  // run when it is null.
  ASSERT_NE(load, nullptr);
  expect_at(load->points[0], g.at_impedance(20, 10, 50).x, g.at_impedance(20, 10, 50).y);  // 400 MHz
  expect_at(load->points[1], g.at_impedance(25, 15, 50).x, g.at_impedance(25, 15, 50).y);  // 435 MHz
  expect_at(load->points[2], g.at_impedance(30, 20, 50).x, g.at_impedance(30, 20, 50).y);  // 470 MHz
  // One marker per point, plus one for each legend entry.
  EXPECT_EQ(d.markers.size(), 4u + 2u);
  // The result is drawn heavier: the last trace, unless another is named.
  EXPECT_LT(load->style.width, 2.0);
  ChartContent named = example();
  named.result = 0;
  ChartDrawing heavy = draw_report_chart(named);
  for (const PolylineShape& l : heavy.lines)
    if (l.points.size() == 3) {
      EXPECT_GT(l.style.width, 2.0);
    }
}

TEST(ReportChart, TheGridAsked) {
  // g = 1 has its centre at G = -1/2, r = 1 at +1/2, both of radius 1/2.
  const struct {
    ChartGrid grid;
    bool conductance, resistance;
    std::size_t arcs;
  } kCases[] = {{ChartGrid::Impedance, false, true, 10},
                {ChartGrid::Admittance, true, false, 10},
                {ChartGrid::Both, true, true, 20}};
  for (const auto& c : kCases) {
    // The grid's enumerator is shown by its number when a case fails.
    SCOPED_TRACE(static_cast<int>(c.grid));
    ChartContent content = example();
    content.grid = c.grid;
    ChartDrawing d = draw_report_chart(content);
    // Centres are looked for on the real axis only. The example's VSWR 3 circle also has radius
    // 234, but its centre at x = 600 matches neither 366 nor 834.
    auto has_circle = [&](double x, double r) {
      for (const CircleShape& circle : d.circles)
        if (std::abs(circle.centre.x - x) < kTolerance && std::abs(circle.centre.y - 600) < kTolerance &&
            std::abs(circle.radius - r) < kTolerance)
          return true;
      return false;
    };
    // Comparing with the flag checks absence as well as presence: an impedance grid must have no g
    // = 1 circle. Conductance circles mirror the resistance circles through the centre, so g = 5
    // sits at 600 - 390 = 210.
    EXPECT_EQ(has_circle(600 - 234, 234), c.conductance);
    EXPECT_EQ(has_circle(600 + 234, 234), c.resistance);
    EXPECT_EQ(has_circle(600 - 468 * 5 / 6.0, 468 / 6.0), c.conductance);  // g = 5
    EXPECT_EQ(d.arcs.size(), c.arcs);
  }
}

TEST(ReportChart, PathsLabelsAndTheNetworkToBuild) {
  ChartGeometry g = report_geometry(1200);
  ChartContent content = example();
  // The series L's way from 25 + j15 to 25 + j25 at 435 MHz.
  content.paths.push_back({1, {{25, 15}, {25, 20}, {25, 25}}});
  content.paths_label = "the path of each section at 435 MHz";
  content.result = 1;
  content.traces.push_back({"E24 parts", {435}, {{26, 24}}});
  // Index 2 is the trace added just above, after the example's two. The result is set to 1
  // explicitly, because by default the last trace would be taken.
  content.standard = 2;
  content.standard_vswr = 2;  // |G| = 1/3
  content.standard_label = "VSWR 2, the network to build";
  ChartDrawing d = draw_report_chart(content);

  const PolylineShape* path = nullptr;
  const PolylineShape* standard = nullptr;
  for (const PolylineShape& l : d.lines) {
    // The load's trace has three points too. Once sorted it starts at 20 + j10, so a first point
    // at 25 + j15 singles out the path.
    if (l.points.size() == 3 && std::abs(l.points[0].x - g.at_impedance(25, 15, 50).x) < 1e-9 &&
        std::abs(l.points[0].y - g.at_impedance(25, 15, 50).y) < 1e-9)
      path = &l;
    // The result's trace also has a single point, so the dashed style is what identifies the
    // network to build.
    if (l.points.size() == 1 && l.style.dashed) standard = &l;
  }
  ASSERT_NE(path, nullptr);
  expect_at(path->points[1], g.at_impedance(25, 20, 50).x, g.at_impedance(25, 20, 50).y);
  expect_at(path->points[2], g.at_impedance(25, 25, 50).x, g.at_impedance(25, 25, 50).y);
  EXPECT_FALSE(path->style.dashed);
  ASSERT_NE(standard, nullptr);

  // The network to build: crosses in a colour of its own, and its circle,
  // solid, beside the fit's dashed one.
  int crosses = 0;
  for (const MarkerShapeAt& m : d.markers)
    if (m.shape == MarkerShape::Cross && m.colour == standard->style.colour) ++crosses;
  EXPECT_EQ(crosses, 2);  // the point and its legend entry
  bool solid = false, dashed = false;
  for (const CircleShape& c : d.circles) {
    // A VSWR of 2 gives |G| = 1/3, a radius of 156 pixels. The colour must be that of the trace,
    // which ties the circle to its points.
    if (std::abs(c.radius - 468 / 3.0) < kTolerance && !c.style.dashed) solid = c.style.colour == standard->style.colour;
    if (std::abs(c.radius - 234) < kTolerance && c.style.dashed) dashed = true;
  }
  EXPECT_TRUE(solid);
  EXPECT_TRUE(dashed);

  // Every point of the result named; the legend has each entry.
  auto has_text = [&](const std::string& text) {
    for (const TextShape& t : d.texts)
      if (t.text == text) return true;
    return false;
  };
  // The result here is the trace with one point, and its label carries the unit.
  EXPECT_TRUE(has_text("435 MHz"));
  EXPECT_TRUE(has_text("the path of each section at 435 MHz"));
  EXPECT_TRUE(has_text("VSWR 2, the network to build"));
  EXPECT_TRUE(has_text("E24 parts"));

  // Labels at every point of a result of three.
  ChartContent load_result = example();
  load_result.result = 0;
  ChartDrawing labelled = draw_report_chart(load_result);
  auto labelled_has = [&](const std::string& text) {
    for (const TextShape& t : labelled.texts)
      if (t.text == text) return true;
    return false;
  };
  EXPECT_TRUE(labelled_has("400 MHz"));
  // Only the first and last labels of the three carry the unit; the one between is the bare
  // number.
  EXPECT_TRUE(labelled_has("435"));
  EXPECT_TRUE(labelled_has("470 MHz"));
}

TEST(ReportChart, FrequencyLabelsNeverCoverEachOther) {
  // A matched cluster: the points within a few ohms of 50, as a good fit
  // leaves them; 10 points are each named, 201 only at the band's edges and
  // the three worst (the largest |Z - 50|).
  struct Case {
    int points;
    std::size_t most_labels;
  };
  for (const Case& c : {Case{10, 10}, Case{201, 5}}) {
    SCOPED_TRACE(c.points);
    ChartContent content;
    content.Z0 = 50;
    ChartTrace trace{"result", {}, {}};
    for (int k = 0; k < c.points; ++k) {
      const double t = static_cast<double>(k) / (c.points - 1);
      trace.F.push_back(420 + 30 * t);
      trace.Z.emplace_back(48 + 4 * t, -3 + 6 * t * t);
    }
    content.traces.push_back(trace);
    const ChartDrawing d = draw_report_chart(content);
    struct Box {
      double left, top, right, bottom;
    };
    std::vector<Box> labels;
    std::vector<std::string> texts;
    for (const TextShape& t : d.texts) {
      // The frequency labels: the first trace's colour, starting with a digit, smaller than the legend's.
      if (t.colour != "#000000" || t.size >= 16 || t.text.empty() || !std::isdigit(static_cast<unsigned char>(t.text[0])))
        continue;
      // A box of glyphs 0.55 of the size wide, from 0.8 of it above the baseline to 0.25 below.
      const double width = 0.55 * t.size * static_cast<double>(t.text.size());
      labels.push_back({t.at.x, t.at.y - 0.8 * t.size, t.at.x + width, t.at.y + 0.25 * t.size});
      texts.push_back(t.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "420 MHz"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "450 MHz"), texts.end());
    EXPECT_LE(labels.size(), c.most_labels);
    EXPECT_GE(labels.size(), 2u);
    for (std::size_t a = 0; a < labels.size(); ++a)
      for (std::size_t b = a + 1; b < labels.size(); ++b) {
        const Box& p = labels[a];
        const Box& q = labels[b];
        EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
            << texts[a] << " covers " << texts[b];
      }
  }
}

TEST(ReportChart, SvgHoldsTheShapesAndEscapesText) {
  std::string svg = chart_svg(draw_report_chart(example()));
  // rfind with position 0 tests for a prefix without searching the rest of the text.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // The r = 1 circle again, this time in the file's own form with two decimals.
  EXPECT_NE(svg.find("<circle cx=\"834.00\" cy=\"600.00\" r=\"234.00\""), std::string::npos);
  EXPECT_NE(svg.find("dut.s1p &lt;series-L &amp; shunt-C&gt;"), std::string::npos);
  // The raw title must not remain beside the escaped one, or a reader would take it for an
  // element.
  EXPECT_EQ(svg.find("<series-L"), std::string::npos);
  EXPECT_NE(svg.find(">+j1</text>"), std::string::npos);
  EXPECT_NE(svg.find(">VSWR 3 circle</text>"), std::string::npos);
}

std::filesystem::path scratch(const char* name) {
  return std::filesystem::path(testing::TempDir()) / name;
}

TEST(ReportChart, PngIsDrawnWhereTheGeometrySays) {
  std::filesystem::path path = scratch("report_chart_test.png");
  write_report_chart(draw_report_chart(example()), path.string());
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  // cairo returns a surface object even when loading fails, so the status has to be checked before
  // the size or the pixels are read.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 1200);
  EXPECT_EQ(cairo_image_surface_get_height(image), 1200);
  // cairo asks for a flush before the pixel memory is read directly.
  cairo_surface_flush(image);
  auto pixel = [&](double x, double y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    // The stride is in bytes and may include padding, so it is added to the byte pointer before
    // the cast to 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + stride * static_cast<int>(std::lround(y)));
    // The mask drops the top byte, which holds alpha or nothing depending on the surface's format,
    // and leaves 0xRRGGBB.
    return row[std::lround(x)] & 0xffffffu;
  };
  // G = (-30 + j10)/(70 + j10) = -0.4 + j0.2, the pixel (412.8, 506.4), read at (413, 506).
  Pixel load = report_geometry(1200).at_impedance(20, 10, 50);  // a black dot
  EXPECT_EQ(pixel(load.x, load.y), 0x000000u);
  Pixel after = report_geometry(1200).at_impedance(25, 25, 50);  // the result's blue square
  EXPECT_EQ(pixel(after.x, after.y), 0x1f5fbfu);
  // This point is about 710 pixels from the centre, well beyond the rim at 468.
  EXPECT_EQ(pixel(1150, 150), 0xffffffu);  // outside the chart, away from the title
  cairo_surface_destroy(image);
  std::filesystem::remove(path);
}

TEST(ReportChart, AChartIsWrittenWholeOrNotAtAll) {
  std::filesystem::path svg = scratch("report_chart_test.svg");
  write_report_chart(draw_report_chart(example()), svg.string());
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), chart_svg(draw_report_chart(example())));
  // Looks for leftovers beside the chart. The dot at the end of the prefix keeps the finished
  // chart itself from matching.
  for (const auto& entry : std::filesystem::directory_iterator(svg.parent_path()))
    EXPECT_NE(entry.path().filename().string().rfind("report_chart_test.svg.", 0), 0u) << entry.path();
  std::filesystem::remove(svg);

  // One path for each format, so that both report a missing folder in the same words and leave
  // nothing behind.
  for (std::string bad : {scratch("no-such-folder/chart.svg").string(), scratch("no-such-folder/chart.png").string()}) {
    SCOPED_TRACE(bad);
    try {
      write_report_chart(draw_report_chart(example()), bad);
      // Reached only when the call did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), bad + ": the chart cannot be written (No such file or directory)");
    }
    EXPECT_FALSE(std::filesystem::exists(bad));
  }
  try {
    write_report_chart(draw_report_chart(example()), "chart.pdf");
    ADD_FAILURE() << "a .pdf was written";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "chart.pdf: a chart is written as .svg or .png");
  }
}

}  // namespace
}  // namespace matchchart
