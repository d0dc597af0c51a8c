// Tests of the braille picture of a cell: each dot for its own 4 x 2 block,
// cells kept apart, and the UTF-8 bytes.
#include "programs/matchchart/display/braille.hpp"

#include <gtest/gtest.h>

namespace matchchart::display {
namespace {

TEST(BrailleCell, OnePixelRaisesItsDot) {
  struct Case {
    int x, y;          // pixel within the cell at row 1, column 1
    char32_t expected;
  };
  const Case kCases[] = {
      {0, 0, U'\u2801'},  // dot 1
      {3, 1, U'\u2801'},  // dot 1, far corner of its block
      {1, 2, U'\u2802'},  // dot 2
      {2, 5, U'\u2804'},  // dot 3
      {4, 0, U'\u2808'},  // dot 4
      {7, 3, U'\u2810'},  // dot 5
      {6, 4, U'\u2820'},  // dot 6
      {3, 6, U'\u2840'},  // dot 7
      {7, 7, U'\u2880'},  // dot 8
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PixelPlane plane;
    plane.set(c.x, c.y);
    EXPECT_EQ(braille_cell(plane, 1, 1), c.expected);
  }
}

TEST(BrailleCell, WholeCellsAndNeighbours) {
  PixelPlane plane;
  EXPECT_EQ(braille_cell(plane, 13, 40), kBrailleBlank);
  // Fill the cell at row 2, column 3 (x 16..23, y 8..15).
  for (int y = 8; y < 16; ++y) {
    for (int x = 16; x < 24; ++x) plane.set(x, y);
  }
  EXPECT_EQ(braille_cell(plane, 2, 3), U'\u28FF');
  EXPECT_EQ(braille_cell(plane, 2, 2), kBrailleBlank);
  EXPECT_EQ(braille_cell(plane, 2, 4), kBrailleBlank);
  EXPECT_EQ(braille_cell(plane, 1, 3), kBrailleBlank);
  EXPECT_EQ(braille_cell(plane, 3, 3), kBrailleBlank);

  // A horizontal line through y = 100 (row 13, pixel row 4 of the cell)
  // raises dots 3 and 6 of every cell it crosses.
  PixelPlane line;
  for (int x = 8; x < 24; ++x) line.set(x, 100);
  EXPECT_EQ(braille_cell(line, 13, 2), U'\u2824');
  EXPECT_EQ(braille_cell(line, 13, 3), U'\u2824');
  EXPECT_EQ(braille_cell(line, 13, 1), kBrailleBlank);

  // The last cell of the screen, and cells beyond it.
  PixelPlane corner;
  corner.set(639, 199);
  EXPECT_EQ(braille_cell(corner, 25, 80), U'\u2880');
  EXPECT_EQ(braille_cell(corner, 26, 80), kBrailleBlank);
  EXPECT_EQ(braille_cell(corner, 25, 81), kBrailleBlank);
  EXPECT_EQ(braille_cell(corner, 0, 0), kBrailleBlank);
}

TEST(BrailleUtf8, Bytes) {
  struct Case {
    char32_t braille;
    const char* expected;
  };
  const Case kCases[] = {
      {U'\u2800', "\xE2\xA0\x80"},
      {U'\u2801', "\xE2\xA0\x81"},
      {U'\u2840', "\xE2\xA1\x80"},
      {U'\u28FF', "\xE2\xA3\xBF"},
      {U'A', "\xE2\xA0\x80"},  // not braille: the blank one
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<unsigned>(c.braille));
    EXPECT_EQ(braille_utf8(c.braille), c.expected);
  }
}

}  // namespace
}  // namespace matchchart::display
