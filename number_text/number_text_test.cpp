// The number texts against hand-worked strings, and, on a standard library
// that has them, against std::to_chars / std::from_chars on many random bit
// patterns: the two builds must give the same bytes.
#include "number_text/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "number_text/float_bits.hpp"

namespace number_text {
namespace {

// Each row checks both the digits and the layout choice. 2^40 has 8 shortest digits, so scientific
// form ("1.0995116e+12") and fixed form are both 13 characters long; the tie goes to fixed, which
// then prints the exact whole number.
TEST(ShortestText, FloatsTakeTheFewestDigitsInTheShorterLayout) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case kCases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {75.0f, "75"},
      {-2.5f, "-2.5"},
      {1.0f / 3.0f, "0.33333334"},
      {16777216.0f, "16777216"},
      {1099511627776.0f, "1099511627776"},  // 2^40: exact digits, not "1099511600000"
      {1e7f, "1e+07"},                  // "10000000" is longer
      {123456.7f, "123456.7"},
      {1e-5f, "1e-05"},
      {0.001f, "0.001"},                // a tie in length goes to fixed: "1e-03"
      {0.0001f, "1e-04"},               // "0.0001" is one longer
      {1.5e-4f, "0.00015"},             // equal to "1.5e-04": fixed
      {3.4028235e38f, "3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"},  // smallest normal
      {1e-45f, "1e-45"},                // the smallest subnormal, 2^-149
      {3e-45f, "3e-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
  };
  for (const Case& c : kCases) {
    // The checks below don't stop the loop, so the trace tells which row a failure belongs to.
    SCOPED_TRACE(c.expected);
    // Comparing texts, not values, tells "-0" from "0" and lets the NaN row match, which a float
    // comparison could not do.
    EXPECT_EQ(shortest(c.value), c.expected);
  }
}

// The double overload has its own shortest digits, and exponents from 100 up take three places in
// the length count. 12345e-10 has 5 digits: fixed would need 12 characters ("0.0000012345"),
// scientific needs 10, so scientific wins.
TEST(ShortestText, DoublesTakeTheFewestDigitsInTheShorterLayout) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case kCases[] = {
      {0.1, "0.1"},
      {0.1f, "0.10000000149011612"},  // the float's exact value, read as a double
      {100.0, "100"},
      {1e15, "1e+15"},
      {123456789012345678.0, "123456789012345680"},  // the nearest double, 16 x 7716049313271605
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {1.5e300, "1.5e+300"},
      {1e-100, "1e-100"},
      {5e-324, "5e-324"},  // 2^-1074
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {12345e-10, "1.2345e-06"},
      {-0.0, "-0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(shortest(c.value), c.expected);
  }
}

TEST(FixedAndScientificText, RoundTheExactBinaryValue) {
  struct Case {
    // Holds the finished result, made while the table is built, so that fixed, scientific and
    // substring rows can share one loop.
    std::string text;
    const char* expected;
  };
  // The 150-decimal text is 152 characters with its "0.", so decimal k sits at index k + 1.
  // substr(0, 52) therefore covers the first 50 decimals and substr(150) the last two. The 9.9999
  // row checks that rounding up carries into the exponent.
  const Case kCases[] = {
      {fixed(0.125, 2), "0.12"},    // an exact tie: to even
      {fixed(0.375, 2), "0.38"},    // an exact tie: to even
      {fixed(2.675, 2), "2.67"},    // 2.67499999999999982236431605997495353221893310546875
      {fixed(1.0, 0), "1"},
      {fixed(2.5, 0), "2"},
      {fixed(-1.5, 1), "-1.5"},
      {fixed(0.1f, 30), "0.100000001490116119384765625000"},
      {fixed(1e-45f, 150).substr(0, 52), "0.00000000000000000000000000000000000000000000140129"},
      {fixed(1e-45f, 150).substr(150), "50"},  // 2^-149 has 149 decimals, the last a 5
      {scientific(1234.5, 2), "1.23e+03"},
      {scientific(1234.5, 3), "1.234e+03"},  // an exact tie: to even
      {scientific(9.9999, 2), "1.00e+01"},
      {scientific(1e-300, 1), "1.0e-300"},
      {scientific(5e-324, 3), "4.941e-324"},
      {scientific(0.0, 2), "0.00e+00"},
      {scientific(7.0, 0), "7e+00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(NumberParse, ReadsWhatStartsANumberAndRefusesTheRest) {
  struct Case {
    const char* text;
    float expected;
    // Characters consumed from the start of the text: past the whole number on a range error, 0
    // when no number starts there.
    int used;
    std::errc error;
  };
  // No row parses to 42, so finding it afterwards proves that a failed parse wrote nothing.
  const float kUnchanged = 42.0f;
  // "0e-999" and "7e-46" both round to zero, but only the second has a nonzero digit before its
  // exponent. That is what separates a typed zero from an underflow.
  const Case kCases[] = {
      {"1.5", 1.5f, 3, std::errc()},
      {"-0.25e1", -2.5f, 7, std::errc()},
      {".5", 0.5f, 2, std::errc()},
      {"5.", 5.0f, 2, std::errc()},
      {"1E3x", 1000.0f, 3, std::errc()},
      {"1e", 1.0f, 1, std::errc()},      // no exponent digits: the number ends at "1"
      {"0x10", 0.0f, 1, std::errc()},    // no hexadecimal
      {"1e-45", 1e-45f, 5, std::errc()},  // rounds to the smallest subnormal
      {"0e-999", 0.0f, 6, std::errc()},
      {"3.4028235e38", 3.4028235e38f, 12, std::errc()},
      {"1e50", kUnchanged, 4, std::errc::result_out_of_range},
      {"-1e50", kUnchanged, 5, std::errc::result_out_of_range},
      {"3.4028236e38", kUnchanged, 12, std::errc::result_out_of_range},  // past the largest float's rounding
      {"7e-46", kUnchanged, 5, std::errc::result_out_of_range},  // below half the smallest subnormal
      {"1e-50", kUnchanged, 5, std::errc::result_out_of_range},
      {"+1", kUnchanged, 0, std::errc::invalid_argument},
      {" 1", kUnchanged, 0, std::errc::invalid_argument},
      {"", kUnchanged, 0, std::errc::invalid_argument},
      {"e5", kUnchanged, 0, std::errc::invalid_argument},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Set anew for each row; otherwise a failing row would see the number left by the row before
    // it.
    float value = kUnchanged;
    auto [end, error] = parse(c.text, c.text + std::strlen(c.text), value);
    EXPECT_EQ(end - c.text, c.used);
    EXPECT_EQ(error, c.error);
    // Exact equality is meant, since parsing must round correctly. A NaN never equals itself, so
    // it can't be a row here and is tested separately below.
    EXPECT_EQ(value, c.expected);
  }
}

TEST(NumberParse, WordsAreNumbersAndDoublesHaveTheirOwnRange) {
  double value = 0;
  const char* inf = "-infinity";
  // The parser looks past the minus sign for an i or n, so a typed infinity is accepted while an
  // infinity that comes from overflowing digits is refused.
  EXPECT_EQ(parse(inf, inf + 9, value).error, std::errc());
  EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
  const char* nan = "nan";
  EXPECT_EQ(parse(nan, nan + 3, value).error, std::errc());
  EXPECT_TRUE(std::isnan(value));
  const char* big = "1e50";
  EXPECT_EQ(parse(big, big + 4, value).error, std::errc());
  EXPECT_EQ(value, 1e50);
  const char* huge = "1e400";
  EXPECT_EQ(parse(huge, huge + 5, value).error, std::errc::result_out_of_range);
  // Still the 1e50 read just before: the order of these steps is what shows that the overflow left
  // the value alone.
  EXPECT_EQ(value, 1e50);
  const char* tiny = "1e-400";
  EXPECT_EQ(parse(tiny, tiny + 6, value).error, std::errc::result_out_of_range);
}

// 1.0f has sign 0, exponent field 127 and an empty fraction, hence 0x3F800000. 0x7F7FFFFF is the
// last pattern before infinity, and pattern 1 is the smallest subnormal.
TEST(FloatBits, AreTheIeeePatterns) {
  EXPECT_EQ(bits_of(1.0f), 0x3F800000u);
  EXPECT_EQ(bits_of(-2.0f), 0xC0000000u);
  EXPECT_EQ(bits_of(1e-45f), 0x00000001u);
  EXPECT_EQ(float_from_bits(0x7F7FFFFFu), std::numeric_limits<float>::max());
  EXPECT_EQ(bits_of(1.0), 0x3FF0000000000000u);
  EXPECT_EQ(double_from_bits(0x0000000000000001u), 5e-324);
}

// The standard library's own conversions, where it has them, give the same
// bytes for random patterns of every exponent.
template <typename T, typename Bits>
void compare_with_standard_library(Bits (*draw)(std::mt19937_64&), T (*from_bits)(Bits)) {
  // A fixed seed repeats the same sequence on every run, so the index printed with a failure leads
  // back to the same value.
  std::mt19937_64 random(20261221);
  for (int i = 0; i < 200000; ++i) {
    const T value = from_bits(draw(random));
    // The longest text is scientific with 770 decimals, under 800 characters with sign, point and
    // exponent. to_chars writes no terminator, so the strings are built from its end pointer.
    char buffer[1024];
    auto shortest_end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    ASSERT_EQ(shortest(value), std::string(buffer, shortest_end)) << i;
    if (!std::isfinite(value)) continue;
    // Now and then as many decimals as the exact expansion of any double.
    const int decimals = i % 500 == 0 ? 770 : static_cast<int>(random() % 20);
    auto scientific_end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::scientific, decimals)
            .ptr;
    ASSERT_EQ(scientific(static_cast<double>(value), decimals), std::string(buffer, scientific_end)) << i;
    // Below 1e30 the whole part has at most 30 digits. The 770-decimal rounds are left to the
    // scientific check.
    if (std::fabs(static_cast<double>(value)) < 1e30 && decimals <= 150) {
      auto fixed_end =
          std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, decimals)
              .ptr;
      ASSERT_EQ(fixed(static_cast<double>(value), decimals), std::string(buffer, fixed_end)) << i;
    }
    // Reading the shortest text and a perturbed one agrees too.
    std::string text = shortest(value);
    // Extra digits may extend the fraction or the exponent: "1.5" can become "1.527", and "1e-05"
    // can become "1e-05999", which must then fail with the same error in both parsers.
    if (random() % 2) text += std::to_string(random() % 1000);
    // Equal starting values let the final comparison hold after a range error, when neither parser
    // stores a result.
    T ours = 1, theirs = 1;
    auto a = parse(text.data(), text.data() + text.size(), ours);
    auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(a.end, b.ptr) << text;
    ASSERT_EQ(a.error, b.ec) << text;
    if (!std::isnan(ours)) {
      ASSERT_EQ(ours, theirs) << text;
    }
  }
}

TEST(NumberText, MatchesTheStandardLibraryOnRandomFloats) {
  // The template arguments are spelled out because a lambda converts to a function pointer only
  // once the pointer's type is known. The cast keeps the low 32 bits of each draw.
  compare_with_standard_library<float, std::uint32_t>(
      [](std::mt19937_64& r) { return static_cast<std::uint32_t>(r()); }, float_from_bits);
}

TEST(NumberText, MatchesTheStandardLibraryOnRandomDoubles) {
  compare_with_standard_library<double, std::uint64_t>([](std::mt19937_64& r) { return r(); }, double_from_bits);
}

TEST(NumberText, RangeErrorsMatchTheStandardLibraryNearTheLimits) {
  // Pairs lie on either side of a rounding limit. Halfway from the largest float to 2^128 is about
  // 3.402823568e38, so 3.40282356e38 rounds down to the largest float and 3.40282357e38 overflows.
  // Half the smallest subnormal float is about 7.006e-46, which separates 7.0e-46 from 7.1e-46.
  const char* kTexts[] = {"3.40282346e38", "3.40282356e38", "3.40282357e38", "1.4e-45", "7.0e-46", "7.1e-46",
                          "1.7976931348623158e308", "1.7976931348623159e308", "2.4703282292062328e-324",
                          "2.4703282292062327e-324", "0.000", "-0e5", "00012", "1e-99999999999"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const char* last = text + std::strlen(text);
    float f1 = 7, f2 = 7;
    auto a = parse(text, last, f1);
    auto b = std::from_chars(text, last, f2);
    EXPECT_EQ(a.error, b.ec);
    EXPECT_EQ(a.end, b.ptr);
    EXPECT_EQ(f1, f2);
    // The same texts are read again as doubles, where the float limits are ordinary numbers and
    // the 308 and -324 exponents become the edge cases.
    double d1 = 7, d2 = 7;
    auto c = parse(text, last, d1);
    auto d = std::from_chars(text, last, d2);
    EXPECT_EQ(c.error, d.ec);
    EXPECT_EQ(d1, d2);
  }
}

}  // namespace
}  // namespace number_text
