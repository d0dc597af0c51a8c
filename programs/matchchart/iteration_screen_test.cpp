// The printer copy of the top screen rows, byte for byte.
#include "programs/matchchart/iteration_screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace matchchart {
namespace {

using display::Screen;

std::string blank_row() { return std::string(79, ' ') + "\r\n"; }

TEST(ScreenRowsCopy, RowsOneToNPlusSevenOf79Columns) {
  struct Case {
    float N;
    int rows;
  };
  const Case kCases[] = {{1, 8}, {2.5f, 9}, {10, 17}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.N);
    Screen screen;
    std::string copy = screen_rows_copy(screen, c.N);
    std::string expected = "\x1b@\r\n";
    for (int row = 0; row < c.rows; ++row) expected += blank_row();
    expected += "\r\n\r\n";
    EXPECT_EQ(copy, expected);
  }
}

TEST(ScreenRowsCopy, SendsTheCharactersShownAndBlanksForTheRest) {
  Screen screen;
  screen.print_text("ADD SERIES CAPACITOR");
  screen.locate(8, 75);
  screen.print_text("ABCDEFG");  // starts on row 9: it would pass column 80
  screen.locate(3, 1);
  screen.print_text(std::string(79, 'x') + "Y");  // column 80 is not copied
  screen.pixels().set(8 * 4 + 2, 8 * 1 + 2);      // a pixel in row 2, column 5
  std::string copy = screen_rows_copy(screen, 1);
  std::string expected = "\x1b@\r\n";
  expected += "ADD SERIES CAPACITOR" + std::string(59, ' ') + "\r\n";
  expected += blank_row();
  expected += std::string(79, 'x') + "\r\n";
  for (int row = 4; row <= 8; ++row) expected += blank_row();
  expected += "\r\n\r\n";
  EXPECT_EQ(copy, expected);
}

}  // namespace
}  // namespace matchchart
