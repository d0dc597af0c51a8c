// The graphics operations on the 640 x 200 pixel plane: ellipses and arcs with
// the screen's 5/12 aspect, lines, pixels, drawing paths and rectangle images.
// Every coordinate is rounded to a whole pixel, halves to even (as the menu
// choices are); what falls outside the plane is clipped; nothing can fail.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "programs/matchchart/display/pixels.hpp"

namespace matchchart::display {

/// Vertical radius of a circle per pixel of horizontal radius: the pixels are
/// 2.4 times as tall as they are wide, so this makes circles look round.
inline constexpr float kAspect = 0.41666669f;

/// Coordinates beyond this magnitude are pinned to it (and NaN to its
/// negative): far off the plane either way, and small enough that no line
/// or circle arithmetic can overflow.
inline constexpr int kPixelLimit = 1 << 24;

/// Radii beyond this are pinned to it, for the same reason.
inline constexpr int kRadiusLimit = 1 << 14;

/// The last point referenced: where a drawing path starts. set_pixel and
/// draw_path move it to their last point, draw_line to the line's end and
/// draw_circle to the centre. A fresh screen has it at the centre.
struct Pen {
  int x = PixelPlane::kWidth / 2;
  int y = PixelPlane::kHeight / 2;
};

/// The whole pixel nearest to v, halves to the even neighbour, pinned to
/// +-kPixelLimit.
int to_pixel(double v);

/// Sets the pixel at (x, y) and moves the pen there.
void set_pixel(PixelPlane& plane, Pen& pen, double x, double y);

/// Draws the straight line from (x1, y1) to (x2, y2), both ends included.
void draw_line(PixelPlane& plane, Pen& pen, double x1, double y1, double x2, double y2);

/// Draws the ellipse of horizontal radius r and vertical radius r * kAspect
/// (each rounded on its own) around (x, y). A negative radius draws nothing.
void draw_circle(PixelPlane& plane, Pen& pen, double x, double y, double r);

/// Draws the part of that ellipse that runs counter-clockwise, as seen on
/// the screen, from angle `start` to angle `end` (radians, from the positive
/// x axis; up on the screen is pi/2). The angles are those of the round
/// circle the ellipse shows on the screen, so the arc's end points are
/// (x + r cos a, y - r * kAspect * sin a) with the rounded radii; both end
/// points are drawn. An arc sweeping 2 pi or more is the whole ellipse.
void draw_circle(PixelPlane& plane, Pen& pen, double x, double y, double r, double start,
                 double end);

/// Follows a drawing path from the pen: letters U D L R (up, down, left,
/// right) and E F G H (up-right, down-right, down-left, up-left), each with
/// an optional count of pixels (1 when missing); every move draws a line
/// from the pen and moves the pen to its end. Blanks and ";" separate moves.
/// Returns false, having drawn the moves before it, at any other character.
bool draw_path(PixelPlane& plane, Pen& pen, std::string_view commands);

/// A copy of a rectangle of the plane. It keeps the rectangle's full size;
/// the parts that lay outside the plane read as clear.
class Image {
 public:
  Image() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixel at (x, y) of the image, (0, 0) its top-left corner; false
  /// outside it.
  bool get(int x, int y) const;

  bool operator==(const Image& other) const = default;

 private:
  friend Image get_image(const PixelPlane& plane, double x1, double y1, double x2, double y2);

  int width_ = 0;
  int height_ = 0;
  // Only the part that was on the plane is stored: a window of
  // stored_width_ x stored_height_ pixels at (offset_x_, offset_y_) of the
  // image, row by row.
  int offset_x_ = 0;
  int offset_y_ = 0;
  int stored_width_ = 0;
  int stored_height_ = 0;
  std::vector<bool> bits_;
};

/// Copies the rectangle with corners (x1, y1) and (x2, y2), both included,
/// in either order.
Image get_image(const PixelPlane& plane, double x1, double y1, double x2, double y2);

/// Puts an image back with its top-left corner at (x, y): every pixel of
/// the rectangle it covers takes the image's value, set or clear.
void put_image(PixelPlane& plane, double x, double y, const Image& image);

}  // namespace matchchart::display
