// The graphics operations on the pixel plane. Lines are walked only over the
// stretch of their long axis that can reach the plane, and ellipses come
// from the integer midpoint method, so no drawing costs more than a few
// thousand steps however far off the plane its coordinates lie.
#include "programs/matchchart/display/graphics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace matchchart::display {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int clamp_radius(double r) {
  if (std::isnan(r)) return 0;
  return std::clamp(to_pixel(r), 0, kRadiusLimit);
}

// Pixel p lies at step i of a line that advances one pixel along its long
// axis per step: its offset across is i * across / along rounded half up,
// which is what an error-accumulating line walk gives, computed directly so
// that the walk can start at any step.
void raster_line(PixelPlane& plane, int x1, int y1, int x2, int y2) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const std::int64_t adx = std::llabs(dx);
  const std::int64_t ady = std::llabs(dy);
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const bool x_major = adx >= ady;
  const std::int64_t along = x_major ? adx : ady;
  const std::int64_t across = x_major ? ady : adx;
  const std::int64_t start = x_major ? x1 : y1;
  const int step = x_major ? sx : sy;
  const std::int64_t last = (x_major ? PixelPlane::kWidth : PixelPlane::kHeight) - 1;

  // Steps i in [lo, hi] keep the long-axis coordinate on the plane.
  std::int64_t lo = 0;
  std::int64_t hi = along;
  if (step > 0) {
    lo = std::max(lo, -start);
    hi = std::min(hi, last - start);
  } else {
    lo = std::max(lo, start - last);
    hi = std::min(hi, start);
  }
  for (std::int64_t i = lo; i <= hi; ++i) {
    const std::int64_t offset = along == 0 ? 0 : (2 * i * across + along) / (2 * along);
    const std::int64_t x = x_major ? x1 + sx * i : x1 + sx * offset;
    const std::int64_t y = x_major ? y1 + sy * offset : y1 + sy * i;
    plane.set(static_cast<int>(x), static_cast<int>(y));
  }
}

// Calls visit(dx, dy) for every pixel offset of the outline of the ellipse
// with radii rx, ry around the origin (some offsets more than once).
template <typename Visit>
void ellipse_outline(int rx, int ry, Visit visit) {
  auto four = [&](std::int64_t x, std::int64_t y) {
    visit(x, y);
    visit(-x, y);
    visit(x, -y);
    visit(-x, -y);
  };
  if (rx == 0 || ry == 0) {
    for (std::int64_t x = 0; x <= rx; ++x) four(x, 0);
    for (std::int64_t y = 0; y <= ry; ++y) four(0, y);
    return;
  }
  const std::int64_t rx2 = std::int64_t{rx} * rx;
  const std::int64_t ry2 = std::int64_t{ry} * ry;
  std::int64_t x = 0;
  std::int64_t y = ry;
  // Region 1, where the outline is flatter than 45 degrees: x advances every
  // step. The decision value is four times the ellipse function at the
  // midpoint below the next pixel.
  std::int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x < rx2 * y) {
    four(x, y);
    ++x;
    if (d < 0) {
      d += 4 * (2 * ry2 * x + ry2);
    } else {
      --y;
      d += 4 * (2 * ry2 * x - 2 * rx2 * y + ry2);
    }
  }
  // Region 2, steeper than 45 degrees: y falls every step.
  d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  std::int64_t last_x = x;
  while (y >= 0) {
    four(x, y);
    last_x = x;
    --y;
    if (d > 0) {
      d += 4 * (rx2 - 2 * rx2 * y);
    } else {
      ++x;
      d += 4 * (2 * ry2 * x - 2 * rx2 * y + rx2);
    }
  }
  // A very flat ellipse can leave region 2 short of its tips.
  for (x = last_x + 1; x <= rx; ++x) four(x, 0);
}

// The counter-clockwise sweep from start to end, in [0, 2 pi); a negative
// result means the whole ellipse.
double arc_sweep(double start, double end) {
  const double span = end - start;
  if (!(std::fabs(span) < kTwoPi)) return -1.0;
  return span < 0 ? span + kTwoPi : span;
}

double normalized_angle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

void draw_ellipse(PixelPlane& plane, Pen& pen, double x, double y, double r, const double* start,
                  const double* end) {
  const int cx = to_pixel(x);
  const int cy = to_pixel(y);
  pen = Pen{cx, cy};
  if (std::isnan(r) || r < 0) return;
  const int rx = clamp_radius(r);
  const long double vertical = static_cast<long double>(r) * kAspect;
  const int ry = clamp_radius(static_cast<double>(vertical));
  double sweep = -1.0;
  double from = 0.0;
  if (start != nullptr && end != nullptr && std::isfinite(*start) && std::isfinite(*end)) {
    sweep = arc_sweep(*start, *end);
    from = normalized_angle(*start);
  }
  if (sweep < 0) {
    ellipse_outline(rx, ry, [&](std::int64_t dx, std::int64_t dy) {
      plane.set(static_cast<int>(cx + dx), static_cast<int>(cy + dy));
    });
    return;
  }
  // The angle of an outline pixel is that of the round circle the ellipse
  // shows: its offsets scaled back by the radii (the centre counts as 0).
  const double sx = std::max(ry, 1);
  const double sy = std::max(rx, 1);
  ellipse_outline(rx, ry, [&](std::int64_t dx, std::int64_t dy) {
    const double angle = normalized_angle(std::atan2(static_cast<double>(-dy) * sy,
                                                     static_cast<double>(dx) * sx));
    if (normalized_angle(angle - from) <= sweep) {
      plane.set(static_cast<int>(cx + dx), static_cast<int>(cy + dy));
    }
  });
  for (const double a : {*start, *end}) {
    plane.set(to_pixel(cx + rx * std::cos(a)), to_pixel(cy - ry * std::sin(a)));
  }
}

}  // namespace

