// The picture of one 8 x 8 text cell as a Unicode braille character, so that
// the 640 x 200 plane fits a terminal of 80 x 25 characters. Each of the
// character's eight dots stands for a block of 4 x 2 pixels of the cell and
// is raised when any pixel of its block is set:
//
//   cell pixels x: 0123 4567      dot (bit of the code above U+2800)
//   y 0-1          [1]  [4]       1 = 0x01   4 = 0x08
//   y 2-3          [2]  [5]       2 = 0x02   5 = 0x10
//   y 4-5          [3]  [6]       3 = 0x04   6 = 0x20
//   y 6-7          [7]  [8]       7 = 0x40   8 = 0x80
#pragma once

#include <string>

#include "programs/matchchart/display/pixels.hpp"

namespace matchchart::display {

/// The first braille character, U+2800, which has no dot raised.
inline constexpr char32_t kBrailleBlank = U'\u2800';

/// The braille character showing the cell at text row 1 ... 25, column
/// 1 ... 80; cells outside the screen show no dot.
char32_t braille_cell(const PixelPlane& plane, int row, int column);

/// The three UTF-8 bytes of a braille character (U+2800 ... U+28FF; any
/// other code gives those of the blank one).
std::string braille_utf8(char32_t braille);

}  // namespace matchchart::display
