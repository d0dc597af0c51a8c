// The terminal front end: the 25 x 80 cells at the top left of an ncursesw
// full screen, a text cell shown as its character and any other as a braille
// picture of its pixels. It holds the terminal while it lives and gives it
// back as it was; SIGINT, SIGTERM, SIGQUIT and SIGHUP become Interrupted at a
// wait, and so does a terminal whose input has gone (as SIGHUP).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/display/pixels.hpp"

struct screen;  // the curses screen of the terminal

namespace matchchart::display {

/// Thrown when the terminal cannot be used: curses does not know it (an
/// unknown TERM, say), or it cannot move the cursor or clear the screen.
struct TerminalUnavailable {
  std::string reason;  ///< what is missing, for the user
};

class Terminal : public FrontEnd {
 public:
  static constexpr int kMinColumns = Screen::kColumns;
  static constexpr int kMinRows = Screen::kRows;
  /// Marks a key code as a curses function key (KEY_ENTER, KEY_BACKSPACE,
  /// ...): a bit above every Unicode code point, so no character has it.
  static constexpr int kFunctionKey = 1 << 24;

  /// The size of the terminal on standard output, columns x rows, when known.
  static std::optional<std::pair<int, int>> size();

  explicit Terminal(Screen& screen);
  ~Terminal() override;

  std::optional<int> poll_key() override;
  int next_key() override;
  void pause(int seconds) override;
  void finish() override { render(); }
  /// Kept until the terminal is given back: see told().
  void tell_user(std::string_view line) override;

  /// The lines for the user told so far, for standard error once the
  /// terminal is restored.
  const std::vector<std::string>& told() const { return told_; }

 protected:
  std::string read_line() override;

 private:
  /// What a cell shows: its character when it holds one, else its pixels as
  /// a braille character (a blank where the terminal cannot show braille).
  wchar_t cell(int row, int column) const;
  /// Draws the model when it changed since the last drawing (or always).
  void render(bool force = false);
  /// The next key within `timeout_ms` (-1: no limit), handling resizes and
  /// raising Interrupted for a pending signal or a lost terminal.
  std::optional<int> read_key(int timeout_ms);

  ::screen* terminal_ = nullptr;
  bool braille_ = false;  ///< the terminal takes UTF-8, so braille can be shown
  PixelPlane shown_;
  int shown_row_ = 0;
  int shown_column_ = 0;
  bool drawn_ = false;
  int unread_input_ = 0;  ///< reads in a row that found input waiting yet gave nothing
  std::vector<std::string> told_;
};

}  // namespace matchchart::display
