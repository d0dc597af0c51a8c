// Lists, ranges (stop included within rounding) and their combinations.
#include "cli/sweep.hpp"

#include <gtest/gtest.h>

namespace cli {
namespace {

// Checks the parsed values, the error texts and the order of combinations. Two tables of cases run
// through parse_sweep, one for good texts and one for refusals, with the text as the trace so that
// a failure names its case. This helper reduces a sweep to its floats for comparison with a plain
// list; the whole-number test looks at the doubles instead. The last test walks the combinations
// of two small lists and tries the limit on their count.
std::vector<float> singles(const ParsedSweep& sweep) {
  std::vector<float> values;
  for (const Value& value : sweep.values) values.push_back(value.single);
  return values;
}

TEST(ParseSweep, ListsRangesAndBoth) {
  struct SweepCase {
    const char* text;
    Quantity quantity;
    std::vector<float> expected;
  };
  // The ranges cover a stop that is hit (6:20:2), one that falls between steps (6:21:2 ends at
  // 20), a negative step, and a start equal to its stop. The prefixed ones show that values come
  // in the quantity's own unit: 100M is 100 in megahertz.
  const SweepCase kCases[] = {
      {"50", quantity::ohms(), {50}},
      {"1,2,5", quantity::plain(), {1, 2, 5}},
      {"6:20:2", quantity::decibels(), {6, 8, 10, 12, 14, 16, 18, 20}},
      {"6:21:2", quantity::decibels(), {6, 8, 10, 12, 14, 16, 18, 20}},
      {"20:6:-7", quantity::decibels(), {20, 13, 6}},
      {"5:5:1", quantity::plain(), {5}},
      // 0.1 + 2 × 0.1 is not 0.3 in binary; the stop is still included, as typed.
      {"0.1:0.3:0.1", quantity::plain(), {0.1f, 0.2f, 0.3f}},
      {"0:1:0.1", quantity::plain(), {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1}},
      {"100M:300M:100M", quantity::megahertz(), {100, 200, 300}},
      {"1n:3nH:1n", quantity::nanohenry(), {1, 2, 3}},
      {"1,10:30:10,100", quantity::plain(), {1, 10, 20, 30, 100}},
      {"-1:1:1", quantity::plain(), {-1, 0, 1}},
  };
  for (const SweepCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedSweep sweep = parse_sweep(c.text, c.quantity);
    EXPECT_EQ(sweep.error, "");
    // Floats are compared exactly. This holds because values are stepped in double and rounded
    // once: 3 × 0.1 is slightly off 0.3 as a double but still rounds to 0.3f.
    EXPECT_EQ(singles(sweep), c.expected);
  }
}

TEST(ParseSweep, RefusalsNameTheRange) {
  struct RefusalCase {
    const char* text;
    const char* error;
  };
  // The first five messages come from the range code and quote the whole range. The others are
  // parse_value's own words, passed on unchanged, also when the faulty part sits inside a range. A
  // trailing comma counts as an empty last value.
  const RefusalCase kCases[] = {
      {"1:5", "range '1:5' needs three parts, start:stop:step"},
      {"1:5:1:2", "range '1:5:1:2' needs three parts, start:stop:step"},
      {"1:5:0", "range '1:5:0' has a step of 0"},
      {"5:1:1", "range '5:1:1' steps away from its stop; give the step the other sign"},
      {"0:1e9:1", "range '0:1e9:1' gives more than 100000 values"},
      {"1,,2", "is empty: give a number, such as 50 or 100n"},
      {"1,2,", "is empty: give a number, such as 50 or 100n"},
      {"1:x:1",
       "'x' is not a number: write digits with an optional SI prefix and unit, such as 50, 100n "
       "or 3.3pF"},
      {"1:2pF:1", "takes a resistance (ohm), not F"},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // The quantity is fixed because the last message names it: a resistance, given farads.
    ParsedSweep sweep = parse_sweep(c.text, quantity::ohms());
    EXPECT_EQ(sweep.error, c.error);
    // In "1,,2" the 1 was already parsed when the error came, and it must be gone.
    EXPECT_TRUE(sweep.values.empty());
  }
}

TEST(ParseSweep, WholeNumberRangesStayWhole) {
  // (7 - 1) / 3 = 2 steps, so the values are 1, 4 and 7.
  ParsedSweep sweep = parse_sweep("1:7:3", quantity::whole_number());
  ASSERT_EQ(sweep.error, "");
  // Must stop the test on failure, since the third value is read next.
  ASSERT_EQ(sweep.values.size(), 3u);
  EXPECT_EQ(sweep.values[2].precise, 7.0);
  // The step is itself parsed as a whole number, so 0.5 is refused before any stepping.
  EXPECT_EQ(parse_sweep("1:7:0.5", quantity::whole_number()).error, "takes a whole number, not '0.5'");
}

TEST(Combinations, FirstListVariesSlowest) {
  std::vector<std::size_t> sizes = {2, 3};
  ASSERT_EQ(combination_count(sizes), 6u);
  std::vector<std::vector<std::size_t>> seen;
  for (std::size_t i = 0; i < 6; ++i) seen.push_back(combination(sizes, i));
  // The second index runs through 0, 1, 2 before the first moves on.
  std::vector<std::vector<std::size_t>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
  EXPECT_EQ(seen, expected);
  // No lists still make one combination, the empty one.
  EXPECT_EQ(combination_count({}), 1u);
  EXPECT_EQ(combination_count({1000, 1000}), 0u);  // beyond kMaxCases
  // Exactly kMaxCases is still allowed.
  EXPECT_EQ(combination_count({1000, 100}), 100000u);
}

}  // namespace
}  // namespace cli
