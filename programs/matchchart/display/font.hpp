// The program's 8 x 8 font of the 95 printable ASCII characters (32..126):
// eight row bytes per glyph, top row first, bit 7 the leftmost pixel
// (0b1000'0000 is x offset 0, 0b0000'0001 x offset 7). All glyphs differ,
// so a cell's pixels name at most one character; only the blank is empty.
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
