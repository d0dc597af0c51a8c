// The matchchart screen: one 640 x 200 pixel plane seen as 25 x 80 cells of
// 8 x 8 pixels, with a text cursor (row 1..25, column 1..80). Text is drawn
// opaquely with the program's own font, so the plane holds all that is shown
// and screen_char reads a cell back; rows 1..24 take text and scroll.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "programs/matchchart/display/pixels.hpp"

namespace matchchart::display {

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kTextRows = 24;  ///< the rows that text and scrolling use
  static constexpr int kColumns = 80;
  static constexpr int kCell = 8;  ///< a cell is kCell x kCell pixels

  PixelPlane& pixels() { return pixels_; }
  const PixelPlane& pixels() const { return pixels_; }

  /// Set by the graphics operations; text keeps working in the same grid.
  bool graphics_mode() const { return graphics_mode_; }
  void set_graphics_mode(bool on) { graphics_mode_ = on; }

  int row() const { return row_; }
  int column() const { return column_; }

  /// Blanks text and graphics alike; the cursor goes to row 1, column 1.
  void clear_screen();
  /// Moves the cursor; without a column the column stays. Out-of-range
  /// positions are held to the screen.
  void locate(int row, std::optional<int> column = std::nullopt);
  /// One row down in the same column; nothing on row 24 and below.
  void cursor_down();
  /// Column 1 of the next row; below row 24 rows 2..24 scroll up one row.
  void new_line();
  /// Writes at the cursor. A text that would pass column 80 starts on a new
  /// line first (unless the cursor is already at column 1); a text longer
  /// than a row wraps onto the next rows.
  void print_text(std::string_view text);
  /// The classic number form: sign or blank, digits, trailing blank.
  void print_number(float value);
  /// Blanks up to the next of columns 15, 29, 43 and 57; from 57 on a new line.
  void print_zone();
  /// The value through a picture ("#####.###"); see format_using.
  void print_using(std::string_view picture, float value);
  /// Draws one character at the cursor and advances; after column 80 the
  /// cursor goes on at column 1 of the next row (scrolling below row 24).
  void put_char(char c);
  /// Moves the cursor back one cell (to column 80 of the row above from
  /// column 1) and blanks that cell; nothing at row 1, column 1.
  void erase_back();

  /// Draws a character into a cell opaquely; the cursor does not move.
  /// Characters outside printable ASCII draw as a blank cell.
  void draw_char(int row, int column, char c);
  /// The character code shown in a cell: a glyph of the font, 32 for a blank
  /// cell, 0 when the pixels match no glyph or the cell is off the screen.
  int screen_char(int row, int column) const;
  /// A row as screen_char reads it, unrecognised cells as blanks, trailing
  /// blanks removed.
  std::string row_text(int row) const;

 private:
  void scroll_up();

  PixelPlane pixels_;
  bool graphics_mode_ = false;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace matchchart::display
