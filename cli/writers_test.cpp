// The three writers over one set of rows with a failure, a text field with
// a comma and quotes, and a field missing from one row.
#include "cli/writers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "cli/testing/csv_reader.hpp"

namespace cli {
namespace {

// Holds the writers to literal output, so a change in spacing, order or quoting shows up as a
// failed comparison. sample() supplies the shared rows and written() runs a writer into a string;
// later tests build small Results of their own for float round trips, units, failures and
// non-finite figures. Where layout is not the point, the output is read back with read_csv_objects
// or Json::parse and compared as values.
Results sample() {
  Results results;
  Row& first = results.add_row();
  first.set("F", 100.0f, "MHz");
  first.set("L", 0.1f, "nH");
  first.set("Z", 62.832f, "ohms");
  // Each reference is finished with before the next add_row, so the rows do not depend on earlier
  // references staying valid.
  Row& second = results.add_row();
  second.set("F", 1e-7f, "MHz");
  second.set("L", 33.0f, "nH");
  second.set("Note", std::string("say \"hi\", twice"));
  Row& third = results.add_row();
  third.set("F", 0.0f, "MHz");
  third.set("L", 1234567.0f, "nH");
  third.fail("REAL divide by zero");
  return results;
}

template <typename Writer>
std::string written(Writer writer, const Results& results) {
  std::ostringstream out;
  writer(out, results);
  return out.str();
}

TEST(Writers, TableAlignsNamesUnitsAndSixDigits) {
  // The widest cell sets each width: 1234567 in six digits is 1.23457e+06, so L is 11 wide, and
  // 1e-07 makes F 5 wide. Note and error hold texts and align left.
  EXPECT_EQ(written(write_table, sample()),
            "    F            L       Z  Note             error\n"
            "  MHz           nH    ohms\n"
            "  100          0.1  62.832\n"
            "1e-07           33          say \"hi\", twice\n"
            "    0  1.23457e+06                           error: REAL divide by zero\n");
}

TEST(Writers, CsvIsRfc4180WithShortestNumbers) {
  // The first row has no Note and did not fail, so its line ends in two commas, one before each
  // empty cell.
  EXPECT_EQ(written(write_csv, sample()),
            "F_MHz,L_nH,Z_ohm,Note,error\n"
            "100,0.1,62.832,,\n"
            "1e-07,33,,\"say \"\"hi\"\", twice\",\n"
            "0,1234567,,,REAL divide by zero\n");
}

TEST(Writers, JsonIsAnArrayOfObjectsWithNumbersAsNumbers) {
  // The JSON library writes a whole double with ".0", so the CSV's 100 is 100.0 here; both read
  // back to the same number.
  EXPECT_EQ(written(write_json, sample()),
            "[\n"
            "  {\n    \"F_MHz\": 100.0,\n    \"L_nH\": 0.1,\n    \"Z_ohm\": 62.832\n  },\n"
            "  {\n    \"F_MHz\": 1e-07,\n    \"L_nH\": 33.0,\n    \"Note\": \"say \\\"hi\\\", twice\"\n  },\n"
            "  {\n    \"F_MHz\": 0.0,\n    \"L_nH\": 1234567.0,\n    \"error\": \"REAL divide by zero\"\n  }\n"
            "]\n");
}

TEST(Writers, FloatsReadBackToTheSameFloat) {
  // Values whose shortest text needs all nine digits, or very few, or an
  // exponent; each must read back exactly through CSV and JSON.
  const float kValues[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.1754944e-38f,
                           1e-45f, 207.43486f, -5.7194757f, 2.0f / 3.0f * 1e-20f};
  // A float cannot hold 16777217, which is 2^24 + 1, so the value tested there is 16777216.
  for (float value : kValues) {
    SCOPED_TRACE(value);
    Results results;
    results.add_row().set("x", value);
    auto records = testing::read_csv_objects(written(write_csv, results));
    // Stops the test here when the CSV cannot be read, before records is dereferenced.
    ASSERT_TRUE(records);
    EXPECT_EQ(std::strtof((*records)[0]["x"].c_str(), nullptr), value);
    Json parsed = Json::parse(written(write_json, results));
    // JSON numbers are parsed as doubles; narrowing the double nearest the shortest text must give
    // the original float.
    EXPECT_EQ(static_cast<float>(parsed[0]["x"].get<double>()), value);
    // Shortest: one digit fewer would not read back.
    EXPECT_EQ(shortest_text(value), (*records)[0]["x"]);
  }
  EXPECT_EQ(shortest_text(0.1f), "0.1");
  // Eight digits are needed: 0.3333333 reads back to a neighbouring float.
  EXPECT_EQ(shortest_text(1.0f / 3.0f), "0.33333334");
}

TEST(Writers, DocumentsKeepMemberOrderAndTakeExtraFields) {
  Json document = Json::object();
  document["model"] = "series RC";
  document["R"] = json_number(49.9f);
  document["rows"] = results_json(sample());
  document["rows"][0]["note"] = "first";
  std::ostringstream out;
  write_json_document(out, document);
  Json parsed = Json::parse(out.str());
  EXPECT_EQ(parsed.begin().key(), "model");
  EXPECT_EQ(static_cast<float>(parsed["R"].get<double>()), 49.9f);
  // The two positions agree only if the first "R" is followed by exactly 49.9 and a comma; a
  // longer figure would make the first search return npos.
  EXPECT_EQ(out.str().find("\"R\": 49.9,"), out.str().find("\"R\""));
  EXPECT_EQ(parsed["rows"][0]["note"], "first");
  EXPECT_EQ(parsed["rows"][2]["error"], "REAL divide by zero");
}

TEST(Writers, AColumnOrderGoesBeforeFirstAppearance) {
  Results results = sample();
  // Z and Note move to the front, F and L follow in their order of appearance, and the name no row
  // has adds no column.
  results.set_column_order({"Z", "Note", "absent"});
  // The header line is 28 characters long with its newline, so the rows are left out of the
  // comparison.
  EXPECT_EQ(written(write_csv, results).substr(0, 28), "Z_ohm,Note,F_MHz,L_nH,error\n");
}

TEST(Writers, KeysNameTheirUnitInAscii) {
  struct KeyCase {
    const char* name;
    const char* unit;
    const char* key;
  };
  const KeyCase kCases[] = {
      {"F", "MHz", "F_MHz"},        {"F", "GHz", "F_GHz"},          {"F", "Hz", "F_Hz"},
      {"L", "nH", "L_nH"},          {"L", "\xC2\xB5H", "L_uH"},     {"L", "\xCE\xBCH", "L_uH"},
      {"L", "uH", "L_uH"},          {"C", "pF", "C_pF"},            {"Z", "ohms", "Z_ohm"},
      {"Z", "ohm", "Z_ohm"},        {"Z", "\xCE\xA9", "Z_ohm"},     {"Z", "\xE2\x84\xA6", "Z_ohm"},
      {"Y", "mmhos", "Y_mS"},       {"G", "mhos", "G_S"},           {"L", "dB", "L_dB"},
      {"P", "dBm", "P_dBm"},        {"V", "V", "V_V"},              {"Ic", "mA", "Ic_mA"},
      {"W", "mm", "W_mm"},          {"t", "um", "t_um"},            {"phase", "deg", "phase_deg"},
      {"phase", "\xC2\xB0", "phase_deg"}, {"delay", "ns", "delay_ns"}, {"T", "K", "T_K"},
      {"eff", "%", "eff_pct"},      {"alpha", "dB/m", "alpha_dB_per_m"},
      {"R", "ohms/m", "R_ohm_per_m"}, {"L", "H/m", "L_H_per_m"},    {"C", "F/m", "C_F_per_m"},
      {"G", "S/m", "G_S_per_m"},    {"Q", "", "Q"},                 {"note", "", "note"},
      {"x", "dB / m", "x_dB_per_m"},
  };
  // Different spellings of a unit must meet in one key: ohm, ohms and two non-ASCII signs all give
  // Z_ohm. A slash becomes "_per_", with or without blanks around it, and an empty unit adds no
  // underscore.
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(field_key(c.name, c.unit), c.key);
  }
}

TEST(Writers, ArithmeticCodesAndNonFiniteFigures) {
  Results results;
  Row& good = results.add_row();
  good.set("Z", 50.0f, "ohms");
  Row& bad = results.add_row();
  bad.set("Z", std::numeric_limits<float>::infinity(), "ohms");
  bad.set("eeff", std::nan(""));
  bad.fail("W/H = 5.8 is beyond the model", "SQRT of negative argument");
  // Z keeps its column, filled by the good row and empty in the bad one. The eeff field has no
  // figure but a NaN and is expected to have no column at all.
  EXPECT_EQ(written(write_csv, results),
            "Z_ohm,error,error_code\n"
            "50,,\n"
            ",W/H = 5.8 is beyond the model,SQRT of negative argument\n");
  Json parsed = Json::parse(written(write_json, results));
  EXPECT_FALSE(parsed[1].contains("Z_ohm"));
  EXPECT_FALSE(parsed[1].contains("eeff"));
  EXPECT_EQ(parsed[1]["error"], "W/H = 5.8 is beyond the model");
  EXPECT_EQ(parsed[1]["error_code"], "SQRT of negative argument");
  // A row that did not fail has no error_code member, though its CSV line has an empty cell for
  // it.
  EXPECT_FALSE(parsed[0].contains("error_code"));
}

TEST(Writers, ANameInTwoUnitsIsTwoColumns) {
  Results results;
  results.add_row().set("X", 1.0f, "nH");
  results.add_row().set("X", 2.0f, "pF");
  // Each row fills the column of its own unit and leaves the other empty, hence "1," and ",2".
  EXPECT_EQ(written(write_csv, results), "X_nH,X_pF\n1,\n,2\n");
}

TEST(Writers, CsvFieldQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv_field("plain"), "plain");
  // An empty text stays unquoted, so in CSV it looks the same as a missing field.
  EXPECT_EQ(csv_field(""), "");
  EXPECT_EQ(csv_field("a,b"), "\"a,b\"");
  EXPECT_EQ(csv_field("line\nbreak"), "\"line\nbreak\"");
  EXPECT_EQ(csv_field("cr\r"), "\"cr\r\"");
  // One quote becomes four: the opening one, the doubled inner one and the closing one.
  EXPECT_EQ(csv_field("\""), "\"\"\"\"");
}

}  // namespace
}  // namespace cli
