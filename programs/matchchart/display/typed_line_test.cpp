// Items of typed lines: numbers, missing numbers, text up to the comma.
#include "programs/matchchart/display/typed_line.hpp"

#include <gtest/gtest.h>

#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {
namespace {

// Feeds typed lines from tables to TypedLine, a fresh object per row, and compares the item read
// with the value the row expects. Numbers and texts have a table each, with the item index in the
// row, while overflow is checked by catching the Fault and looking at its number. The rows are
// independent of each other, so a new case is just one more row.
struct NumberCase {
  const char* line;
  int index;
  float value;
};

TEST(TypedLine, NumberItems) {
  const NumberCase kCases[] = {
      {"50", 0, 50},
      {"  50", 0, 50},
      {"", 0, 0},
      {"ABC", 0, 0},
      {"12ABC", 0, 12},
      {"-3.5", 0, -3.5f},
      {"+2", 0, 2},
      {".5", 0, 0.5f},
      {"5.", 0, 5},
      {"1E3", 0, 1000},
      {"1e-2", 0, 0.01f},
      {"2D2", 0, 200},
      {"1E", 0, 1},          // an exponent needs digits
      {"-", 0, 0},
      {".", 0, 0},
      {"50,25", 0, 50},
      {"50,25", 1, 25},
      {"50, -7.5", 1, -7.5f},
      {"50", 1, 0},          // a missing second number reads 0
      {"50,", 1, 0},
      {",9", 0, 0},
      {",9", 1, 9},
      {"1,2,3", 2, 3},
      {"1 2", 0, 1},
      {"1e-50", 0, 0},       // too small to hold
      {"0.0000000000000000000000000000000000000000000001", 0, 0},
  };
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(c.line);
    // Lines such as "50,25" stand in the table twice with different items, so the line alone would
    // not tell which row failed.
    SCOPED_TRACE(c.index);
    // The comparison is exact: "1e-2" has to give the very float that the literal 0.01f gives.
    EXPECT_EQ(TypedLine(c.line).number(c.index), c.value);
  }
}

TEST(TypedLine, NumbersBeyondTheFloatRangeOverflow) {
  // 1E39 would still fit a double but not a float, 1E400 fits neither, and the last line gets too
  // large by its digits alone, without an exponent.
  for (const char* line : {"1E39", "-4e38", "1E400", "99999999999999999999999999999999999999999"}) {
    SCOPED_TRACE(line);
    try {
      (void)TypedLine(line).number();
      // Reached only when number() returns; the failure is recorded without leaving the loop, so
      // the remaining lines are still tried.
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), FaultNumber::Overflow);
    }
  }
  // Just below the largest float, about 3.4028e38, so it must be read and not refused.
  EXPECT_EQ(TypedLine("3.4E38").number(), 3.4e38f);
}

struct TextCase {
  const char* line;
  int index;
  const char* text;
};

TEST(TypedLine, TextItems) {
  const TextCase kCases[] = {
      {"Y", 0, "Y"},
      {"Y ", 0, "Y "},       // trailing blanks stay
      {"  Y", 0, "Y"},       // leading blanks do not
      {"YES", 0, "YES"},
      {"", 0, ""},
      {"   ", 0, ""},
      {"A,B", 0, "A"},
      {"A, B ", 1, "B "},
      {"A", 1, ""},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(TypedLine(c.line).text_item(c.index), c.text);
  }
}

}  // namespace
}  // namespace matchchart::display
