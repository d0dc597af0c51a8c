// Tests of the graphics operations: exact pixels of circles, arcs, lines,
// paths and images, their rounding and their clipping at the plane's edges.
#include "programs/matchchart/display/graphics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace matchchart::display {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Reads the whole plane back through get, so a test that compares this set with an expected one
// catches stray pixels as well as missing ones.
Pixels set_pixels(const PixelPlane& plane) {
  Pixels pixels;
  for (int y = 0; y < PixelPlane::kHeight; ++y) {
    for (int x = 0; x < PixelPlane::kWidth; ++x) {
      if (plane.get(x, y)) pixels.emplace(x, y);
    }
  }
  return pixels;
}

constexpr float kPi = 3.141593f;

TEST(DrawCircle, ExtremesOfEllipses) {
  // Horizontal radius r and vertical radius r * 0.41666669, each rounded
  // (halves to even): 217 -> 217 x 90, 109 -> 109 x 45, 108.5 -> 108 x 45.
  struct Case {
    double x, y, r;
    int rx, ry;
  };
  const Case kCases[] = {
      {320, 100, 217, 217, 90},  // the chart's outer circle
      {429, 100, 109, 109, 45},  // resistance 1
      {320, 100, 108.5, 108, 45},  // VSWR 3
      {320, 100, 2.5, 2, 1},
      {100.4, 50.6, 12, 12, 5},  // centre rounded to (100, 51)
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "r = " << c.r);
    PixelPlane plane;
    Pen pen;
    draw_circle(plane, pen, c.x, c.y, c.r);
    const int cx = to_pixel(c.x);
    const int cy = to_pixel(c.y);
    EXPECT_TRUE(plane.get(cx - c.rx, cy));
    EXPECT_TRUE(plane.get(cx + c.rx, cy));
    EXPECT_TRUE(plane.get(cx, cy - c.ry));
    EXPECT_TRUE(plane.get(cx, cy + c.ry));
    EXPECT_FALSE(plane.get(cx - c.rx - 1, cy));
    EXPECT_FALSE(plane.get(cx + c.rx + 1, cy));
    EXPECT_FALSE(plane.get(cx, cy - c.ry - 1));
    EXPECT_FALSE(plane.get(cx, cy + c.ry + 1));
    EXPECT_FALSE(plane.get(cx, cy));
    EXPECT_EQ(pen.x, cx);
    EXPECT_EQ(pen.y, cy);
    // Every column of the ellipse has a pixel in each half, and every pixel
    // lies within a pixel of the true outline.
    for (int x = cx - c.rx; x <= cx + c.rx; ++x) {
      bool upper = false;
      bool lower = false;
      for (int y = 0; y < PixelPlane::kHeight; ++y) {
        if (!plane.get(x, y)) continue;
        // Row cy counts for both halves, because at the two end columns the outline may have no
        // other pixel: for the outer circle, (103, 100) can satisfy both.
        if (y <= cy) upper = true;
        if (y >= cy) lower = true;
      }
      ASSERT_TRUE(upper && lower) << "column " << x;
    }
    for (const auto& [x, y] : set_pixels(plane)) {
      // Dividing by the radii maps the ellipse to the unit circle, so (537, 100) around (320, 100)
      // gives u = 1, v = 0 and a radial of 1.
      const double u = (x - cx) / static_cast<double>(c.rx);
      const double v = (y - cy) / static_cast<double>(c.ry);
      const double radial = std::sqrt(u * u + v * v);
      // One pixel measured against the vertical radius, the smaller one in these cases: about
      // 0.011 for ry = 90 and 0.2 for ry = 5.
      const double slack = 1.0 / c.ry;
      ASSERT_NEAR(radial, 1.0, slack) << "pixel " << x << "," << y;
    }
  }
}

TEST(DrawCircle, OuterCircleOfTheChart) {
  PixelPlane plane;
  Pen pen;
  draw_circle(plane, pen, 320, 100, 217);
  for (const auto& [x, y] : Pixels{{103, 100}, {537, 100}, {320, 10}, {320, 190}}) {
    EXPECT_TRUE(plane.get(x, y)) << x << "," << y;
  }
}

