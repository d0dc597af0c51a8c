// A front end on any terminal that takes ANSI escape sequences, through a
// byte link (a browser's terminal, a pseudo-terminal): the 25 x 80 cells of
// the model drawn with cursor moves, a text cell as its character and any
// other as the braille picture of its pixels, only the rows that changed.
// Keys are decoded from the typed bytes: UTF-8 characters, and escape
// sequences as one function key each, so an arrow never types letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/matchchart/display/front_end.hpp"

namespace matchchart::display {

/// The bytes between the program and the terminal.
class TerminalLink {
 public:
  virtual ~TerminalLink() = default;
  virtual void write(std::string_view bytes) = 0;
  /// The bytes typed within `timeout_ms` (-1: as long as it takes, at least
  /// one); empty when none came in time. Throws Interrupted when the
  /// terminal has gone.
  virtual std::string read(int timeout_ms) = 0;
  /// Waits `milliseconds` without reading: keys typed meanwhile stay waiting.
  virtual void sleep(int milliseconds) = 0;
  /// Told when the program starts (true) and ends (false) reading a typed
  /// line, as against single keys: a page can show it, a script can use it.
  virtual void line_mode(bool) {}
};

class EscapeTerminal : public FrontEnd {
 public:
  static constexpr int kMinColumns = Screen::kColumns;
  static constexpr int kMinRows = Screen::kRows;
  /// Marks a key decoded from an escape sequence (its final byte below the
  /// mark): a bit above every Unicode code point, so no character has it.
  static constexpr int kFunctionKey = 1 << 24;

  /// Clears the terminal and draws the model.
  EscapeTerminal(Screen& screen, TerminalLink& link);
  /// Leaves the last screen standing, the cursor on a new line below it.
  ~EscapeTerminal() override;

  std::optional<int> poll_key() override;
  int next_key() override;
  void pause(int seconds) override;
  void finish() override { render(); }
  /// Kept until the terminal is given back: see told().
  void tell_user(std::string_view line) override;
  const std::vector<std::string>& told() const { return told_; }

  /// The UTF-8 text of screen row 1 ... 25 as the terminal shows it.
  std::string row_text(int row) const;

 protected:
  std::string read_line() override;

 private:
  /// Draws the rows and the cursor that changed since the last drawing.
  void render();
  /// Takes one whole key from the typed bytes, when they hold one.
  std::optional<int> take_key();
  std::optional<int> read_key(int timeout_ms);

  TerminalLink& link_;
  std::string typed_;  ///< bytes read and not yet taken as keys
  std::vector<std::string> shown_;
  int shown_row_ = 0;
  int shown_column_ = 0;
  std::vector<std::string> told_;
};

}  // namespace matchchart::display
