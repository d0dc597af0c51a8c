#include "console/field_layout.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/output_plan.hpp"
#include "console/template_parser.hpp"

namespace console {
namespace {

class OneRecord final : public RecordSink {
 public:
  void record(std::string_view record) override { records.emplace_back(record); }
  std::vector<std::string> records;
};

/// `item` laid out by an output statement whose template is the one
/// descriptor `descriptor`: the field as a program prints it.
std::string laid_out(const std::string& descriptor, const OutputItem& item) {
  const ParsedTemplate parsed = parse_template("(" + descriptor + ")");
  EXPECT_TRUE(parsed.ok()) << descriptor << ": " << parsed.error;
  if (!parsed.ok()) return {};
  OneRecord sink;
  std::string buffer;
  const OutputItem items[] = {item};
  EXPECT_EQ(OutputPlan(parsed.value).run(items, buffer, sink), OutputPlan::Outcome::Written) << descriptor;
  EXPECT_EQ(sink.records.size(), 1u) << descriptor;
  return sink.records.empty() ? std::string() : sink.records.front();
}

std::string real_descriptor(int w, int d) { return "F" + std::to_string(w) + "." + std::to_string(d); }

std::string printed_real(float x, int w, int d) { return laid_out(real_descriptor(w, d), OutputItem(x)); }
std::string printed_real(double x, int w, int d) { return laid_out(real_descriptor(w, d), OutputItem(x)); }
std::string printed_integer(std::int32_t value, int w) { return laid_out("I" + std::to_string(w), OutputItem(value)); }
std::string printed_chars(const char* text, int w) {
  return laid_out(w == 0 ? std::string("A") : "A" + std::to_string(w), OutputItem(std::string_view(text)));
}

struct RealCase {
  float value;
  int w;
  int d;
  const char* field;
};

TEST(FieldLayout, RealFields) {
  const RealCase kCases[] = {
      // The fixed-point layouts every program uses.
      {3.9769f, 8, 1, "     4.0"},
      {-12.34f, 8, 1, "   -12.3"},
      {123.4567f, 8, 3, " 123.457"},
      {50.0f, 5, 1, " 50.0"},
      {0.05f, 8, 3, "    .050"},
      {0.0f, 8, 3, "    .000"},
      {-0.06f, 5, 1, "  -.1"},
      {-0.04f, 5, 1, "   .0"},
      {0.125f, 8, 2, "     .13"},
      {99.96f, 7, 1, "  100.0"},
      {1234567.0f, 8, 1, "********"},
      {12345678.0f, 12, 3, "12345680.000"},
      // Half-up on the decimal digits: 1.005f is 1.00499999523..., whose
      // seven digits 1.005000 round up to 1.01; rounding the binary value
      // would give 1.00. Likewise 2.675f (2.67499995...).
      {1.005f, 5, 2, " 1.01"},
      {2.675f, 5, 2, " 2.68"},
      // The second rounding may leave no digit before it: 0.05 to one
      // decimal rounds up across the point, 0.0005 to three likewise.
      {0.05f, 5, 1, "   .1"},
      {0.0005f, 6, 3, "  .001"},
      {0.0004f, 6, 3, "  .000"},
      // d + e below zero: no digit remains at all.
      {0.004f, 5, 1, "   .0"},
      {-0.004f, 6, 2, "   .00"},
      {-0.0f, 5, 1, "   .0"},
      // Seven significant digits, then zeros: 0.1f is 0.1000000015.
      {0.1f, 12, 10, " .1000000000"},
      {16777216.0f, 11, 1, " 16777220.0"},
      // A carry that raises e and lengthens the field past its width.
      {9.96f, 3, 1, "***"},
      {99.96f, 5, 1, "100.0"},
      {-99.96f, 5, 1, "*****"},
      {-9.99f, 4, 1, "****"},
      // No decimals: one "0" when there are no integer digits.
      {0.0f, 4, 0, "  0."},
      {0.4f, 4, 0, "  0."},
      {0.5f, 4, 0, "  1."},
      {-0.5f, 4, 0, " -1."},
      {2.5f, 4, 0, "  3."},
      {123.4f, 6, 0, "  123."},
      // Extremes of the float range.
      {3.4e38f, 8, 1, "********"},
      {1e-45f, 5, 1, "   .0"},
      {1e-10f, 8, 3, "    .000"},
      // The field exactly full.
      {-1.5f, 4, 1, "-1.5"},
  };
  for (const RealCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value << " in F" << c.w << "." << c.d);
    EXPECT_EQ(printed_real(c.value, c.w, c.d), c.field);
  }
}

TEST(FieldLayout, NonFiniteFillsTheField) {
  EXPECT_EQ(printed_real(std::numeric_limits<float>::infinity(), 6, 1), "******");
  EXPECT_EQ(printed_real(std::numeric_limits<float>::quiet_NaN(), 4, 1), "****");
}

struct DoubleCase {
  double value;
  int w;
  int d;
  const char* field;
};

TEST(FieldLayout, DoubleFieldsKeepSixteenDigits) {
  const DoubleCase kCases[] = {
      // 123456789.125 is exact in a double; a float would show 123456800.000.
      {123456789.125, 14, 3, " 123456789.125"},
      // 0.1 is 0.1000000000000000055...: sixteen digits, then zeros.
      {0.1, 20, 18, " .100000000000000000"},
      // 1 + 2^-52 = 1.000000000000000222...: the 17th digit is dropped.
      {1.0000000000000002, 18, 16, "1.0000000000000000"},
      // 1/3 to sixteen digits, the seventeenth (3) dropped.
      {1.0 / 3.0, 20, 18, " .333333333333333300"},
      // 2/3 = 0.66666666666666662966...: the seventeenth digit 2 is dropped,
      // the sixteenth stays 6.
      {2.0 / 3.0, 19, 17, " .66666666666666660"},
      {-0.04, 5, 1, "   .0"},
      {0.125, 8, 2, "     .13"},
      {1e300, 8, 1, "********"},
  };
  for (const DoubleCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value << " in F" << c.w << "." << c.d);
    EXPECT_EQ(printed_real(c.value, c.w, c.d), c.field);
  }
}

