// Lists, ranges (stop included within rounding) and their combinations.
#include "cli/sweep.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

/// The double and float nearest a decimal written as digits and a power of
/// ten, through the C library's reading of its text.
Value nearest(long long digits, int exponent) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  return Value{std::strtof(text.c_str(), nullptr), false, false, std::strtod(text.c_str(), nullptr)};
}

TEST(ParseSweep, RangeValuesAreTheDecimalsAPersonWrites) {
  // start + i * step on the decimal digits, each then rounded once: the
  // 15th value of 0.1:2:0.1 is the double nearest 1.5, where repeated or
  // multiplied binary steps give 1.5000000000000002.
  struct DecimalCase {
    const char* text;
    Quantity quantity;
    long long first_digits, step_digits;  // in units of 10^exponent
    int exponent;
    std::size_t count;
  };
  const DecimalCase kCases[] = {
      {"0.1:2:0.1", quantity::millimetres(), 1, 1, -1, 20},
      {"0.01:1:0.01", quantity::plain(), 1, 1, -2, 100},
      {"1:10.9999:0.0001", quantity::millimetres(), 10000, 1, -4, 100000},
      {"2:-1:-0.3", quantity::plain(), 20, -3, -1, 11},
      {"100M:1G:100M", quantity::megahertz(), 100, 100, 0, 10},  // prefixes moved to MHz first
      {"1n:3.1nH:0.1n", quantity::nanohenry(), 10, 1, -1, 22},
      {"35um:0.07:5u", quantity::millimetres(), 35, 5, -3, 8},
  };
  for (const DecimalCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedSweep sweep = parse_sweep(c.text, c.quantity);
    ASSERT_EQ(sweep.error, "");
    ASSERT_EQ(sweep.values.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
      const Value expected =
          nearest(c.first_digits + static_cast<long long>(i) * c.step_digits, c.exponent);
      ASSERT_EQ(sweep.values[i].precise, expected.precise) << "value " << i;
      ASSERT_EQ(sweep.values[i].single, expected.single) << "value " << i;
    }
  }
  EXPECT_EQ(parse_sweep("0.1:2:0.1", quantity::plain()).values[14].precise, 1.5);
}

TEST(ParseSweep, RangesTooLongForExactDigitsAreSteppedInDouble) {
  // 31 significant digits are more than the exact steps hold; the range
  // still comes, stepped from its start.
  ParsedSweep sweep = parse_sweep("0.1234567890123456789012345678901:1.2:0.5", quantity::plain());
  ASSERT_EQ(sweep.error, "");
  ASSERT_EQ(sweep.values.size(), 3u);
  EXPECT_DOUBLE_EQ(sweep.values[2].precise, 1.1234567890123457);
  // A length in mil is no power of ten of the metre: stepped in double too.
  ParsedSweep mils = parse_sweep("10mil:30mil:10mil", quantity::millimetres());
  ASSERT_EQ(mils.error, "");
  ASSERT_EQ(mils.values.size(), 3u);
  EXPECT_NEAR(mils.values[2].precise, 0.762, 1e-12);
}

TEST(ParseSweep, ValuesRememberWhetherTheyCameWithAUnit) {
  for (const Value& value : parse_sweep("1:3:1", quantity::megahertz()).values) EXPECT_FALSE(value.with_unit);
  for (const Value& value : parse_sweep("1M:3M:1M", quantity::megahertz()).values) EXPECT_TRUE(value.with_unit);
  ParsedSweep list = parse_sweep("1,2MHz", quantity::megahertz());
  ASSERT_EQ(list.values.size(), 2u);
  EXPECT_FALSE(list.values[0].with_unit);
  EXPECT_TRUE(list.values[1].with_unit);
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
