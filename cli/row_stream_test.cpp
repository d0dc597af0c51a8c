// The streamed documents byte for byte: a table with names and units, CSV
// with quoting, JSON that reads back to the same fields and types; empty
// streams; and a stream far larger than its buffer.
#include "cli/row_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cli {
namespace {

// Drives RowStream into a string stream and compares the text it leaves there. Three tests go
// through streamed, which declares kColumns, writes the rows, finishes and hands back the
// document; the tests for an empty cell and for many rows build their own stream. The order is the
// same in each: write_row for the rows, then finish, then a look at the text. The F column is 9
// wide, exactly the room "1842.5125" takes, while No is declared 1 wide and so gets its width from
// its two-letter header.
const std::vector<StreamColumn> kColumns = {
    {"F", "MHz", 9, false}, {"No", "", 1, false}, {"Note", "", 4, true}};

std::string streamed(Format format, const std::vector<std::vector<std::string_view>>& rows) {
  std::ostringstream out;
  RowStream stream(out, format, kColumns);
  for (const auto& row : rows) stream.write_row(row);
  // The text is read after finish, since rows may still sit in the stream's buffer before it.
  stream.finish();
  EXPECT_EQ(stream.rows(), rows.size());
  return out.str();
}

// The second Note holds both a comma and quotes, so one row exercises CSV quoting and JSON
// escaping, and its short numbers show the alignment.
const std::vector<std::vector<std::string_view>> kRows = {{"1842.5125", "3", "-EX-"}, {"9", "5", "a,\"b\""}};

TEST(RowStream, WritesTheTableWithNamesUnitsAndAlignedCells) {
  // The units line stops after MHz: no spaces are padded out under the columns without a unit.
  EXPECT_EQ(streamed(Format::Table, kRows),
            "        F  No  Note\n"
            "      MHz\n"
            "1842.5125   3  -EX-\n"
            "        9   5  a,\"b\"\n");
}

TEST(RowStream, WritesCsvWithUnitsInTheFieldNamesAndQuotedTexts) {
  EXPECT_EQ(streamed(Format::Csv, kRows), "F_MHz,No,Note\n1842.5125,3,-EX-\n9,5,\"a,\"\"b\"\"\"\n");
}

TEST(RowStream, WritesJsonThatReadsBackAsNumbersAndStrings) {
  const std::string text = streamed(Format::Json, kRows);
  EXPECT_EQ(text,
            "[\n  {\n    \"F_MHz\": 1842.5125,\n    \"No\": 3,\n    \"Note\": \"-EX-\"\n  },\n"
            "  {\n    \"F_MHz\": 9,\n    \"No\": 5,\n    \"Note\": \"a,\\\"b\\\"\"\n  }\n]\n");
  const nlohmann::json parsed = nlohmann::json::parse(text);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[1]["Note"], "a,\"b\"");
  EXPECT_EQ(parsed[0]["No"], 3);
  EXPECT_DOUBLE_EQ(parsed[0]["F_MHz"].get<double>(), 1842.5125);
}

TEST(RowStream, AnEmptyCellLeavesTheJsonMemberOut) {
  std::ostringstream out;
  RowStream stream(out, Format::Json, kColumns);
  const std::vector<std::string_view> row = {"1", "", "x"};
  stream.write_row(row);
  stream.finish();
  // Comparing parsed documents leaves the layout out of it; the member No must be absent, not null
  // or "".
  EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::parse(R"([{"F_MHz": 1, "Note": "x"}])"));
}

TEST(RowStream, AStreamWithoutRowsIsAWholeDocument) {
  EXPECT_EQ(streamed(Format::Table, {}), "        F  No  Note\n      MHz\n");
  EXPECT_EQ(streamed(Format::Csv, {}), "F_MHz,No,Note\n");
  // Without rows the JSON array stays on one line, and no column name appears.
  EXPECT_EQ(streamed(Format::Json, {}), "[]\n");
}

TEST(RowStream, ManyRowsPassThroughTheBufferWhole) {
  std::ostringstream out;
  RowStream stream(out, Format::Csv, kColumns);
  for (int i = 0; i < 100000; ++i) {
    // The row holds views, so the number's string must outlive the write_row call.
    const std::string number = std::to_string(i);
    const std::vector<std::string_view> row = {number, "1", "n"};
    stream.write_row(row);
  }
  stream.finish();
  const std::string text = out.str();
  // 100000 rows and one header line give 100001 line ends.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100001);
  // The leading line end pins the match to a whole row; the last row shows that finish hands over
  // the remainder, row 50000 that the middle survived.
  EXPECT_NE(text.find("\n99999,1,n\n"), std::string::npos);
  EXPECT_NE(text.find("\n50000,1,n\n"), std::string::npos);
}

}  // namespace
}  // namespace cli
