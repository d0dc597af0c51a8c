// The program's 8 x 8 font of the 95 printable ASCII characters (32..126).
// A glyph is eight row bytes, top row first; bit 7 of a byte is the leftmost
// pixel. Every glyph differs from every other, so a cell's pixels name at
// most one character, and only the blank is all zero.
//
//   byte  0b1000'0000 -> x offset 0 ... 0b0000'0001 -> x offset 7
#pragma once

#include <array>
#include <cstdint>

namespace matchchart::display {

using Glyph = std::array<std::uint8_t, 8>;

/// The glyph of a printable character; any other character gives the blank.
const Glyph& glyph(char c);
/// The character whose glyph these pixels are, or 0 when none is.
int recognise(const Glyph& pixels);

}  // namespace matchchart::display
