// The three writers over one set of rows with a failure, a text field with
// a comma and quotes, and a field missing from one row.
#include "cli/writers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/testing/csv_reader.hpp"

namespace cli {
namespace {

Results sample() {
  Results results;
  Row& first = results.add_row();
  first.set("F", 100.0f, "MHz");
  first.set("L", 0.1f, "nH");
  first.set("Z", 62.832f, "ohms");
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
  EXPECT_EQ(written(write_table, sample()),
            "    F            L       Z  Note             error\n"
            "  MHz           nH    ohms\n"
            "  100          0.1  62.832\n"
            "1e-07           33          say \"hi\", twice\n"
            "    0  1.23457e+06                           error: REAL divide by zero\n");
}

TEST(Writers, CsvIsRfc4180WithShortestNumbers) {
  EXPECT_EQ(written(write_csv, sample()),
            "F,L,Z,Note,error\r\n"
            "100,0.1,62.832,,\r\n"
            "1e-07,33,,\"say \"\"hi\"\", twice\",\r\n"
            "0,1234567,,,REAL divide by zero\r\n");
}

TEST(Writers, JsonIsAnArrayOfObjectsWithNumbersAsNumbers) {
  EXPECT_EQ(written(write_json, sample()),
            "[\n"
            "  {\n    \"F\": 100.0,\n    \"L\": 0.1,\n    \"Z\": 62.832\n  },\n"
            "  {\n    \"F\": 1e-07,\n    \"L\": 33.0,\n    \"Note\": \"say \\\"hi\\\", twice\"\n  },\n"
            "  {\n    \"F\": 0.0,\n    \"L\": 1234567.0,\n    \"error\": \"REAL divide by zero\"\n  }\n"
            "]\n");
}

TEST(Writers, FloatsReadBackToTheSameFloat) {
  // Values whose shortest text needs all nine digits, or very few, or an
  // exponent; each must read back exactly through CSV and JSON.
  const float kValues[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 3.4028235e38f, 1.1754944e-38f,
                           1e-45f, 207.43486f, -5.7194757f, 2.0f / 3.0f * 1e-20f};
  for (float value : kValues) {
    SCOPED_TRACE(value);
    Results results;
    results.add_row().set("x", value);
    auto records = testing::read_csv_objects(written(write_csv, results));
    ASSERT_TRUE(records);
    EXPECT_EQ(std::strtof((*records)[0]["x"].c_str(), nullptr), value);
    Json parsed = Json::parse(written(write_json, results));
    EXPECT_EQ(static_cast<float>(parsed[0]["x"].get<double>()), value);
    // Shortest: one digit fewer would not read back.
    EXPECT_EQ(shortest_text(value), (*records)[0]["x"]);
  }
  EXPECT_EQ(shortest_text(0.1f), "0.1");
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
  EXPECT_EQ(out.str().find("\"R\": 49.9,"), out.str().find("\"R\""));
  EXPECT_EQ(parsed["rows"][0]["note"], "first");
  EXPECT_EQ(parsed["rows"][2]["error"], "REAL divide by zero");
}

TEST(Writers, AColumnOrderGoesBeforeFirstAppearance) {
  Results results = sample();
  results.set_column_order({"Z", "Note", "absent"});
  EXPECT_EQ(written(write_csv, results).substr(0, 18), "Z,Note,F,L,error\r\n");
}

TEST(Writers, CsvFieldQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv_field("plain"), "plain");
  EXPECT_EQ(csv_field(""), "");
  EXPECT_EQ(csv_field("a,b"), "\"a,b\"");
  EXPECT_EQ(csv_field("line\nbreak"), "\"line\nbreak\"");
  EXPECT_EQ(csv_field("cr\r"), "\"cr\r\"");
  EXPECT_EQ(csv_field("\""), "\"\"\"\"");
}

}  // namespace
}  // namespace cli
