// Checks of one command-line case over its CSV and JSON output: each
// expected field is found with the expected number (within the rounding of
// a 32-bit computation) or text, and CSV and JSON carry the same float.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cli::testing {

struct ExpectedField {
  ExpectedField(std::string name, double number, double tolerance = 1e-5)
      : name(std::move(name)), number(number), tolerance(tolerance) {}
  ExpectedField(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}

  std::string name;
  double number = 0;        ///< used when text is empty
  std::string text;         ///< an expected text (an error message, a note)
  double tolerance = 1e-5;  ///< relative; a 32-bit result of a few operations
  double absolute = 0;      ///< added to the relative tolerance, in the field's unit
};

/// A figure known to an absolute tolerance in its own unit (ohms, dB, W), as
/// published tables round them; it holds for a figure of 0 too.
ExpectedField within(std::string name, double value, double absolute);

/// GoogleTest expectations that the row (a JSON object, a CSV record read
/// by read_csv_objects) holds the fields; failures name the field.
void expect_json_row(const nlohmann::ordered_json& row, const std::vector<ExpectedField>& expected);
void expect_csv_row(const std::map<std::string, std::string>& row,
                    const std::vector<ExpectedField>& expected);

/// Every number of a JSON row reads back to the same float as the CSV
/// text of that field.
void expect_same_floats(const nlohmann::ordered_json& json_row,
                        const std::map<std::string, std::string>& csv_row);

}  // namespace cli::testing