int to_pixel(double v) {
  if (std::isnan(v)) return -kPixelLimit;
  const double limit = kPixelLimit;
  return static_cast<int>(std::nearbyint(std::clamp(v, -limit, limit)));
}

void set_pixel(PixelPlane& plane, Pen& pen, double x, double y) {
  pen = Pen{to_pixel(x), to_pixel(y)};
  plane.set(pen.x, pen.y);
}

void draw_line(PixelPlane& plane, Pen& pen, double x1, double y1, double x2, double y2) {
  const Pen from{to_pixel(x1), to_pixel(y1)};
  pen = Pen{to_pixel(x2), to_pixel(y2)};
  raster_line(plane, from.x, from.y, pen.x, pen.y);
}

void draw_circle(PixelPlane& plane, Pen& pen, double x, double y, double r) {
  draw_ellipse(plane, pen, x, y, r, nullptr, nullptr);
}

void draw_circle(PixelPlane& plane, Pen& pen, double x, double y, double r, double start,
                 double end) {
  draw_ellipse(plane, pen, x, y, r, &start, &end);
}

bool draw_path(PixelPlane& plane, Pen& pen, std::string_view commands) {
  std::size_t i = 0;
  while (i < commands.size()) {
    const char letter = commands[i++];
    if (letter == ' ' || letter == ';') continue;
    int step_x = 0;
    int step_y = 0;
    switch (letter) {
      case 'U': step_y = -1; break;
      case 'D': step_y = 1; break;
      case 'L': step_x = -1; break;
      case 'R': step_x = 1; break;
      case 'E': step_x = 1; step_y = -1; break;
      case 'F': step_x = 1; step_y = 1; break;
      case 'G': step_x = -1; step_y = 1; break;
      case 'H': step_x = -1; step_y = -1; break;
      default: return false;
    }
    std::int64_t count = 0;
    bool digits = false;
    while (i < commands.size() && commands[i] >= '0' && commands[i] <= '9') {
      count = std::min<std::int64_t>(count * 10 + (commands[i] - '0'), 2 * kPixelLimit);
      digits = true;
      ++i;
    }
    if (!digits) count = 1;
    const Pen from = pen;
    pen.x = static_cast<int>(std::clamp<std::int64_t>(from.x + step_x * count, -kPixelLimit, kPixelLimit));
    pen.y = static_cast<int>(std::clamp<std::int64_t>(from.y + step_y * count, -kPixelLimit, kPixelLimit));
    raster_line(plane, from.x, from.y, pen.x, pen.y);
  }
  return true;
}

bool Image::get(int x, int y) const {
  const int sx = x - offset_x_;
  const int sy = y - offset_y_;
  if (sx < 0 || sy < 0 || sx >= stored_width_ || sy >= stored_height_) return false;
  return bits_[static_cast<std::size_t>(sy) * static_cast<std::size_t>(stored_width_) +
               static_cast<std::size_t>(sx)];
}

Image get_image(const PixelPlane& plane, double x1, double y1, double x2, double y2) {
  const int left = std::min(to_pixel(x1), to_pixel(x2));
  const int right = std::max(to_pixel(x1), to_pixel(x2));
  const int top = std::min(to_pixel(y1), to_pixel(y2));
  const int bottom = std::max(to_pixel(y1), to_pixel(y2));
  Image image;
  image.width_ = right - left + 1;
  image.height_ = bottom - top + 1;
  const int stored_left = std::max(left, 0);
  const int stored_right = std::min(right, PixelPlane::kWidth - 1);
  const int stored_top = std::max(top, 0);
  const int stored_bottom = std::min(bottom, PixelPlane::kHeight - 1);
  if (stored_left > stored_right || stored_top > stored_bottom) return image;
  image.offset_x_ = stored_left - left;
  image.offset_y_ = stored_top - top;
  image.stored_width_ = stored_right - stored_left + 1;
  image.stored_height_ = stored_bottom - stored_top + 1;
  image.bits_.reserve(static_cast<std::size_t>(image.stored_width_) *
                      static_cast<std::size_t>(image.stored_height_));
  for (int y = stored_top; y <= stored_bottom; ++y) {
    for (int x = stored_left; x <= stored_right; ++x) image.bits_.push_back(plane.get(x, y));
  }
  return image;
}

void put_image(PixelPlane& plane, double x, double y, const Image& image) {
  const std::int64_t left = to_pixel(x);
  const std::int64_t top = to_pixel(y);
  const std::int64_t from_x = std::max<std::int64_t>(left, 0);
  const std::int64_t to_x = std::min<std::int64_t>(left + image.width(), PixelPlane::kWidth);
  const std::int64_t from_y = std::max<std::int64_t>(top, 0);
  const std::int64_t to_y = std::min<std::int64_t>(top + image.height(), PixelPlane::kHeight);
  for (std::int64_t py = from_y; py < to_y; ++py) {
    for (std::int64_t px = from_x; px < to_x; ++px) {
      plane.set(static_cast<int>(px), static_cast<int>(py),
                image.get(static_cast<int>(px - left), static_cast<int>(py - top)));
    }
  }
}

}  // namespace matchchart::display
