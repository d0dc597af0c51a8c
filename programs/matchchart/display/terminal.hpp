// The terminal front end: the 25 x 80 cells at the top left of an ncursesw
// full screen, a text cell shown as its character and any other as a braille
// picture of its pixels. It holds the terminal while it lives and gives it
// back as it was; SIGINT, SIGTERM and SIGHUP become Interrupted at a wait.
#pragma once

#include <optional>
#include <string>

#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/display/pixels.hpp"

struct screen;  // the curses screen of the terminal

namespace matchchart::display {

/// Thrown when curses cannot take the terminal (an unknown TERM, say).
struct TerminalUnavailable {};

class Terminal : public FrontEnd {
 public:
  static constexpr int kMinColumns = Screen::kColumns;
  static constexpr int kMinRows = Screen::kRows;

  /// The size of the terminal on standard output, columns x rows, when known.
  static std::optional<std::pair<int, int>> size();

  explicit Terminal(Screen& screen);
  ~Terminal() override;

  /// A waiting key, or none after a wait of a few milliseconds.
  std::optional<int> poll_key() override;
  void wait_key() override;
  void pause(int seconds) override;
  void finish() override { render(); }

 protected:
  std::string read_line() override;

 private:
  /// What a cell shows: its character when it holds one, else its pixels as
  /// a braille character (a blank where the terminal cannot show braille).
  wchar_t cell(int row, int column) const;
  /// Draws the model when it changed since the last drawing (or always).
  void render(bool force = false);
  /// The next key within `timeout_ms` (-1: none), handling resizes and
  /// raising Interrupted for a pending signal.
  std::optional<int> next_key(int timeout_ms);

  ::screen* terminal_ = nullptr;
  bool braille_ = false;  ///< the terminal takes UTF-8, so braille can be shown
  PixelPlane shown_;
  int shown_row_ = 0;
  int shown_column_ = 0;
  bool drawn_ = false;
};

}  // namespace matchchart::display