TEST(FieldLayout, IntegerFields) {
  struct Case {
    std::int32_t value;
    int w;
    const char* field;
  };
  const Case kCases[] = {
      {-5, 2, "-5"},
      {-10, 2, "**"},
      {7, 3, "  7"},
      {0, 1, "0"},
      {0, 3, "  0"},
      {123, 3, "123"},
      {1234, 3, "***"},
      {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
      {std::numeric_limits<std::int32_t>::min(), 10, "**********"},
      {std::numeric_limits<std::int32_t>::max(), 12, "  2147483647"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value << " in I" << c.w);
    EXPECT_EQ(printed_integer(c.value, c.w), c.field);
  }
}

TEST(FieldLayout, IntegerFieldsOfEveryWidthNearZero) {
  // The integers up to a few digits, where the layout takes its shortcuts,
  // against the plain rule: right aligned when they fit, asterisks otherwise.
  for (std::int32_t value = -1200; value <= 1200; ++value) {
    const std::string digits = std::to_string(value);
    for (int w = 1; w <= 6; ++w) {
      const std::string expected = static_cast<int>(digits.size()) > w
                                       ? std::string(static_cast<std::size_t>(w), '*')
                                       : std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits;
      ASSERT_EQ(printed_integer(value, w), expected) << value << " in I" << w;
    }
  }
}

TEST(FieldLayout, CharacterFields) {
  struct Case {
    const char* text;
    int w;
    const char* field;
  };
  const Case kCases[] = {
      {"ab", 0, "ab"},      // A: the whole item
      {"ab ", 0, "ab "},    // including its padding blanks
      {"ab", 4, "  ab"},    // Aw wider than the item: blanks first
      {"abcd", 2, "ab"},    // Aw narrower: the first w characters
      {"abc", 3, "abc"},
      {"", 2, "  "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' in A" << c.w);
    EXPECT_EQ(printed_chars(c.text, c.w), c.field);
  }
}

}  // namespace
}  // namespace console
