// The terminal front end: the 25 x 80 cells at the top left of an ncursesw
// full screen, each shown as the character screen_char recognises. It takes
// the terminal over while it lives and gives it back as it was when it goes;
// SIGINT, SIGTERM and SIGHUP become Interrupted at the next wait.
#pragma once

#include <functional>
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

  /// What a cell shows: a wide character for (row, column). The default shows
  /// the recognised character and a blank for a cell of no character.
  using CellPainter = std::function<wchar_t(const Screen&, int row, int column)>;

  /// The size of the terminal on standard output, columns x rows, when known.
  static std::optional<std::pair<int, int>> size();

  explicit Terminal(Screen& screen);
  ~Terminal() override;

  void set_cell_painter(CellPainter painter);

  std::optional<int> poll_key() override;
  void wait_key() override;
  void pause(int seconds) override;
  void finish() override { render(); }

 protected:
  std::string read_line() override;

 private:
  /// Draws the model when it changed since the last drawing (or always).
  void render(bool force = false);
  /// The next key within `timeout_ms` (-1: none), handling resizes and
  /// raising Interrupted for a pending signal.
  std::optional<int> next_key(int timeout_ms);

  ::screen* terminal_ = nullptr;
  CellPainter painter_;
  PixelPlane shown_;
  int shown_row_ = 0;
  int shown_column_ = 0;
  bool drawn_ = false;
};

}  // namespace matchchart::display
