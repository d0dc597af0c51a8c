// The braille picture of a text cell; the dot bits follow the Unicode braille
// block, whose dots 7 and 8 came last and so sit in the high bits.
#include "programs/matchchart/display/braille.hpp"

namespace matchchart::display {

namespace {

// Dot bit for block row 0 ... 3 (two pixel rows each), left and right half.
constexpr unsigned kDotBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

bool block_set(const PixelPlane& plane, int left, int top) {
  for (int y = top; y < top + 2; ++y) {
    for (int x = left; x < left + 4; ++x) {
      if (plane.get(x, y)) return true;
    }
  }
  return false;
}

}  // namespace

char32_t braille_cell(const PixelPlane& plane, int row, int column) {
  unsigned dots = 0;
  if (row >= 1 && row <= 25 && column >= 1 && column <= 80) {
    const int left = 8 * (column - 1);
    const int top = 8 * (row - 1);
    for (int block_row = 0; block_row < 4; ++block_row) {
      for (int half = 0; half < 2; ++half) {
        if (block_set(plane, left + 4 * half, top + 2 * block_row)) dots |= kDotBits[block_row][half];
      }
    }
  }
  return kBrailleBlank + dots;
}

std::string braille_utf8(char32_t braille) {
  // U+2800 ... U+28FF: 1110 0010, 10 10 00 dd, 10 dd dddd.
  unsigned code = static_cast<unsigned>(braille);
  if (code < 0x2800 || code > 0x28FF) code = static_cast<unsigned>(kBrailleBlank);
  std::string bytes;
  bytes += static_cast<char>(0xE0 | (code >> 12));
  bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  bytes += static_cast<char>(0x80 | (code & 0x3F));
  return bytes;
}

}  // namespace matchchart::display