TEST(DrawCircle, DegenerateRadii) {
  struct Case {
    double r;
    Pixels expected;
  };
  // For r = 1 the vertical radius is about 0.42, which rounds to 0 and flattens the ellipse to a
  // row of three pixels. A NaN radius draws nothing, like a negative one.
  const Case kCases[] = {
      {0, {{50, 50}}},                                           // VSWR 1: the centre
      {1, {{49, 50}, {50, 50}, {51, 50}}},                       // vertical radius 0
      {-3, {}},                                                  // nothing
      {std::numeric_limits<double>::quiet_NaN(), {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "r = " << c.r);
    PixelPlane plane;
    Pen pen;
    draw_circle(plane, pen, 50, 50, c.r);
    EXPECT_EQ(set_pixels(plane), c.expected);
  }
}

TEST(DrawCircle, ClippedAtTheEdges) {
  PixelPlane plane;
  Pen pen;
  // Centre off the plane: only the part that reaches onto it is drawn.
  draw_circle(plane, pen, -100, 100, 217);
  // The rightmost point is at -100 + 217 = 117. In column 0 the outline passes near rows 20 and
  // 180, so (0, 100) is inside it and must stay clear.
  EXPECT_TRUE(plane.get(117, 100));
  EXPECT_FALSE(plane.get(0, 100));
  // A centre far away and a huge radius neither crash nor draw.
  draw_circle(plane, pen, 1e30, -1e30, 1e30);
  draw_circle(plane, pen, 320, 100, 1e30);
  const Pixels pixels = set_pixels(plane);
  // Without this check the loop below would pass on an empty plane.
  ASSERT_FALSE(pixels.empty());
  for (const auto& [x, y] : pixels) ASSERT_LE(x, 117);
}

TEST(DrawArc, EndPointsOfTheChartArcs) {
  // End points (x + rx cos a, y - ry sin a), rounded; angles as the chart
  // computes them, 32-bit products with pi = 3.141593.
  struct Case {
    double x, y, r;
    float start, end;
    int start_x, start_y, end_x, end_y;
  };
  // In the first case ry is 90 and the end angle has cosine -0.156 and sine -0.988, giving about
  // 503.05 and 98.9, hence (503, 99). The last two centres are off the plane although their arcs
  // are on it. The cases pair up as mirror images about row 100.
  const Case kCases[] = {
      {537, 10, 217, kPi, 1.45f * kPi, 320, 10, 503, 99},       // reactance +1
      {537, 190, 217, 0.55f * kPi, kPi, 503, 101, 320, 190},    // reactance -1
      {537, 325, 544, 0.626f * kPi, 0.742f * kPi, 327, 116, 162, 161},  // -0.4
      {537, -125, 544, 1.258f * kPi, 1.374f * kPi, 162, 39, 327, 84},   // +0.4
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "centre " << c.x << "," << c.y);
    PixelPlane plane;
    Pen pen;
    draw_circle(plane, pen, c.x, c.y, c.r, c.start, c.end);
    EXPECT_TRUE(plane.get(c.start_x, c.start_y));
    EXPECT_TRUE(plane.get(c.end_x, c.end_y));
    // Nothing lies beyond the end points: every pixel is inside the box
    // they span (these arcs are less than a quarter turn).
    const int left = std::min(c.start_x, c.end_x);
    const int right = std::max(c.start_x, c.end_x);
    const int top = std::min(c.start_y, c.end_y);
    const int bottom = std::max(c.start_y, c.end_y);
    for (const auto& [x, y] : set_pixels(plane)) {
      ASSERT_TRUE(x >= left && x <= right && y >= top - 1 && y <= bottom + 1)
          << "pixel " << x << "," << y;
    }
  }
}

