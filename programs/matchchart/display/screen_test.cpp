// The screen model's text operations: writing, wrapping, scrolling, zones,
// cell recognition and clearing.
#include "programs/matchchart/display/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace matchchart::display {
namespace {

/// Rows 1..24 as text, one line each, as a frame shows them.
std::string text_rows(const Screen& screen) {
  std::string out;
  // Each row ends in a newline even when blank, so an empty screen gives exactly 24 newlines.
  for (int row = 1; row <= Screen::kTextRows; ++row) out += screen.row_text(row) + "\n";
  return out;
}

TEST(Screen, PrintTextAdvancesTheCursor) {
  Screen screen;
  screen.print_text("HELLO");
  EXPECT_EQ(screen.row_text(1), "HELLO");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 6);
  screen.new_line();
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, TextThatWouldPassColumn80StartsOnANewLine) {
  Screen screen;
  // Column 75 has 74 cells before it, and 74 + 8 = 82 passes 80, so the whole text moves to row 4
  // and row 3 stays blank.
  screen.locate(3, 75);
  screen.print_text("ABCDEFGH");
  EXPECT_EQ(screen.row_text(3), "");
  EXPECT_EQ(screen.row_text(4), "ABCDEFGH");
  EXPECT_EQ(screen.column(), 9);
}

TEST(Screen, TextEndingInColumn80StaysAndTheCursorWraps) {
  Screen screen;
  // Two columns further left the sum is 72 + 8 = 80, which still fits. Writing the H in column 80
  // then takes the cursor to row 4, column 1.
  screen.locate(3, 73);
  screen.print_text("ABCDEFGH");
  EXPECT_EQ(screen.row_text(3), std::string(72, ' ') + "ABCDEFGH");
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, LongTextWrapsOntoTheNextRow) {
  Screen screen;
  screen.locate(2, 5);
  // From column 5 the text cannot fit, so it starts on row 3 even though it is longer than any
  // row. Put_char wraps after 80 characters and leaves 20 for row 4.
  screen.print_text(std::string(100, 'X'));
  EXPECT_EQ(screen.row_text(2), "");
  EXPECT_EQ(screen.row_text(3), std::string(80, 'X'));
  EXPECT_EQ(screen.row_text(4), std::string(20, 'X'));
}

TEST(Screen, NewLineBelowRow24ScrollsAndKeepsRow25) {
  Screen screen;
  for (int row = 1; row <= 24; ++row) {
    screen.locate(row, 1);
    screen.print_text("ROW " + std::to_string(row));
  }
  // Draw_char reaches row 25 without moving the cursor, so the marker itself causes no scrolling.
  screen.draw_char(25, 1, 'Z');
  screen.locate(24, 10);
  screen.new_line();
  EXPECT_EQ(screen.row_text(1), "ROW 2");
  EXPECT_EQ(screen.row_text(23), "ROW 24");
  EXPECT_EQ(screen.row_text(24), "");
  EXPECT_EQ(screen.screen_char(25, 1), 'Z');
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, WritingPastTheLastCellScrolls) {
  Screen screen;
  screen.locate(1, 1);
  screen.print_text("TOP");
  screen.locate(24, 80);
  screen.put_char('Q');
  // The Q was drawn on row 24, but the wrap after column 80 scrolled it up to row 23 and pushed
  // TOP off the screen.
  EXPECT_EQ(screen.row_text(23), std::string(79, ' ') + "Q");
  EXPECT_EQ(screen.row_text(1), "");
  EXPECT_EQ(screen.row(), 24);
}

TEST(Screen, CursorDownStopsAtRow24) {
  Screen screen;
  screen.locate(23, 7);
  screen.cursor_down();
  EXPECT_EQ(screen.row(), 24);
  screen.cursor_down();
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.column(), 7);
}

TEST(Screen, LocateWithoutAColumnKeepsTheColumn) {
  Screen screen;
  screen.print_text("ABC");
  screen.locate(17);
  EXPECT_EQ(screen.row(), 17);
  EXPECT_EQ(screen.column(), 4);
  screen.locate(12, 34);
  EXPECT_EQ(screen.column(), 34);
}

