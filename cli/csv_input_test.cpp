// Records as RFC 4180 writes them, and broken files refused at their line.
#include "cli/csv_input.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace cli {
namespace {

// Feeds CSV text from a string stream through CsvInput and compares the records, their starting
// lines and the error text with literal values. read_all() calls next() until it returns false,
// taking line() after each record and error() once at the end, because false means both a finished
// input and a fault. Records before a break are therefore still collected.
struct Read {
  std::vector<std::vector<std::string>> records;
  std::vector<std::int64_t> lines;
  std::string error;
};

Read read_all(const std::string& text) {
  std::istringstream in(text);
  CsvInput input(in);
  Read read;
  std::vector<std::string> fields;
  while (input.next(fields)) {
    read.records.push_back(fields);
    read.lines.push_back(input.line());
  }
  read.error = input.error();
  return read;
}

using Records = std::vector<std::vector<std::string>>;

TEST(CsvInput, ReadsRecordsAndTheirLines) {
  struct Case {
    const char* text;
    Records records;
    std::vector<std::int64_t> lines;
  };
  const Case kCases[] = {
      {"l,f\n100n,100\n", {{"l", "f"}, {"100n", "100"}}, {1, 2}},
      {"l,f\r\n100n,100\r\n", {{"l", "f"}, {"100n", "100"}}, {1, 2}},
      {"l,f\n100n,100", {{"l", "f"}, {"100n", "100"}}, {1, 2}},  // no last line end
      {"a,b\n,\n", {{"a", "b"}, {"", ""}}, {1, 2}},
      {"a\n\"x,y\"\n", {{"a"}, {"x,y"}}, {1, 2}},
      {"a\n\"say \"\"hi\"\"\"\n", {{"a"}, {"say \"hi\""}}, {1, 2}},
      {"a,b\n\"two\nlines\",2\n3,4\n", {{"a", "b"}, {"two\nlines", "2"}, {"3", "4"}}, {1, 2, 4}},
      {"\xEF\xBB\xBFl,f\n1,2\n", {{"l", "f"}, {"1", "2"}}, {1, 2}},
      {"", {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Read read = read_all(c.text);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.records, c.records);
    EXPECT_EQ(read.lines, c.lines);
  }
}

TEST(CsvInput, BrokenFilesAreRefused) {
  struct Case {
    std::string text;
    std::size_t good_records;
    const char* error;
  };
  // The explicit length 3 is needed because the text holds a zero byte, where a plain literal
  // would end.
  const Case kCases[] = {
      {"a\n\"open\n", 1, "a quoted field is not closed"},
      {"a\n\"x\"y\n", 1, "text follows a closing quote"},
      {"a\nx\"y\n", 1, "a quote inside an unquoted field"},
      {std::string("\xEF\x00\x01", 3), 0, "the file starts with a byte that is not text"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    Read read = read_all(c.text);
    EXPECT_EQ(read.records.size(), c.good_records);
    EXPECT_EQ(read.error, c.error);
  }
}

TEST(CsvInput, ARecordBeyondTheBoundIsRefused) {
  // The bound applies to each record: the header is read, then 1,048,586 bytes exceed 1,048,576.
  Read read = read_all("a\n" + std::string(CsvInput::kMaxRecord + 10, 'x') + "\n");
  EXPECT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.error, "a record is longer than 1048576 bytes");
}

}  // namespace
}  // namespace cli