// The four axis points are enough to tell the direction: if angles ran clockwise, the first case
// would reach the bottom instead of the top.
TEST(DrawArc, RunsCounterClockwiseAsSeenOnTheScreen) {
  // Radii 100 x 42 around (320, 100): right (420, 100), top (320, 58),
  // left (220, 100), bottom (320, 142).
  struct Case {
    double start, end;
    bool right, top, left, bottom;
  };
  const double half_pi = std::acos(0.0);
  // The third and fourth cases share their end angles in opposite order and cover opposite halves.
  // When the end is the smaller angle, the arc runs on past 2 pi to reach it.
  const Case kCases[] = {
      {0, half_pi, true, true, false, false},
      {half_pi, 2 * half_pi, false, true, true, false},
      {3 * half_pi, half_pi, true, true, false, true},  // through angle 0
      {half_pi, 3 * half_pi, false, true, true, true},
      {0, 4 * half_pi, true, true, true, true},          // a full turn
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    PixelPlane plane;
    Pen pen;
    draw_circle(plane, pen, 320, 100, 100, c.start, c.end);
    EXPECT_EQ(plane.get(420, 100), c.right);
    EXPECT_EQ(plane.get(320, 58), c.top);
    EXPECT_EQ(plane.get(220, 100), c.left);
    EXPECT_EQ(plane.get(320, 142), c.bottom);
  }
}

TEST(DrawLine, Pixels) {
  struct Case {
    double x1, y1, x2, y2;
    Pixels expected;
  };
  // One pixel is set per step along the longer axis. From (0, 0) to (9, 3), column 4 is at 1.33
  // and takes row 1, column 5 is at 1.67 and takes row 2; swapping the ends gives the same pixels.
  const Case kCases[] = {
      {0, 0, 9, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}}},
      {9, 3, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}}},
      {5, 20, 5, 16, {{5, 16}, {5, 17}, {5, 18}, {5, 19}, {5, 20}}},
      {10, 10, 8, 16, {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {9, 14}, {8, 15}, {8, 16}}},
      {7.5, 2.5, 7.5, 2.5, {{8, 2}}},  // a single point, rounded halves to even
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    PixelPlane plane;
    Pen pen;
    draw_line(plane, pen, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(set_pixels(plane), c.expected);
    EXPECT_EQ(pen.x, to_pixel(c.x2));
    EXPECT_EQ(pen.y, to_pixel(c.y2));
  }
}

TEST(DrawLine, RealAxisOfTheChart) {
  PixelPlane plane;
  Pen pen;
  draw_line(plane, pen, 103, 100, 537, 100);
  for (int x = 103; x <= 537; ++x) ASSERT_TRUE(plane.get(x, 100)) << x;
  EXPECT_FALSE(plane.get(102, 100));
  EXPECT_FALSE(plane.get(538, 100));
  EXPECT_EQ(set_pixels(plane).size(), 435u);
}

TEST(DrawLine, ClippedAtTheEdges) {
  PixelPlane plane;
  Pen pen;
  draw_line(plane, pen, -1000, 5, 1000, 5);
  for (int x = 0; x < 640; ++x) ASSERT_TRUE(plane.get(x, 5)) << x;
  EXPECT_EQ(set_pixels(plane).size(), 640u);

  // Ends pinned far away in the same proportion keep the line's slope.
  PixelPlane diagonal;
  // Both coordinates of each end are pinned to the same magnitude, so the slope stays 1 and the
  // line crosses the plane from (0, 0) to (199, 199), 200 pixels.
  draw_line(diagonal, pen, -1e12, -1e12, 1e12, 1e12);
  const Pixels pixels = set_pixels(diagonal);
  EXPECT_EQ(pixels.size(), 200u);
  for (const auto& [x, y] : pixels) ASSERT_EQ(x, y);

  PixelPlane outside;
  draw_line(outside, pen, -5, -5, 700, -1);
  EXPECT_TRUE(set_pixels(outside).empty());

  // NaN is pinned to the far left: a nearly level line into (10, 10).
  PixelPlane pinned;
  // The line changes by 10 rows over some 16.8 million columns, so across columns 0 to 10 it is
  // less than 0.00001 away from row 10.
  draw_line(pinned, pen, std::nan(""), 0, 10, 10);
  Pixels level;
  for (int x = 0; x <= 10; ++x) level.emplace(x, 10);
  EXPECT_EQ(set_pixels(pinned), level);
}

