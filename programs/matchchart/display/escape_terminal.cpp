// The model is compared row by row with what the terminal shows, and each
// drawing is one write: changed rows, each from its first column, then the
// cursor. Row 25 is drawn too, and nothing is ever written past its last
// column, so the terminal never scrolls under the picture.
#include "programs/matchchart/display/escape_terminal.hpp"

#include <algorithm>

#include "programs/matchchart/display/braille.hpp"

namespace matchchart::display {
namespace {

constexpr char kEscape = '\x1b';

// Each branch puts the top bits in a lead byte that tells the length, then six bits per following
// byte: U+2801 takes the third branch and becomes E2 A0 81.
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string cursor_to(int row, int column) {
  return std::string(1, kEscape) + "[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// shown_ is still empty here, so this first render() draws every row whatever the model holds.
EscapeTerminal::EscapeTerminal(Screen& screen, TerminalLink& link) : FrontEnd(screen), link_(link) {
  link_.write("\x1b[H\x1b[2J");
  render();
}

// A destructor is noexcept by default, so an exception leaving it would end the program; a failed
// write is therefore swallowed here.
EscapeTerminal::~EscapeTerminal() {
  try {
    link_.write(cursor_to(Screen::kRows, 1) + "\r\n");
  } catch (...) {
    // The terminal has gone; there is nothing left to tidy.
  }
}

std::string EscapeTerminal::row_text(int row) const {
  const Screen& model = screen();
  std::string text;
  for (int column = 1; column <= Screen::kColumns; ++column) {
    const int code = model.screen_char(row, column);
    // Code 0 means that the cell's pixels match no character, and only then is the braille picture
    // built.
    append_utf8(text, code != 0 ? static_cast<char32_t>(code) : braille_cell(model.pixels(), row, column));
  }
  return text;
}

// Every path that waits for a key or for time calls this first, so changes to the model reach the
// terminal without a separate draw call.
void EscapeTerminal::render() {
  const Screen& model = screen();
  std::string frame;
  const bool first = shown_.empty();
  if (first) shown_.resize(Screen::kRows);
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text = row_text(row);
    std::string& shown = shown_[static_cast<std::size_t>(row - 1)];
    if (!first && text == shown) continue;
    frame += cursor_to(row, 1);
    frame += text;
    shown = std::move(text);
  }
  const int row = std::min(model.row(), Screen::kRows);
  // Drawing a row moves the terminal's cursor, so it is put back after any row, even when the
  // model's own cursor has not moved.
  if (!frame.empty() || row != shown_row_ || model.column() != shown_column_) {
    frame += cursor_to(row, model.column());
    shown_row_ = row;
    shown_column_ = model.column();
  }
  if (!frame.empty()) link_.write(frame);
}

std::optional<int> EscapeTerminal::take_key() {
  if (typed_.empty()) return std::nullopt;
  const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(typed_[i]); };
  const unsigned char first = byte(0);
  std::size_t length = 1;
  int key = first;
  // An escape byte with no '[' or 'O' behind it in the buffer is returned at once as key 27.
  if (first == static_cast<unsigned char>(kEscape) && typed_.size() >= 2 && (typed_[1] == '[' || typed_[1] == 'O')) {
    // CSI or SS3: parameters and intermediates up to a final byte @ ... ~.
    std::size_t i = 2;
    while (i < typed_.size() && (byte(i) < 0x40 || byte(i) > 0x7E)) ++i;
    if (i == typed_.size()) return std::nullopt;  // the rest is still coming
    length = i + 1;
    // Only the final byte is kept, so parameters are dropped: ESC [ 1 ; 5 C gives the same key as
    // ESC [ C.
    key = kFunctionKey | byte(i);
  } else if (first >= 0xC0 && first < 0xF8) {
    const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (typed_.size() < needed) return std::nullopt;
    // The mask strips the length bits of the lead byte. For E2 82 AC, 2 becomes 0x82 and then
    // 0x20AC.
    char32_t code = first & (first >= 0xF0 ? 0x07 : first >= 0xE0 ? 0x0F : 0x1F);
    for (std::size_t i = 1; i < needed; ++i) code = (code << 6) | (byte(i) & 0x3F);
    length = needed;
    key = static_cast<int>(code);
  }
  typed_.erase(0, length);
  return key;
}

// Keys left over from an earlier read are served before the link is asked for more.
std::optional<int> EscapeTerminal::read_key(int timeout_ms) {
  render();
  if (auto key = take_key()) return key;
  while (true) {
    std::string bytes = link_.read(timeout_ms);
    if (bytes.empty()) {
      // A negative timeout never yields nullopt, which is what lets next_key() dereference the
      // result unchecked.
      if (timeout_ms >= 0) return std::nullopt;
      continue;
    }
    typed_ += bytes;
    if (auto key = take_key()) return key;
    // Part of a key: the rest follows at once.
    if (timeout_ms >= 0) timeout_ms = std::max(timeout_ms, 50);
  }
}

std::optional<int> EscapeTerminal::poll_key() { return read_key(0); }

int EscapeTerminal::next_key() { return *read_key(-1); }

void EscapeTerminal::pause(int seconds) {
  render();
  link_.sleep(seconds * 1000);
}

void EscapeTerminal::tell_user(std::string_view line) { told_.emplace_back(line); }

std::string EscapeTerminal::read_line() {
  std::string line;
  link_.line_mode(true);
  while (true) {
    const int key = next_key();
    if (key == '\r' || key == '\n') {
      link_.line_mode(false);
      return line;
    }
    // Terminals send either 127 or 8 for backspace. On an empty line it does nothing, so the
    // prompt is not erased.
    if (key == 127 || key == 8) {
      if (!line.empty()) {
        line.pop_back();
        screen().erase_back();
      }
    } else if (key >= 32 && key <= 126 && line.size() < kMaxLine) {
      line += static_cast<char>(key);
      screen().put_char(static_cast<char>(key));
    }
  }
}

}  // namespace matchchart::display
