/*
 * Feeds typed lines to read_free_values and checks what each item holds afterwards, which fault
 * came back and how many lines were consumed. The large table covers separators, repeat counts,
 * real and integer syntax, range limits and the end of the input; a second, small test checks the
 * fault's kind, which the table leaves out. Items start at a marker value, so an empty value, a
 * slash or a fault shows up as an item that kept it.
 */
#include "console/free_input.hpp"

#include <gtest/gtest.h>

#include "console/typed_lines_for_tests.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace console {
namespace {

constexpr float kUnchanged = -999.0f;  // every item's value before the statement
// The marker as a double, for the expected column. -999 is exact in float, double and a 32-bit
// integer, so the casts in the comparisons bring back the same number.
constexpr double U = kUnchanged;
// 3.4028235e38 lies a little above this value but rounds down to it; 3.4028236e38 is past the
// halfway point to the next power of two, converts to infinity and is refused.
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kFloatTiniest = std::numeric_limits<float>::denorm_min();

struct FreeCase {
  const char* what;
  std::vector<std::string> lines;
  std::string kinds;              // one letter per item: r real, i integer
  // Double serves both kinds: it holds every 32-bit integer exactly, whereas a float would turn
  // 2147483647 into 2147483648.
  std::vector<double> expected;   // each item's value afterwards
  int code;                       // the fault's code, 0 for none
  // Only lines actually delivered count: a single empty line gives 1, although the reader asks
  // again and is refused.
  std::size_t lines_read;
};

TEST(FreeInput, Forms) {
  const std::string kLongNines(200000, '9');
  const std::string kManyBlanks = std::string(100000, ' ') + "5";
  // The 200 zeros and the 1 after the point each lower the exponent by one, to -201; the written
  // 201 brings it back to 0, so the value is 1.
  const std::string kTinyDigits = "0." + std::string(200, '0') + "1e201";
  // In "1 ,, 3" the blank and the first comma form one separator, and the second comma ends an
  // empty value, so item 2 keeps its marker. In "2*,7" the count leaves one repeat of an empty
  // text, which passes over items 1 and 2 before 7 is collected. "1.5-3" becomes the digits 15
  // with exponent -1 - 3 = -4, which is 0.0015.
  const FreeCase kCases[] = {
      // The answer forms users type every day.
      {"comma and blank", {"1,10 1"}, "rrr", {1, 10, 1}, 0, 1},
      {"blanks", {"1 10 1"}, "rrr", {1, 10, 1}, 0, 1},
      {"blanks around commas", {"1 , 10 , 1"}, "rrr", {1, 10, 1}, 0, 1},
      {"three lines", {"1", "10", "1"}, "rrr", {1, 10, 1}, 0, 3},
      {"leading comma", {",5"}, "rr", {U, 5}, 0, 1},
      {"slash", {"1/"}, "rrr", {1, U, U}, 0, 1},
      {"repeat", {"3*2"}, "rrr", {2, 2, 2}, 0, 1},
      {"repeated nothing", {"2*,7"}, "rrr", {U, U, 7}, 0, 1},
      {"surplus discarded", {"50 60"}, "r", {50}, 0, 1},
      {"empty line skipped", {"", "5"}, "r", {5}, 0, 2},
      {"minus as exponent", {"1.5-3"}, "r", {0.0015f}, 0, 1},
      {"E exponent", {"1e3"}, "r", {1000}, 0, 1},
      {"D exponent", {"1D3"}, "r", {1000}, 0, 1},
      {"sign and point", {"+.5"}, "r", {0.5}, 0, 1},
      {"letter in a real", {"12a"}, "r", {U}, 1236, 1},
      {"point in an integer", {"2.5"}, "i", {U}, 1274, 1},
      // Separators.
      {"blank comma comma", {"1 ,, 3"}, "rrr", {1, U, 3}, 0, 1},
      {"two commas", {"1,,3"}, "rrr", {1, U, 3}, 0, 1},
      {"only commas", {",,,"}, "rrr", {U, U, U}, 0, 1},
      {"blank then comma first", {" ,5"}, "rr", {U, 5}, 0, 1},
      {"comma at the line end", {"1,", "2 3"}, "rrr", {1, 2, 3}, 0, 2},
      {"line end then comma", {"1", ",5"}, "rr", {1, 5}, 0, 2},
      {"tabs", {"\t7\t8"}, "rr", {7, 8}, 0, 1},
      {"many blanks", {kManyBlanks}, "r", {5}, 0, 1},
      {"blank then slash", {"1 /"}, "rrr", {1, U, U}, 0, 1},
      {"slash alone", {"/"}, "rr", {U, U}, 0, 1},
      {"slash mid-line", {"1 2/ 3"}, "rrr", {1, 2, U}, 0, 1},
      // Repeat counts.
      {"repeat then blank", {"2* 5"}, "rrr", {U, U, 5}, 0, 1},
      {"repeat at the line end", {"3*"}, "rrr", {U, U, U}, 0, 1},
      {"repeat and more", {"2*1.5 7"}, "rrr", {1.5, 1.5, 7}, 0, 1},
      {"repeat beyond the items", {"5*1"}, "rr", {1, 1}, 0, 1},
      {"repeat before a slash", {"2*/"}, "rrr", {U, U, U}, 0, 1},
      {"integers repeated", {"2*3"}, "ii", {3, 3}, 0, 1},
      {"second repeat count", {"2*3*4"}, "rrr", {U, U, U}, 1282, 1},
      {"letter repeat count", {"a*5"}, "r", {U}, 1283, 1},
      {"signed repeat count", {"+2*5"}, "r", {U}, 1283, 1},
      {"real repeat count", {"2.0*5"}, "r", {U}, 1283, 1},
      // Quoted texts and pairs.
      {"quoted", {"'abc'"}, "r", {U}, 1283, 1},
      {"pair", {"(1,2)"}, "r", {U}, 1283, 1},
      {"asterisk quoted", {"'a*b'"}, "r", {U}, 1281, 1},
      {"asterisk in a pair", {"(1*2)"}, "r", {U}, 1281, 1},
      {"repeated quote", {"2*'x'"}, "rr", {U, U}, 1283, 1},
      {"apostrophe after digits", {"1'"}, "r", {U}, 1236, 1},
      // Real syntax.
      {"D exponent with sign", {"1.5D-3"}, "r", {0.0015f}, 0, 1},
      {"lower-case d", {"1.5d+2"}, "r", {150}, 0, 1},
      {"negative", {"-12.34"}, "r", {-12.34f}, 0, 1},
      {"trailing point", {"5."}, "r", {5}, 0, 1},
      {"exponent without digits", {"1E"}, "r", {U}, 1236, 1},
      {"minus without digits", {"1-"}, "r", {U}, 1236, 1},
      {"plus is no exponent", {"1.5+3"}, "r", {U}, 1236, 1},
      {"exponent alone", {"E5"}, "r", {U}, 1236, 1},
      {"point alone", {"."}, "r", {U}, 1236, 1},
      {"sign alone", {"-"}, "r", {U}, 1236, 1},
      {"two points", {"1.2.3"}, "r", {U}, 1236, 1},
      {"minus after an exponent", {"1e3-2"}, "r", {U}, 1236, 1},
      {"two signs", {"--1"}, "r", {U}, 1236, 1},
      {"NUL byte", {std::string("1\0", 2)}, "r", {U}, 1236, 1},
      {"binary bytes", {"\x01\xff"}, "r", {U}, 1236, 1},
      // The 32-bit range: too large fails, too small rounds.
      {"beyond the range", {"1e39"}, "r", {U}, 1236, 1},
      {"far beyond", {"-1e400"}, "r", {U}, 1236, 1},
      {"huge exponent", {"1e99999999999999999999"}, "r", {U}, 1236, 1},
      {"200000 nines", {kLongNines}, "r", {U}, 1236, 1},
      {"largest float", {"3.4028235e38"}, "r", {kFloatMax}, 0, 1},
      {"past the largest", {"3.4028236e38"}, "r", {U}, 1236, 1},
      {"underflow to zero", {"1e-50"}, "r", {0}, 0, 1},
      {"subnormal", {"1.4e-45"}, "r", {kFloatTiniest}, 0, 1},
      {"zero to a huge power", {"0e99999"}, "r", {0}, 0, 1},
      {"many digits", {kTinyDigits}, "r", {1}, 0, 1},
      // Integers.
      {"signed integer", {"+5 -7"}, "ii", {5, -7}, 0, 1},
      {"largest integer", {"2147483647"}, "i", {2147483647}, 0, 1},
      {"smallest integer", {"-2147483648"}, "i", {-2147483648.0}, 0, 1},
      {"integer too large", {"2147483648"}, "i", {U}, 1274, 1},
      {"integer far too large", {"99999999999999999999"}, "i", {U}, 1274, 1},
      {"exponent in an integer", {"1e3"}, "i", {U}, 1274, 1},
      {"real then integer", {"1.5 2.5"}, "ri", {1.5, U}, 1274, 1},
      // The end of the input.
      {"no input", {}, "r", {U}, 1298, 0},
      {"only an empty line", {""}, "r", {U}, 1298, 1},
      {"input ends early", {"1,2"}, "rrr", {1, 2, U}, 1298, 1},
      {"no items still reads a line", {"1"}, "", {}, 0, 1},
  };
  for (const FreeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The loops below index expected by the positions in kinds, so a row with too few values would
    // be read past its end.
    ASSERT_EQ(c.kinds.size(), c.expected.size());
    // Both vectors have a slot for each item, so k indexes either one. They get their full size
    // here because the items keep pointers into them, which a later growth would invalidate.
    std::vector<float> reals(c.kinds.size(), kUnchanged);
    std::vector<std::int32_t> integers(c.kinds.size(), static_cast<std::int32_t>(kUnchanged));
    std::vector<InputItem> items;
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
      if (c.kinds[k] == 'r') {
        items.emplace_back(reals[k]);
      } else {
        items.emplace_back(integers[k]);
      }
    }
    TypedLines lines(c.lines);
    std::optional<InputFault> fault = read_free_values(lines, items);
    EXPECT_EQ(fault ? fault->code : 0, c.code);
    EXPECT_EQ(lines.read(), c.lines_read);
    // Items are checked after a fault too: "1.5 2.5" into a real and an integer stores 1.5, then
    // fails and leaves the integer at -999.
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "item " << k + 1);
      if (c.kinds[k] == 'r') {
        // Exact equality is intended: the conversion must give the nearest float, not merely a
        // close one.
        EXPECT_EQ(reals[k], static_cast<float>(c.expected[k]));
      } else {
        EXPECT_EQ(integers[k], static_cast<std::int32_t>(c.expected[k]));
      }
    }
  }
}

TEST(FreeInput, FaultKinds) {
  struct Case {
    const char* line;
    IoKind kind;
  };
  // The x is collected as a value and fails only in convert_real, hence DataFormat. The quote and
  // the second asterisk are refused while the line is still being split into values, hence
  // ListDirected.
  const Case kCases[] = {
      {"x", IoKind::DataFormat},
      {"'x'", IoKind::ListDirected},
      {"2*3*4", IoKind::ListDirected},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    float x = 0;
    float y = 0;
    TypedLines lines({c.line});
    // The temporary vector lasts until the call returns, which is enough because the fault comes
    // back by value.
    std::optional<InputFault> fault = read_free_values(lines, std::vector<InputItem>{x, y});
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, c.kind);
  }
  float x = 0;
  TypedLines none({});
  // With no lines at all, the first read fails before an item is looked at, and the fault is of
  // kind Operation.
  std::optional<InputFault> end = read_free_values(none, std::vector<InputItem>{x});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, IoKind::Operation);
}

}  // namespace
}  // namespace console
