// The escape-sequence front end on a scripted link: keys decoded from the
// typed bytes, lines echoed into the model, and drawings that hold only the
// rows and the cursor that changed.
#include "programs/matchchart/display/escape_terminal.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace matchchart::display {
namespace {

/// Hands out the typed chunks one read at a time and keeps every write.
class ScriptedLink final : public TerminalLink {
 public:
  explicit ScriptedLink(std::deque<std::string> chunks) : chunks_(std::move(chunks)) {}
  void write(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::string read(int) override {
    if (chunks_.empty()) throw Interrupted{1};
    std::string chunk = chunks_.front();
    chunks_.pop_front();
    return chunk;
  }
  void sleep(int milliseconds) override { slept += milliseconds; }

  std::vector<std::string> writes;
  int slept = 0;

 private:
  std::deque<std::string> chunks_;
};

TEST(EscapeTerminal, DecodesOneKeyPerCharacterOrSequence) {
  struct Case {
    const char* name;
    std::deque<std::string> chunks;
    std::vector<int> keys;
  };
  const int kF = EscapeTerminal::kFunctionKey;
  const Case kCases[] = {
      {"letters and Enter", {"ab\r"}, {'a', 'b', '\r'}},
      {"an arrow is one key", {"\x1b[A", "x"}, {kF | 'A', 'x'}},
      {"an arrow split over two reads", {"\x1b[", "1;5C", "y"}, {kF | 'C', 'y'}},
      {"a key pad sequence", {"\x1bOP"}, {kF | 'P'}},
      {"a lone escape", {"\x1b", "z"}, {0x1b, 'z'}},
      {"UTF-8 characters", {"\xc3\xa9\xe2\x82\xac"}, {0xE9, 0x20AC}},
      {"UTF-8 split", {"\xe2", "\x82\xac"}, {0x20AC}},
      {"backspace and delete", {"\x7f\x08"}, {127, 8}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    ScriptedLink link(c.chunks);
    EscapeTerminal terminal(screen, link);
    std::vector<int> keys;
    for (std::size_t i = 0; i < c.keys.size(); ++i) keys.push_back(terminal.next_key());
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(EscapeTerminal, ReadsALineWithBackspaceAndIgnoresFunctionKeys) {
  Screen screen;
  ScriptedLink link({"1", "2\x7f", "5\x1b[D", "0\r"});
  EscapeTerminal terminal(screen, link);
  TypedLine line = terminal.input_line("F", true);
  EXPECT_EQ(line.text(), "150");
  EXPECT_EQ(screen.row_text(1), "F? 150");
  EXPECT_EQ(screen.row(), 2);
}

TEST(EscapeTerminal, DrawsOnlyWhatChanged) {
  Screen screen;
  ScriptedLink link({"a", "b"});
  EscapeTerminal terminal(screen, link);
  // The first drawing clears and draws all 25 rows, then the cursor.
  ASSERT_EQ(link.writes.size(), 2u);
  EXPECT_EQ(link.writes[0], "\x1b[H\x1b[2J");
  const std::string blank_row(80, ' ');
  EXPECT_EQ(link.writes[1].substr(0, 6 + 80), "\x1b[1;1H" + blank_row);
  EXPECT_EQ(link.writes[1].substr(link.writes[1].size() - 6), "\x1b[1;1H");

  screen.print_text("HI");
  terminal.next_key();
  ASSERT_EQ(link.writes.size(), 3u);
  EXPECT_EQ(link.writes[2], "\x1b[1;1HHI" + std::string(78, ' ') + "\x1b[1;3H");

  terminal.next_key();  // nothing changed: nothing drawn
  EXPECT_EQ(link.writes.size(), 3u);
}

TEST(EscapeTerminal, ShowsPixelCellsAsBraille) {
  Screen screen;
  ScriptedLink link({});
  EscapeTerminal terminal(screen, link);
  screen.clear_screen();
  screen.set_graphics_mode(true);
  screen.pixels().set(0, 0);  // dot 1 of the cell at row 1, column 1
  ASSERT_EQ(screen.screen_char(1, 1), 0);  // no character looks like one dot
  EXPECT_EQ(terminal.row_text(1).substr(0, 3), "\xe2\xa0\x81");  // U+2801
  EXPECT_EQ(terminal.row_text(1).substr(3, 1), " ");  // a blank cell is a character
}

TEST(EscapeTerminal, PausesWithoutReadingAndMovesBelowTheScreenAtTheEnd) {
  Screen screen;
  ScriptedLink link({"k"});
  {
    EscapeTerminal terminal(screen, link);
    terminal.pause(2);
    EXPECT_EQ(link.slept, 2000);
    EXPECT_EQ(terminal.next_key(), 'k');
  }
  EXPECT_EQ(link.writes.back(), "\x1b[25;1H\r\n");
}

}  // namespace
}  // namespace matchchart::display
