// Headless frames and input: one frame before each line, echo, key lines,
// the line limit and the end of the input.
#include "programs/matchchart/display/headless.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace matchchart::display {
namespace {

/// A stdio stream over bytes, read from its start.
std::FILE* input_of(const std::string& bytes) {
  // The stream is opened in binary mode, so NUL, 0x10 and carriage returns arrive unchanged; the
  // caller has to close it.
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

std::string output_of(std::FILE* file) {
  // Reading on to the end of the file lets the stream be written again afterwards, which a test
  // that looks at the output midway needs.
  std::rewind(file);
  std::string out;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) out += static_cast<char>(c);
  return out;
}

const std::string kRule = std::string(80, '-') + "\n";

TEST(Headless, FrameIsRows1To24WithoutTrailingBlanks) {
  Screen screen;
  screen.print_text("  HELLO   ");
  // "END" needs three columns and only 79 and 80 are left. The scroll also takes HELLO off row 1,
  // leaving 23 empty rows above.
  screen.locate(24, 79);
  screen.print_text("END");  // starts on a new line: scrolls
  std::string expected;
  for (int row = 1; row <= 23; ++row) expected += "\n";
  expected += "END\n" + kRule;
  EXPECT_EQ(Headless::frame(screen), expected);
  screen.clear_screen();
  screen.draw_char(25, 1, 'Z');  // row 25 is not part of a frame
  EXPECT_EQ(Headless::frame(screen), std::string(24, '\n') + kRule);
}

TEST(Headless, EachLineReadComesAfterAFrameAndIsEchoed) {
  Screen screen;
  std::FILE* in = input_of("50\nABC,  7\n");
  std::FILE* out = std::tmpfile();
  Headless headless(screen, in, out);
  EXPECT_EQ(headless.input_line("Z0", true).number(), 50);
  TypedLine second = headless.input_line("", true);
  EXPECT_EQ(second.text_item(0), "ABC");
  EXPECT_EQ(second.number(1), 7);
  EXPECT_EQ(screen.row_text(1), "Z0? 50");
  EXPECT_EQ(screen.row_text(2), "? ABC,  7");
  EXPECT_EQ(screen.row(), 3);
  // Each frame is written before its line is read, so the first shows the prompt without its
  // answer. The comparison must come before the third input_line, which writes a frame of its own
  // before it throws.
  std::string frames = "Z0?\n" + std::string(23, '\n') + kRule;
  frames += "Z0? 50\n?\n" + std::string(22, '\n') + kRule;
  EXPECT_EQ(output_of(out), frames);
  EXPECT_THROW(headless.input_line("", false), EndOfInput);
  std::fclose(in);
  std::fclose(out);
}

TEST(Headless, KeysTakeOneLineAndPausesTakeNone) {
  Screen screen;
  std::FILE* in = input_of("anything at all\nlast");
  std::FILE* out = std::tmpfile();
  Headless headless(screen, in, out);
  headless.pause(2);
  EXPECT_EQ(output_of(out), "");
  EXPECT_EQ(headless.next_key(), '\r');
  // The end of the input counts only when no byte precedes it, so "last" still gives a key.
  EXPECT_TRUE(headless.poll_key().has_value());  // the last line, without its line feed
  EXPECT_THROW(headless.poll_key(), EndOfInput);
  EXPECT_THROW(headless.next_key(), EndOfInput);
  EXPECT_EQ(screen.row_text(1), "");  // a key's line is not echoed
  std::fclose(in);
  std::fclose(out);
}

TEST(Headless, AKeyIsTheByteOfALineOfOneElseEnter) {
  struct Case {
    std::string line;
    int key;
  };
  // The NUL line needs an explicit length, since a C string would end at the NUL.
  const Case kCases[] = {
      {"\x10\n", 0x10},     {"x\n", 'x'},   {std::string("\0\n", 2), 0}, {"\n", '\r'},
      {"\x10\x10\n", '\r'}, {"\x10 \n", '\r'}, {"ab\n", '\r'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Screen screen;
    std::FILE* in = input_of(c.line + "next\n");
    std::FILE* out = std::tmpfile();
    Headless headless(screen, in, out);
    EXPECT_EQ(headless.next_key(), c.key);
    EXPECT_EQ(headless.input_line("", false).text(), "next");
    std::fclose(in);
    std::fclose(out);
  }
}

TEST(Headless, LinesKeepAtMost255PrintableCharacters) {
  Screen screen;
  // The count 6 takes in the NUL. Of these bytes only A and B are kept, which leaves 255 - 2 = 253
  // places for the 300 sevens; the other 47 are read and dropped.
  std::string line = std::string("A\0B\x01\xff\r", 6) + std::string(300, '7');
  std::FILE* in = input_of(line + "\nNEXT\n");
  std::FILE* out = std::tmpfile();
  Headless headless(screen, in, out);
  TypedLine typed = headless.input_line("", false);
  EXPECT_EQ(typed.text(), "AB" + std::string(253, '7'));
  EXPECT_EQ(headless.input_line("", false).text(), "NEXT");
  std::fclose(in);
  std::fclose(out);
}

}  // namespace
}  // namespace matchchart::display