TEST(SetPixel, RoundsAndMovesThePen) {
  struct Case {
    double x, y;
    int px, py;
    bool on_plane;
  };
  // The pen takes the rounded point even when no pixel is set: 639.5 becomes 640, one column past
  // the edge, and the pen stays there unclipped.
  const Case kCases[] = {
      {10.5, 20.5, 10, 20, true},   // halves to even
      {11.5, 3.49, 12, 3, true},
      {319.6, 99.5, 320, 100, true},
      {-0.5, 0, 0, 0, true},        // -0.5 rounds to 0
      {-0.6, 0, -1, 0, false},
      {639.5, 199, 640, 199, false},
      {5, 199.5, 5, 200, false},
      {1e20, -1e20, kPixelLimit, -kPixelLimit, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PixelPlane plane;
    Pen pen;
    set_pixel(plane, pen, c.x, c.y);
    EXPECT_EQ(pen.x, c.px);
    EXPECT_EQ(pen.y, c.py);
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(set_pixels(plane), (c.on_plane ? Pixels{{c.px, c.py}} : Pixels{}));
  }
}

TEST(DrawPath, PointMarkerAroundAPoint) {
  PixelPlane plane;
  Pen pen;
  set_pixel(plane, pen, 100, 50);
  // Each stroke returns to the start: U2 D4 U2 adds up to 0 rows, R4 L8 R4 to 0 columns, and the
  // diagonals cancel too. That is why the pen ends at (100, 50).
  EXPECT_TRUE(draw_path(plane, pen, "U2D4U2R4L8R4E1G2E1H1F2H1"));
  Pixels expected;
  for (int y = 48; y <= 52; ++y) expected.emplace(100, y);
  for (int x = 96; x <= 104; ++x) expected.emplace(x, 50);
  for (const auto& [x, y] : Pixels{{101, 49}, {99, 51}, {99, 49}, {101, 51}}) expected.emplace(x, y);
  EXPECT_EQ(set_pixels(plane), expected);
  EXPECT_EQ(pen.x, 100);
  EXPECT_EQ(pen.y, 50);
}

TEST(DrawPath, Moves) {
  struct Case {
    const char* path;
    bool ok;
    Pixels expected;
    int pen_x, pen_y;
  };
  // Drawing stops at the X, so D1 is not run. An empty path sets no pixel, not even the pen's own.
  // The oversized count is pinned, so the pen ends at row -kPixelLimit while only rows 10 to 0
  // show.
  const Case kCases[] = {
      {"R", true, {{10, 10}, {11, 10}}, 11, 10},
      {"D2", true, {{10, 10}, {10, 11}, {10, 12}}, 10, 12},
      {"L1;U1", true, {{10, 10}, {9, 10}, {9, 9}}, 9, 9},
      {"F2 G1", true, {{10, 10}, {11, 11}, {12, 12}, {11, 13}}, 11, 13},
      {"E1H1", true, {{10, 10}, {11, 9}, {10, 8}}, 10, 8},
      {"R1X9D1", false, {{10, 10}, {11, 10}}, 11, 10},
      {"", true, {}, 10, 10},
      {"U99999999999999999999", true, {{10, 10}, {10, 9}, {10, 8}, {10, 7}, {10, 6}, {10, 5},
                                       {10, 4}, {10, 3}, {10, 2}, {10, 1}, {10, 0}},
       10, -kPixelLimit},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    PixelPlane plane;
    Pen pen{10, 10};
    EXPECT_EQ(draw_path(plane, pen, c.path), c.ok);
    EXPECT_EQ(set_pixels(plane), c.expected);
    EXPECT_EQ(pen.x, c.pen_x);
    EXPECT_EQ(pen.y, c.pen_y);
  }
}

TEST(DrawPath, MarkerClippedAtACorner) {
  PixelPlane plane;
  Pen pen;
  set_pixel(plane, pen, 0, 0);
  // The pen must be free to leave the plane: U2 takes it to row -2 and D4 back to row 2. Held at
  // the edge, it would end D4 at row 4.
  draw_path(plane, pen, "U2D4U2R4L8R4E1G2E1H1F2H1");
  const Pixels expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}};
  EXPECT_EQ(set_pixels(plane), expected);
}

