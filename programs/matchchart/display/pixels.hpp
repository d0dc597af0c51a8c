// The 640 x 200 monochrome pixel plane of the matchchart screen. Both the
// text (8 x 8 cells drawn opaquely) and the graphics draw into it; the
// terminal front end, the PNG dumps and the cell recognition read it back.
// Coordinates outside the plane are clipped: setting one does nothing and
// reading one gives false.
//
//   x: 0 ............ 639   (text column c covers x = 8(c-1) .. 8c-1)
//   y: 0 top ... 199 bottom (text row r covers y = 8(r-1) .. 8r-1)
#pragma once

#include <array>
#include <bitset>
#include <cstddef>

namespace matchchart::display {

class PixelPlane {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;

  bool get(int x, int y) const {
    return inside(x, y) && bits_[index(x, y)];
  }
  void set(int x, int y, bool on = true) {
    if (inside(x, y)) bits_[index(x, y)] = on;
  }
  void clear() { bits_.reset(); }

  static constexpr bool inside(int x, int y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }

  bool operator==(const PixelPlane& other) const { return bits_ == other.bits_; }

 private:
  static constexpr std::size_t index(int x, int y) {
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
  }
  std::bitset<static_cast<std::size_t>(kWidth) * kHeight> bits_;
};

}  // namespace matchchart::display
