// The field checks of the end-to-end tests themselves: a figure out of its
// tolerance fails, one within passes, an absolute tolerance holds at 0.
#include "cli/testing/expected_fields.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace cli::testing {
namespace {

// Feeds one-field rows to the JSON and CSV checks on both sides of a tolerance. Where a check must
// fail, EXPECT_NONFATAL_FAILURE catches its failure and demands that the message holds the field's
// name, so a rejected figure passes the test.
TEST(ExpectedFields, AnAbsoluteToleranceIsInTheFieldsUnit) {
  struct Case {
    double expected, absolute, actual;
    bool passes;
  };
  // An expected 0 makes the relative part 0 as well, so 0.0009 passes through the absolute 1e-3
  // alone.
  const Case kCases[] = {
      {100.0, 1e-3, 100.0009, true},  {100.0, 1e-3, 99.9991, true}, {100.0, 1e-3, 100.0011, false},
      {-7.644, 1e-3, -7.6449, true},  {-7.644, 1e-3, -7.646, false},
      {0.0, 1e-3, 0.0009, true},      {0.0, 1e-3, 0.01, false},     {0.0, 1e-3, -5.0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.expected << " within " << c.absolute << ", got " << c.actual);
    const std::vector<ExpectedField> expected = {within("P_W", c.expected, c.absolute)};
    const nlohmann::ordered_json row = {{"P_W", c.actual}};
    // std::to_string keeps six decimals: 100.0009 becomes "100.000900" and stays on its side of
    // the limit.
    const std::map<std::string, std::string> record = {{"P_W", std::to_string(c.actual)}};
    if (c.passes) {
      expect_json_row(row, expected);
      expect_csv_row(record, expected);
    } else {
      EXPECT_NONFATAL_FAILURE(expect_json_row(row, expected), "field P_W");
      EXPECT_NONFATAL_FAILURE(expect_csv_row(record, expected), "field P_W");
    }
  }
}

TEST(ExpectedFields, ARelativeToleranceScalesWithTheFigure) {
  const std::vector<ExpectedField> expected = {{"Zo_ohm", 50.0}};  // 1e-5 of 50: 0.0005 ohm
  expect_json_row({{"Zo_ohm", 50.0004}}, expected);
  EXPECT_NONFATAL_FAILURE(expect_json_row({{"Zo_ohm", 50.0006}}, expected), "field Zo_ohm");
}

}  // namespace
}  // namespace cli::testing