TEST(Screen, PrintZoneAdvancesToTheNextZone) {
  struct Case {
    int from;
    int row;
    int column;
  };
  // The starts lie on and just before zone columns, since a zone start must advance to the next
  // zone. From 57 on, the result is column 1 of row 6.
  const Case kCases[] = {
      {1, 5, 15}, {14, 5, 15}, {15, 5, 29}, {28, 5, 29}, {29, 5, 43},
      {43, 5, 57}, {56, 5, 57}, {57, 6, 1}, {80, 6, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.from);
    // A fresh screen for each case keeps the blanks and cursor of one from reaching the next.
    Screen screen;
    screen.locate(5, c.from);
    screen.print_zone();
    EXPECT_EQ(screen.row(), c.row);
    EXPECT_EQ(screen.column(), c.column);
  }
}

TEST(Screen, PrintZoneBlanksWhatItPasses) {
  Screen screen;
  screen.print_text("ABCDEFGHIJKLMNOPQRST");
  screen.locate(1, 3);
  // Columns 3 to 14 become 12 blanks and the cursor stops at 15. The X then replaces the O there,
  // while P to T beyond it are untouched.
  screen.print_zone();
  screen.print_text("X");
  EXPECT_EQ(screen.row_text(1), "AB            XPQRST");
}

TEST(Screen, PrintNumberAndPrintUsingWriteTheirTexts) {
  Screen screen;
  screen.print_text("INPUT FREQUENCY");
  screen.print_number(1.0f);
  screen.print_text("IN MHZ");
  // The blanks around the 1 come from print_number, which writes a blank for the sign and another
  // after the digits.
  EXPECT_EQ(screen.row_text(1), "INPUT FREQUENCY 1 IN MHZ");
  screen.new_line();
  screen.print_using("    #####.###", 10.0f);
  screen.print_using("       #####.###", 50.0f);
  // The picture's leading blanks are kept, and the nine-place field right-aligns the value: 4 + 3
  // blanks come before 10.000, and 7 + 3 before 50.000.
  EXPECT_EQ(screen.row_text(2), "       10.000          50.000");
}

TEST(Screen, ScreenCharReadsTextBlanksAndNonText) {
  Screen screen;
  screen.print_text("A z~");
  EXPECT_EQ(screen.screen_char(1, 1), 'A');
  EXPECT_EQ(screen.screen_char(1, 2), ' ');
  EXPECT_EQ(screen.screen_char(1, 3), 'z');
  EXPECT_EQ(screen.screen_char(1, 4), '~');
  EXPECT_EQ(screen.screen_char(1, 5), 32);
  // This is x = 83, y = 37, inside the cell that spans x 80 to 87 and y 32 to 39.
  screen.pixels().set(8 * 10 + 3, 8 * 4 + 5);  // a lone pixel in row 5, column 11
  EXPECT_EQ(screen.screen_char(5, 11), 0);
  // One extra pixel is enough to stop recognition, because the cell must match a glyph exactly.
  screen.pixels().set(0, 7);  // below the A's glyph
  EXPECT_EQ(screen.screen_char(1, 1), 0);
  EXPECT_EQ(screen.screen_char(0, 1), 0);
  EXPECT_EQ(screen.screen_char(1, 81), 0);
  EXPECT_EQ(screen.screen_char(26, 1), 0);
}

TEST(Screen, TextIsDrawnOpaquely) {
  Screen screen;
  // A solid cell is the strictest start: B reads back only if drawing also clears the pixels
  // outside its shape.
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) screen.pixels().set(x, y);
  EXPECT_EQ(screen.screen_char(1, 1), 0);
  screen.print_text("B");
  EXPECT_EQ(screen.screen_char(1, 1), 'B');
  // The cursor has moved on to column 2, so it must return before the blank can cover the B.
  screen.locate(1, 1);
  screen.print_text(" ");
  EXPECT_EQ(screen.screen_char(1, 1), ' ');
}

TEST(Screen, ClearScreenBlanksTextAndGraphics) {
  Screen screen;
  screen.print_text("SOMETHING");
  screen.pixels().set(320, 100);
  screen.locate(20, 40);
  screen.clear_screen();
  // Comparing the whole plane also covers row 25 and stray pixels, which text_rows would miss or
  // show as blanks.
  EXPECT_EQ(screen.pixels(), PixelPlane{});
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(text_rows(screen), std::string(24, '\n'));
}

TEST(Screen, EraseBackBlanksTheCellBehind) {
  Screen screen;
  screen.locate(3, 1);
  screen.print_text("AB");
  screen.erase_back();
  EXPECT_EQ(screen.row_text(3), "A");
  EXPECT_EQ(screen.column(), 2);
  screen.locate(4, 1);
  screen.erase_back();  // from column 1 back to column 80 of the row above
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 80);
  screen.locate(1, 1);
  screen.erase_back();
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

}  // namespace
}  // namespace matchchart::display
