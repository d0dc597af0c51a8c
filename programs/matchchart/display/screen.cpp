// The screen model's text operations. The cursor is always on the screen
// (row 1..25, column 1..80); every character written lands in the cell under
// the cursor and moves it on, wrapping after column 80.
#include "programs/matchchart/display/screen.hpp"

#include <algorithm>

#include "programs/matchchart/display/font.hpp"
#include "programs/matchchart/display/number_format.hpp"

namespace matchchart::display {

void Screen::clear_screen() {
  pixels_.clear();
  row_ = 1;
  column_ = 1;
}

// Row 25 is allowed here although text scrolls only in rows 1 to 24. A new line from row 25
// scrolls those rows and puts the cursor on row 24.
void Screen::locate(int row, std::optional<int> column) {
  row_ = std::clamp(row, 1, kRows);
  if (column) column_ = std::clamp(*column, 1, kColumns);
}

void Screen::cursor_down() {
  if (row_ < kTextRows) ++row_;
}

void Screen::new_line() {
  column_ = 1;
  if (row_ < kTextRows) ++row_;
  else scroll_up();
}

void Screen::scroll_up() {
  // Pixel rows of text rows 2..24 move up one cell; row 24 comes up blank
  // and row 25 is left as it is.
  constexpr int kLastY = kTextRows * kCell;
  // Going from the top down, each pixel row is read from 8 below before it is overwritten. The
  // bound of 192 blanks rows 184 to 191 and keeps row 25's pixels from being copied up.
  for (int y = 0; y < kLastY; ++y)
    for (int x = 0; x < PixelPlane::kWidth; ++x)
      pixels_.set(x, y, y + kCell < kLastY && pixels_.get(x, y + kCell));
  row_ = kTextRows;
}

void Screen::print_text(std::string_view text) {
  // Eight characters at column 73 give 72 + 8 = 80 and stay; at column 75 they give 82 and move
  // down first.
  if (column_ > 1 && column_ - 1 + static_cast<int>(text.size()) > kColumns) new_line();
  for (char c : text) put_char(c);
}

void Screen::print_number(float value) { print_text(format_number(value)); }

void Screen::print_zone() {
  constexpr int kZones[] = {15, 29, 43, 57};
  for (int zone : kZones) {
    // The comparison is strict, so a cursor already on a zone start moves to the next one: 14 goes
    // to 15, but 15 goes to 29.
    if (column_ < zone) {
      while (column_ < zone) put_char(' ');
      return;
    }
  }
  new_line();
}

void Screen::print_using(std::string_view picture, float value) {
  print_text(format_using(picture, value));
}

void Screen::put_char(char c) {
  draw_char(row_, column_, c);
  if (column_ < kColumns) {
    ++column_;
  } else {
    // The wrap comes with the character in column 80, not with the next one, so filling row 24
    // scrolls at once.
    new_line();
  }
}

void Screen::erase_back() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  } else {
    return;
  }
  draw_char(row_, column_, ' ');
}

void Screen::draw_char(int row, int column, char c) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  const Glyph& g = glyph(c);
  int x0 = (column - 1) * kCell;
  int y0 = (row - 1) * kCell;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x)
      pixels_.set(x0 + x, y0 + y, (g[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0);
}

int Screen::screen_char(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
  Glyph cell{};
  int x0 = (column - 1) * kCell;
  int y0 = (row - 1) * kCell;
  for (int y = 0; y < kCell; ++y) {
    unsigned bits = 0;
    // The bit order must match draw_char, leftmost pixel in 0x80, or drawn text would not be
    // recognised.
    for (int x = 0; x < kCell; ++x)
      if (pixels_.get(x0 + x, y0 + y)) bits |= 0x80u >> x;
    cell[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
  }
  return recognise(cell);
}

std::string Screen::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    int code = screen_char(row, column);
    text += code == 0 ? ' ' : static_cast<char>(code);
  }
  // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace matchchart::display
