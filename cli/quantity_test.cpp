// Values with prefixes and units, moved to the routine's unit; the refusals
// name what the option takes.
#include "cli/quantity.hpp"

#include <gtest/gtest.h>

namespace cli {
namespace {

struct ValueCase {
  const char* text;
  Quantity quantity;
  float expected;  // the float nearest the decimal value in the routine's unit
};

TEST(ParseValue, PrefixesAndUnitsGiveTheRoutinesUnit) {
  const ValueCase kCases[] = {
      {"100n", quantity::nanohenry(), 100.0f},
      {"100nH", quantity::nanohenry(), 100.0f},
      {"1.5uH", quantity::nanohenry(), 1500.0f},
      {"2.2u", quantity::nanohenry(), 2200.0f},
      {"3.3p", quantity::picofarad(), 3.3f},
      {"3.3pF", quantity::picofarad(), 3.3f},
      {"1e-9", quantity::picofarad(), 1000.0f},
      {"10nF", quantity::picofarad(), 10000.0f},
      {"435M", quantity::megahertz(), 435.0f},
      {"435MHz", quantity::megahertz(), 435.0f},
      {"100k", quantity::megahertz(), 0.1f},
      {"2.4GHz", quantity::megahertz(), 2400.0f},
      {"1.6k", quantity::ohms(), 1600.0f},
      {"1.6kohm", quantity::ohms(), 1600.0f},
      {"50", quantity::ohms(), 50.0f},
      {"50ohms", quantity::ohms(), 50.0f},
      {"0.5m", quantity::plain(), 0.0005f},
      {"-40", quantity::ohms(), -40.0f},
      {"+.5", quantity::plain(), 0.5f},
      {"20mmho", quantity::mmhos(), 20.0f},
      {"6dB", quantity::decibels(), 6.0f},
      {"-10dBm", quantity::dbm(), -10.0f},
      {"12mA", quantity::milliamps(), 12.0f},
      {"1m", quantity::millimetres(), 1000.0f},  // on a length a lone m is the metre
      {"1.6mm", quantity::millimetres(), 1.6f},
      {"0.1", quantity::plain(), 0.1f},
      {"0e999999999999", quantity::plain(), 0.0f},
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(parsed.value->single, c.expected);
  }
}

TEST(ParseValue, LengthsInTheUsersOwnUnitAndInMilsAndInches) {
  Quantity own = quantity::millimetres();
  own.bare_in_unit = true;
  const ValueCase kCases[] = {
      {"1.6", own, 1.6f},                            // bare: as typed
      {"1.6mm", own, 1.6f},
      {"0.0016m", own, 1.6f},
      {"1600um", own, 1.6f},
      {"62mil", own, 1.5748f},                       // 62 x 0.0254 mm
      {"0.5in", own, 12.7f},
      {"62mil", quantity::millimetres(), 1.5748f},
      {"1.6", quantity::millimetres(), 1600.0f},     // without it a bare length is metres
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_FLOAT_EQ(parsed.value->single, c.expected);
  }
}

TEST(ParseValue, MicroSignsArePrefixes) {
  for (const char* text : {"2.2\xC2\xB5H", "2.2\xCE\xBCH", "2.2uH"}) {
    SCOPED_TRACE(text);
    ParsedValue parsed = parse_value(text, quantity::nanohenry());
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(parsed.value->single, 2200.0f);
  }
}

TEST(ParseValue, ShiftsTheDecimalExponentBeforeRounding) {
  // 0.1 µF in pF is the float nearest 100000, and 1e-7 F in pF too; a
  // multiplication by 1e12 in binary would not always land there.
  EXPECT_EQ(parse_value("0.1u", quantity::picofarad()).value->single, 100000.0f);
  EXPECT_EQ(parse_value("1e-7F", quantity::picofarad()).value->single, 100000.0f);
  EXPECT_EQ(parse_value("3.3p", quantity::picofarad()).value->precise, 3.3);
}

struct RefusalCase {
  const char* text;
  Quantity quantity;
  const char* error;
};

TEST(ParseValue, RefusalsSayWhatIsWrong) {
  const RefusalCase kCases[] = {
      {"10pF", quantity::nanohenry(), "takes an inductance (H), not F"},
      {"435MHz", quantity::ohms(), "takes a resistance (ohm), not Hz"},
      {"3nH", quantity::plain(), "takes a plain number, not H"},
      {"1mm", quantity::ohms(), "takes a resistance (ohm), not m"},
      {"6kdB", quantity::decibels(), "takes a ratio in dB without an SI prefix, not '6kdB'"},
      {"6k", quantity::decibels(), "takes a ratio in dB without an SI prefix, not '6k'"},
      {"1.5", quantity::whole_number(), "takes a whole number, not '1.5'"},
      {"3e9", quantity::whole_number(), "takes a whole number, not '3e9'"},
      {"", quantity::ohms(), "is empty: give a number, such as 50 or 100n"},
      {"abc", quantity::ohms(),
       "'abc' is not a number: write digits with an optional SI prefix and unit, such as 50, "
       "100n or 3.3pF"},
      {"1e", quantity::ohms(),
       "'1e' is not a number: write digits with an optional SI prefix and unit, such as 50, "
       "100n or 3.3pF"},
      {"10x", quantity::ohms(),
       "'10x' has an unknown prefix or unit 'x': use f p n u m k M G T and the unit's symbol, "
       "such as 100n or 100nH"},
      {" 10", quantity::ohms(),
       "' 10' is not a number: write digits with an optional SI prefix and unit, such as 50, "
       "100n or 3.3pF"},
      {"1e39", quantity::plain(), "'1e39' is out of the range of a 32-bit real"},
      {"1e-50", quantity::plain(), "'1e-50' is out of the range of a 32-bit real"},
      {"1e30T", quantity::picofarad(), "'1e30T' is out of the range of a 32-bit real"},
      {"1e99999999999999999999", quantity::plain(),
       "'1e99999999999999999999' is out of the range of a 32-bit real"},
      {"inf", quantity::plain(),
       "'inf' is not a number: write digits with an optional SI prefix and unit, such as 50, "
       "100n or 3.3pF"},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    EXPECT_FALSE(parsed.value);
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace cli