TEST(Image, RoundTripOfTheChartRectangle) {
  PixelPlane plane;
  Pen pen;
  draw_circle(plane, pen, 320, 100, 217);
  draw_line(plane, pen, 0, 0, 639, 199);
  const PixelPlane drawn = plane;
  const Image chart = get_image(plane, 80, 9, 560, 191);
  EXPECT_EQ(chart.width(), 481);
  EXPECT_EQ(chart.height(), 183);
  EXPECT_TRUE(chart.get(103 - 80, 100 - 9));
  EXPECT_TRUE(chart.get(320 - 80, 10 - 9));
  EXPECT_FALSE(chart.get(0, 0));
  EXPECT_EQ(get_image(plane, 560, 191, 80, 9), chart);  // corners either way round

  plane.clear();
  put_image(plane, 80, 9, chart);
  // The rectangle comes back; the line outside it does not.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 80 && x <= 560 && y >= 9 && y <= 191;
      ASSERT_EQ(plane.get(x, y), inside && drawn.get(x, y)) << x << "," << y;
    }
  }
}

TEST(Image, TopBandRoundTrip) {
  PixelPlane plane;
  Pen pen;
  for (int x = 0; x < 640; x += 3) set_pixel(plane, pen, x, x % 36);
  set_pixel(plane, pen, 5, 36);  // just below the band
  const Image band = get_image(plane, 0, 0, 639, 35);
  EXPECT_EQ(band.width(), 640);
  EXPECT_EQ(band.height(), 36);
  PixelPlane restored;
  put_image(restored, 0, 0, band);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(restored.get(x, y), y < 36 && plane.get(x, y));
  }
}

TEST(Image, PutOverwritesAndMoves) {
  PixelPlane plane;
  Pen pen;
  set_pixel(plane, pen, 1, 1);
  const Image image = get_image(plane, 0, 0, 2, 2);  // 3 x 3, centre set
  PixelPlane target;
  // This run lies under the image's top row, which is clear, so putting the image must erase it;
  // merging only the set pixels would leave it.
  draw_line(target, pen, 10, 10, 12, 10);
  put_image(target, 10, 10, image);
  EXPECT_EQ(set_pixels(target), (Pixels{{11, 11}}));
  put_image(target, 638, 198, image);  // clipped: the centre (639, 199) still lands
  EXPECT_TRUE(target.get(639, 199));
}

TEST(Image, RectanglesReachingOffThePlane) {
  PixelPlane plane;
  Pen pen;
  set_pixel(plane, pen, 0, 0);
  set_pixel(plane, pen, 9, 9);
  // From -10 to 9 is 20 pixels a side. The plane's (0, 0) lands at (10, 10) of the image and (9,
  // 9) at (19, 19).
  const Image image = get_image(plane, -10, -10, 9, 9);
  EXPECT_EQ(image.width(), 20);
  EXPECT_EQ(image.height(), 20);
  EXPECT_TRUE(image.get(10, 10));
  EXPECT_TRUE(image.get(19, 19));
  EXPECT_FALSE(image.get(0, 0));

  PixelPlane shifted;
  put_image(shifted, 0, 0, image);
  EXPECT_EQ(set_pixels(shifted), (Pixels{{10, 10}, {19, 19}}));
  PixelPlane back;
  put_image(back, -10, -10, image);
  EXPECT_EQ(set_pixels(back), (Pixels{{0, 0}, {9, 9}}));

  // Wholly off the plane, or absurdly large: nothing stored, nothing drawn.
  const Image far = get_image(plane, 1e9, 1e9, 2e9, 2e9);
  PixelPlane untouched;
  put_image(untouched, 0, 0, far);
  EXPECT_TRUE(set_pixels(untouched).empty());
  // The image is over 33 million pixels wide and high, yet only its part on the plane, 640 x 200,
  // is stored.
  const Image huge = get_image(plane, -1e30, -1e30, 1e30, 1e30);
  EXPECT_TRUE(huge.get(kPixelLimit, kPixelLimit));  // the plane's (0, 0)
}

}  // namespace
}  // namespace matchchart::display
