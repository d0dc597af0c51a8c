// Comparisons with a relative or absolute tolerance, and exact float identity between
// the CSV and JSON forms of the same result.
#include "cli/testing/expected_fields.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace cli::testing {

namespace {

// Compares output rows with expected fields, and the two output forms with each other. The JSON
// and CSV checks look up the expected fields by name, report a missing one and go on, and send
// numbers here; fields nobody expects are ignored. The allowance adds a share of the expected
// number to an absolute part: 100 with a tolerance of 0.01 and no absolute part admits 99 to 101.
// expect_same_floats uses no tolerance.
void expect_near(const std::string& name, double actual, const ExpectedField& field) {
  double allowed = field.tolerance * std::fabs(field.number) + field.absolute + 1e-30;
  EXPECT_LE(std::fabs(actual - field.number), allowed)
      << "field " << name << ": " << actual << " against " << field.number;
}

}  // namespace

ExpectedField within(std::string name, double value, double absolute) {
  // The relative part is 0, so the allowance doesn't grow with the value: 20 with an absolute 0.5
  // admits 19.5 to 20.5.
  ExpectedField field(std::move(name), value, 0.0);
  field.absolute = absolute;
  return field;
}

void expect_json_row(const nlohmann::ordered_json& row, const std::vector<ExpectedField>& expected) {
  for (const ExpectedField& field : expected) {
    if (!row.contains(field.name)) {
      ADD_FAILURE() << "no field " << field.name << " in " << row.dump();
      // Skips the lookup below, where at() would throw.
      continue;
    }
    const auto& value = row.at(field.name);
    // An empty expected text marks the field as a number, so an empty string can't itself be
    // expected.
    if (!field.text.empty()) {
      EXPECT_TRUE(value.is_string()) << field.name;
      // EXPECT_TRUE doesn't stop the test, and get would throw on another type.
      if (value.is_string()) {
        EXPECT_EQ(value.get<std::string>(), field.text) << field.name;
      }
    } else {
      EXPECT_TRUE(value.is_number()) << field.name << " is " << value.dump();
      if (value.is_number()) {
        expect_near(field.name, value.get<double>(), field);
      }
    }
  }
}

void expect_csv_row(const std::map<std::string, std::string>& row,
                    const std::vector<ExpectedField>& expected) {
  for (const ExpectedField& field : expected) {
    auto found = row.find(field.name);
    if (found == row.end()) {
      ADD_FAILURE() << "no column " << field.name;
      continue;
    }
    if (!field.text.empty()) {
      EXPECT_EQ(found->second, field.text) << field.name;
      continue;
    }
    char* end = nullptr;
    double value = std::strtod(found->second.c_str(), &end);
    // strtod stops at the first character it can't use, so "3 dB" leaves end short of the
    // terminator. An empty field would pass that test, hence the separate one.
    EXPECT_TRUE(!found->second.empty() && *end == '\0') << field.name << " is '" << found->second << "'";
    expect_near(field.name, value, field);
  }
}

void expect_same_floats(const nlohmann::ordered_json& json_row,
                        const std::map<std::string, std::string>& csv_row) {
  for (const auto& [name, value] : json_row.items()) {
    // Texts and numbers written as integers, such as 3, are passed over.
    if (!value.is_number_float()) continue;
    auto found = csv_row.find(name);
    if (found == csv_row.end()) {
      ADD_FAILURE() << "no column " << name;
      continue;
    }
    // JSON gives a double that is narrowed here, while the CSV text is read straight as a float;
    // the results must be equal without tolerance.
    float from_json = static_cast<float>(value.get<double>());
    float from_csv = std::strtof(found->second.c_str(), nullptr);
    EXPECT_EQ(from_json, from_csv) << name;
  }
}

}  // namespace cli::testing
