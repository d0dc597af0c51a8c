// Values with prefixes and units, moved to the routine's unit; the refusals
// name what the option takes.
#include "cli/quantity.hpp"

#include <gtest/gtest.h>

namespace cli {
namespace {

// Runs parse_value over tables of spellings and checks either the converted number or the exact
// text of the refusal. An accepted case pairs a text and the quantity asked for with the expected
// float; a refused case carries the message instead. The loops put the text in a scoped trace, so
// a failure shows which spelling broke. The tests share no state and can run in any order.
struct ValueCase {
  const char* text;
  Quantity quantity;
  float expected;  // the float nearest the decimal value in the routine's unit
};

// With no prefix or unit the digits are already in the quantity's unit, so "100" gives 100 for
// megahertz and for nanohenry alike. The zero with a huge exponent must still parse as 0, while
// the refusal table below expects "1e99999999999999999999" to be out of range: the exponent alone
// must not decide.
TEST(ParseValue, BareNumbersAreInTheUnitTheOptionNames) {
  const ValueCase kCases[] = {
      {"100", quantity::megahertz(), 100.0f},     // lumpcalc, matchchart, carmix: MHz
      {"435", quantity::megahertz(), 435.0f},
      {"2.4", quantity::gigahertz(), 2.4f},       // tracecalc: GHz
      {"100", quantity::nanohenry(), 100.0f},
      {"0.1", quantity::microhenry(), 0.1f},      // matchchart: uH
      {"3.3", quantity::picofarad(), 3.3f},
      {"1.6", quantity::millimetres(), 1.6f},     // tracecalc: mm
      {"50", quantity::ohms(), 50.0f},
      {"12", quantity::milliamps(), 12.0f},
      {"1e-9", quantity::picofarad(), 1e-9f},     // a bare exponent is still in pF
      {"-40", quantity::ohms(), -40.0f},
      {"+.5", quantity::plain(), 0.5f},
      {"0.1", quantity::plain(), 0.1f},
      {"0e999999999999", quantity::plain(), 0.0f},
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    // ASSERT leaves the test at the first refused text, because the next line dereferences the
    // optional; the streamed error shows why it was refused.
    ASSERT_TRUE(parsed.value) << parsed.error;
    // Exact equality, no tolerance: "0.1" must give the same float as the literal 0.1f.
    EXPECT_EQ(parsed.value->single, c.expected);
  }
}

// The decimal exponent moves by the prefix's power less that of the quantity's unit. "1.5uH" in
// nanohenry moves by -6 + 9 = 3 and gives 1500; "100kHz" in megahertz moves by 3 - 6 = -3 and
// gives 0.1. A prefix without a unit, as in "2.2u", counts from the quantity's base unit.
TEST(ParseValue, PrefixesAndUnitsAreConvertedToTheOptionsUnit) {
  // Case and blanks carry meaning here. "10f" in picofarad is 10 x 10^(-15 + 12) = 0.01, but "2F"
  // is 2 x 10^12. A lone "m" is milli for ohms and plain numbers, yet the metre once a blank
  // precedes it.
  const ValueCase kCases[] = {
      {"100n", quantity::nanohenry(), 100.0f},
      {"100nH", quantity::nanohenry(), 100.0f},
      {"100 nH", quantity::nanohenry(), 100.0f},  // one blank before the unit
      {"1.5uH", quantity::nanohenry(), 1500.0f},
      {"2.2u", quantity::nanohenry(), 2200.0f},
      {"0.1uH", quantity::microhenry(), 0.1f},
      {"100nH", quantity::microhenry(), 0.1f},
      {"3.3p", quantity::picofarad(), 3.3f},
      {"3.3pF", quantity::picofarad(), 3.3f},
      {"1e-9F", quantity::picofarad(), 1000.0f},
      {"10nF", quantity::picofarad(), 10000.0f},
      {"10f", quantity::picofarad(), 0.01f},      // f alone is femto
      {"2F", quantity::picofarad(), 2e12f},       // F is the farad
      {"435M", quantity::megahertz(), 435.0f},
      {"435MHz", quantity::megahertz(), 435.0f},
      {"100k", quantity::megahertz(), 0.1f},
      {"100kHz", quantity::megahertz(), 0.1f},
      {"2.4GHz", quantity::megahertz(), 2400.0f},
      {"2.4GHz", quantity::gigahertz(), 2.4f},
      {"900MHz", quantity::gigahertz(), 0.9f},
      {"100Hz", quantity::megahertz(), 0.0001f},
      {"50mHz", quantity::hertz(), 0.05f},        // millihertz when spelt as SI spells it
      {"1.6k", quantity::ohms(), 1600.0f},
      {"1.6kohm", quantity::ohms(), 1600.0f},
      {"50ohms", quantity::ohms(), 50.0f},
      {"50\xCE\xA9", quantity::ohms(), 50.0f},     // Greek capital omega
      {"50\xE2\x84\xA6", quantity::ohms(), 50.0f}, // ohm sign
      {"2M", quantity::ohms(), 2e6f},
      {"500m", quantity::ohms(), 0.5f},
      {"0.5m", quantity::plain(), 0.0005f},
      {"20mmho", quantity::mmhos(), 20.0f},
      {"20mS", quantity::mmhos(), 20.0f},
      {"0.02S", quantity::mmhos(), 20.0f},
      {"6dB", quantity::decibels(), 6.0f},
      {"-10dBm", quantity::dbm(), -10.0f},
      {"12mA", quantity::milliamps(), 12.0f},
      {"0.012A", quantity::milliamps(), 12.0f},
      {"500mV", quantity::volts(), 0.5f},
      {"1.6mm", quantity::millimetres(), 1.6f},
      {"1.6 mm", quantity::millimetres(), 1.6f},
      {"1600um", quantity::millimetres(), 1.6f},
      {"0.16cm", quantity::millimetres(), 1.6f},
      {"0.0016 m", quantity::millimetres(), 1.6f},  // spaced, m is the metre
      {"1 m", quantity::millimetres(), 1000.0f},
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    ASSERT_TRUE(parsed.value) << parsed.error;
    // Equality stays exact after a conversion too: "900MHz" in gigahertz must be the float nearest
    // 0.9, not a neighbour of it.
    EXPECT_EQ(parsed.value->single, c.expected);
  }
}

// An inch or a mil is no power of ten of a millimetre, so moving the decimal exponent cannot
// convert it; a real factor has to come in.
TEST(ParseValue, MilsAndInchesAreConvertedToMillimetres) {
  const ValueCase kCases[] = {
      {"62mil", quantity::millimetres(), 1.5748f},  // 62 x 0.0254 mm
      {"62mils", quantity::millimetres(), 1.5748f},
      {"62 mil", quantity::millimetres(), 1.5748f},
      {"0.5in", quantity::millimetres(), 12.7f},    // 0.5 x 25.4 mm
      {"1in", quantity::millimetres(), 25.4f},
  };
  for (const ValueCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    ASSERT_TRUE(parsed.value) << parsed.error;
    // EXPECT_FLOAT_EQ allows 4 units in the last place, room for the rounding that the factor
    // brings; the tables of SI prefixes above get no such room.
    EXPECT_FLOAT_EQ(parsed.value->single, c.expected);
  }
}

// The number stays in per cent and is not divided by 100: "0.5%" gives 0.5, not 0.005, the same as
// the bare "0.5". The sign may follow directly or after one blank.
TEST(ParseValue, APercentageTakesPerCentSign) {
  EXPECT_EQ(parse_value("0.5%", quantity::percent()).value->precise, 0.5);
  EXPECT_EQ(parse_value("0.5", quantity::percent()).value->precise, 0.5);
  EXPECT_EQ(parse_value("0.5 %", quantity::percent()).value->precise, 0.5);
  // This refusal quotes the whole text, because the unit is right and only the prefix is
  // unwelcome; a wrong unit is named by its symbol alone.
  EXPECT_EQ(parse_value("5k%", quantity::percent()).error,
            "takes a percentage (%) without an SI prefix, not '5k%'");
  // Only where a percentage is asked: a plain number or a length is no share.
  EXPECT_EQ(parse_value("4.4%", quantity::plain()).error, "takes a plain number, not %");
  // The message names the base unit, m, even though the option itself counts in millimetres.
  EXPECT_EQ(parse_value("1%", quantity::millimetres()).error, "takes a length (m), not %");
}

// Unicode has two look-alike characters, the micro sign and the Greek small mu; both must act as
// the ASCII u, so 2.2 moves by three decimal places to 2200 nH.
TEST(ParseValue, MicroSignsArePrefixes) {
  // A hex escape runs on through every hex digit after it. H ends it here, but a unit starting
  // with A to F, such as F for farad, would be swallowed, so such a literal must be split in two.
  for (const char* text : {"2.2\xC2\xB5H", "2.2\xCE\xBCH", "2.2uH"}) {
    SCOPED_TRACE(text);
    ParsedValue parsed = parse_value(text, quantity::nanohenry());
    ASSERT_TRUE(parsed.value) << parsed.error;
    EXPECT_EQ(parsed.value->single, 2200.0f);
  }
}

TEST(ParseValue, ShiftsTheDecimalExponentBeforeRounding) {
  // 0.1 µF in pF is the float nearest 100000, and 1e-7 F in pF too; a
  // multiplication by 1e12 in binary would not always land there. A bare
  // value is the very float the dialogue reads for the same digits.
  EXPECT_EQ(parse_value("0.1u", quantity::picofarad()).value->single, 100000.0f);
  // Another route to the same exponent: "0.1u" is 10^(-1 - 6 + 12) and "1e-7F" is 10^(-7 + 12),
  // both 10^5.
  EXPECT_EQ(parse_value("1e-7F", quantity::picofarad()).value->single, 100000.0f);
  // The double has to be rounded from the decimal digits itself; one widened from the float 3.3f
  // would differ from 3.3 and fail here.
  EXPECT_EQ(parse_value("3.3p", quantity::picofarad()).value->precise, 3.3);
  EXPECT_EQ(parse_value("450.35", quantity::megahertz()).value->single, 450.35f);
  // 450350 x 10^(3 - 6) is 450.35, so this spelling, the bare one above and the gigahertz one
  // below must all meet in one float.
  EXPECT_EQ(parse_value("450350kHz", quantity::megahertz()).value->single, 450.35f);
  EXPECT_EQ(parse_value("0.45035GHz", quantity::megahertz()).value->single, 450.35f);
  EXPECT_EQ(parse_value("1.575", quantity::millimetres()).value->precise, 1.575);
}

// The message is compared in full, so its wording, quotes and suggested spellings are fixed here:
// a change of text in the parser needs the same change in these tables.
struct RefusalCase {
  const char* text;
  Quantity quantity;
  const char* error;
};

TEST(ParseValue, RefusalsSayWhatIsWrong) {
  // "10pf" asked for as an inductance is refused for its dimension, with the symbol set right to
  // F, and not for its case. The prefix c is refused before F although "0.16cm" is accepted as a
  // length. "1e30T" in picofarad reaches 10^(30 + 12 + 12) = 10^54, past the largest float of
  // about 3.4 x 10^38, and "1e-50" is refused instead of becoming 0. One blank may stand before a
  // unit, but none at the start or at the end.
  const RefusalCase kCases[] = {
      {"10pF", quantity::nanohenry(), "takes an inductance (H), not F"},
      {"10pf", quantity::nanohenry(), "takes an inductance (H), not F"},
      {"435MHz", quantity::ohms(), "takes a resistance (ohm), not Hz"},
      {"3nH", quantity::plain(), "takes a plain number, not H"},
      {"1mm", quantity::ohms(), "takes a resistance (ohm), not m"},
      {"6kdB", quantity::decibels(), "takes a ratio in dB without an SI prefix, not '6kdB'"},
      {"6k", quantity::decibels(), "takes a ratio in dB without an SI prefix, not '6k'"},
      {"2cF", quantity::picofarad(),
       "'2cF' has an unknown prefix or unit 'cF': use f p n u m k M G T and the unit's symbol, "
       "such as 100n or 100nH"},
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
      {"10 ", quantity::ohms(),
       "'10 ' has an unknown prefix or unit ' ': use f p n u m k M G T and the unit's symbol, "
       "such as 100n or 100nH"},
      {"10  k", quantity::ohms(),
       "'10  k' has an unknown prefix or unit '  k': use f p n u m k M G T and the unit's "
       "symbol, such as 100n or 100nH"},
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
    // EXPECT and not ASSERT, since nothing is dereferenced afterwards: the message is still
    // compared and the remaining rows still run.
    EXPECT_FALSE(parsed.value);
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// A spelling a reader could take two ways, or one that only SI's case
// would set right, is refused with the spelling (or both readings) meant.
TEST(ParseValue, AmbiguousAndMiscasedSpellingsAreRefusedWithTheirReadings) {
  // Which message comes depends on the quantity asked for. "100m" is refused for megahertz because
  // milli and mega are easily confused there, while "500m" in ohms and "50mHz" in hertz are
  // accepted above. "1.6m" is refused for millimetres, but "0.0016 m" with its blank passes. Where
  // only one reading is left, as in "100Mhz", a single spelling is suggested.
  const RefusalCase kCases[] = {
      {"100mhz", quantity::megahertz(),
       "'100mhz': mhz would be millihertz; write 100MHz for megahertz, or 100mHz if you mean "
       "millihertz"},
      {"100m", quantity::megahertz(),
       "'100m' would be 100 millihertz; write 100M or 100MHz for megahertz, or 100mHz if you "
       "mean millihertz"},
      {"1.6m", quantity::millimetres(),
       "'1.6m' would be 1.6 metres; write 1.6mm for millimetres, or 1.6 m if you mean metres"},
      {"100MHZ", quantity::megahertz(), "'100MHZ': units are case-sensitive as in SI; write 100MHz"},
      {"100Mhz", quantity::megahertz(), "'100Mhz': units are case-sensitive as in SI; write 100MHz"},
      {"100khz", quantity::megahertz(), "'100khz': units are case-sensitive as in SI; write 100kHz"},
      {"100hz", quantity::megahertz(), "'100hz': units are case-sensitive as in SI; write 100Hz"},
      {"100nh", quantity::nanohenry(), "'100nh': units are case-sensitive as in SI; write 100nH"},
      {"3.3pf", quantity::picofarad(), "'3.3pf': units are case-sensitive as in SI; write 3.3pF"},
      {"10K", quantity::ohms(), "'10K': units are case-sensitive as in SI; write 10k"},
      {"10OHM", quantity::ohms(), "'10OHM': units are case-sensitive as in SI; write 10ohm"},
      {"5v", quantity::volts(), "'5v': units are case-sensitive as in SI; write 5V"},
      {"6db", quantity::decibels(), "'6db': units are case-sensitive as in SI; write 6dB"},
      {"-10DBM", quantity::dbm(), "'-10DBM': units are case-sensitive as in SI; write -10dBm"},
      {"62MIL", quantity::millimetres(), "'62MIL': units are case-sensitive as in SI; write 62mil"},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.text);
    ParsedValue parsed = parse_value(c.text, c.quantity);
    EXPECT_FALSE(parsed.value);
    // The number is repeated as typed, sign included, so the suggestion can be copied: "-10DBM"
    // leads to "-10dBm".
    EXPECT_EQ(parsed.error, c.error);
  }
}

}  // namespace
}  // namespace cli
