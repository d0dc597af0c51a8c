/*
 * Runs a table of input statements through parse_template and read_formatted_values, then checks
 * the fault code, the number of lines consumed and the final text of the items. Each row supplies
 * its own typed lines, template and item lengths. Items start out filled with '#', so one that was
 * never stored can be told from one that was blanked.
 */
#include "console/formatted_input.hpp"

#include <gtest/gtest.h>

#include "console/typed_lines_for_tests.hpp"

#include <string>
#include <vector>

namespace console {
namespace {

TEST(FormattedInput, CharacterAnswers) {
  struct Case {
    const char* what;
    const char* format;
    std::vector<std::string> lines;
    std::vector<std::size_t> lengths;  // the items' declared lengths
    std::vector<std::string> expected;  // the items afterwards ('#' = untouched)
    int code;
    std::size_t lines_read;
  };
  // With (A2) and a one-character item, w - length = 1 column is skipped, so EX gives X. With (A1)
  // and two characters, y is stored and the second character is blanked.
  const Case kCases[] = {
      {"A takes the item's length", "(A)", {"y"}, {1}, {"y"}, 0, 1},
      {"lower-case a", "(a)", {"ex"}, {2}, {"ex"}, 0, 1},
      {"A of a longer line", "(A)", {"yes"}, {2}, {"ye"}, 0, 1},
      {"A1 of yes", "(A1)", {"yes"}, {1}, {"y"}, 0, 1},
      {"A2 of y", "(A2)", {"y"}, {2}, {"y "}, 0, 1},
      {"empty line", "(A1)", {""}, {1}, {" "}, 0, 1},
      {"empty line, A2", "(A2)", {""}, {2}, {"  "}, 0, 1},
      {"case kept", "(A2)", {"Ex"}, {2}, {"Ex"}, 0, 1},
      {"A2 into one character skips the first", "(A2)", {"EX"}, {1}, {"X"}, 0, 1},
      {"A1 into two characters pads", "(A1)", {"yz"}, {2}, {"y "}, 0, 1},
      {"two items", "(A,A)", {"ab"}, {1, 1}, {"a", "b"}, 0, 1},
      {"blanks skipped", "(2X,A2)", {"abcd"}, {2}, {"cd"}, 0, 1},
      {"slash reads a line", "(A1/A1)", {"a", "b"}, {1, 1}, {"a", "b"}, 0, 2},
      {"reversion reads a line", "(A1)", {"ab", "cd"}, {1, 1}, {"a", "c"}, 0, 2},
      {"NUL is a character", "(A2)", {std::string("\0y", 2)}, {2}, {std::string("\0y", 2)}, 0, 1},
      {"end of input", "(A1)", {}, {1}, {"#"}, 1298, 0},
      {"end of input at a slash", "(A1/A1)", {"a"}, {1, 1}, {"a", "#"}, 1298, 1},
      {"F for a character item", "(F5.1)", {"1.5"}, {1}, {"#"}, 1241, 1},
      {"a literal", "('x',A1)", {"a"}, {1}, {"#"}, 1241, 1},
      {"nothing to take the items", "(1X)", {"a"}, {1}, {"#"}, 1240, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> storage;
    for (std::size_t length : c.lengths) storage.emplace_back(length, '#');
    std::vector<CharItem> items;
    // Spans are taken only once storage is complete: a growing vector moves its strings, and a
    // short string can keep its characters inside itself, so earlier spans would dangle.
    for (std::string& s : storage) items.emplace_back(s.data(), s.size());
    ParsedTemplate parsed = parse_template(c.format);
    ASSERT_TRUE(parsed.ok());
    TypedLines lines(c.lines);
    std::optional<InputFault> fault = read_formatted_values(lines, parsed.value, items);
    EXPECT_EQ(fault ? fault->code : 0, c.code);
    // A refused read does not count: (A1/A1) over one line faults at the slash with 1 line read.
    EXPECT_EQ(lines.read(), c.lines_read);
    for (std::size_t k = 0; k < storage.size(); ++k) {
      std::string want = c.expected[k] == "#" ? std::string(c.lengths[k], '#') : c.expected[k];
      EXPECT_EQ(storage[k], want) << "item " << k + 1;
    }
  }
}

}  // namespace
}  // namespace console
