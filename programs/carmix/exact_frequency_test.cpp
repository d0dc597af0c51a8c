// Reading frequencies exactly: decimals, exponents and a unit's shift give
// whole millihertz or a refusal; writing them back gives the same digits.
#include "programs/carmix/exact_frequency.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace carmix {
namespace {

// Trailing zeros change no value but count as typed decimals, so 449.50 keeps 2. A shift acts like
// an exponent: 450350 with shift -3 reports 3 decimals and becomes 45035 x 10^7 mHz once its last
// zero is dropped.
TEST(ExactFrequency, ReadsDecimalsToTheMillihertz) {
  struct Case {
    const char* text;
    int shift;
    std::int64_t millihertz;
    int decimals;
  } const kCases[] = {
      {"1842.5125", 0, 1'842'512'500'000, 4},
      {"10000.001", 0, 10'000'001'000'000, 3},
      {"450", 0, 450'000'000'000, 0},
      {"449.50", 0, 449'500'000'000, 2},
      {"-3", 0, -3'000'000'000, 0},
      {"+.5", 0, 500'000'000, 1},
      {"2.4", 3, 2'400'000'000'000, 0},         // 2.4 GHz
      {"450350", -3, 450'350'000'000, 3},       // kHz: the typed digits stand for kHz
      {"1", -9, 1, 9},                          // 1 mHz
      {"0.000000001", 0, 1, 9},
      {"1e-9", 0, 1, 9},
      {"2.5E2", 0, 250'000'000'000, 0},
      {"0", 0, 0, 0},
      {"0.000", 0, 0, 3},
      {"1000000000", 0, 1'000'000'000'000'000'000, 0},  // the largest
      {"1.0000000000", 0, 1'000'000'000, 9},            // zeros past a mHz say nothing
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ExactReading reading = read_exact_megahertz(c.text, c.shift);
    // A refused row ends the test here, since the checks below dereference the optional.
    ASSERT_TRUE(reading.frequency.has_value()) << reading.error;
    EXPECT_EQ(reading.frequency->millihertz, c.millihertz);
    // Capped at 9, even for the ten typed zeros of 1.0000000000.
    EXPECT_EQ(reading.frequency->decimals, c.decimals);
  }
}

// 1.0000000001 leaves a scale of -10 + 9 = -1, finer than a millihertz. 1000000000.001 has 13
// digits and scale 6, so it passes the 19-digit check and is caught only during the multiplying,
// before the value can overflow.
TEST(ExactFrequency, RefusesWhatItCannotHoldExactly) {
  struct Case {
    const char* text;
    int shift;
    const char* message;
  } const kCases[] = {
      {"1.0000000001", 0, "has more digits than a millihertz"},
      {"1e-10", 0, "has more digits than a millihertz"},
      {"0.5", -9, "has more digits than a millihertz"},
      {"1000000000.001", 0, "beyond the largest frequency"},
      {"1e10", 0, "beyond the largest frequency"},
      {"1", 100000, "beyond the largest frequency"},
      {"1e99999999999", 0, "beyond the largest frequency"},
      {"", 0, "is not a number"},
      {"-", 0, "is not a number"},
      {"1.2.3", 0, "is not a number"},
      {"12x", 0, "is not a number"},
      {"1e", 0, "is not a number"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ExactReading reading = read_exact_megahertz(c.text, c.shift);
    EXPECT_FALSE(reading.frequency.has_value());
    // Only a fragment is matched, because the full message also quotes the typed number.
    EXPECT_NE(reading.error.find(c.message), std::string::npos) << reading.error;
  }
}

// An e counts only when digits follow: 1eHz gives 1 and leaves eHz over, while 1e3Hz gives 3.
TEST(ExactFrequency, FindsTheNumberBeforeAUnit) {
  struct Case {
    const char* text;
    std::size_t length;
  } const kCases[] = {
      {"2.4G", 3}, {"450350kHz", 6}, {"1e3Hz", 3}, {"1e", 1}, {"1eHz", 1}, {"-.5M", 3}, {"M", 0}, {".", 0}, {"", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(decimal_number_length(c.text), c.length);
  }
}

// Short values are padded to one digit more than the decimals: 0 with 2 becomes 000, then 0.00.
// INT64_MIN has no positive signed counterpart, so its row exercises the unsigned magnitude.
TEST(ExactFrequency, WritesMegahertzWithTheDecimalsAsked) {
  struct Case {
    std::int64_t millihertz;
    int decimals;
    const char* text;
  } const kCases[] = {
      {1'842'512'500'000, 4, "1842.5125"}, {9'000'000'000, 0, "9"},     {9'000'000'000, 3, "9.000"},
      {1, 9, "0.000000001"},               {-2'500'000'000, 1, "-2.5"}, {0, 2, "0.00"},
      {INT64_MIN, 9, "-9223372036.854775808"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(megahertz_text(c.millihertz, c.decimals), c.text);
  }
  // Each trailing zero saves one decimal: five zeros here give 9 - 5 = 4.
  EXPECT_EQ(decimals_needed(1'842'512'500'000), 4);
  EXPECT_EQ(decimals_needed(9'000'000'000), 0);
  EXPECT_EQ(decimals_needed(1), 9);
}

}  // namespace
}  // namespace carmix
