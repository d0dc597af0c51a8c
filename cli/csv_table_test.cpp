// The CSV reader in each of its forms: records and their lines as written by
// hand for each text, and every fault at the line where the file breaks.
#include "cli/csv_table.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace cli {
namespace {

using Records = std::vector<std::vector<std::string>>;

// What one run of the reader leaves behind. `lines[i]` belongs to `records[i]`; `fault_line` is
// filled on a clean end too, so it means something only when `fault` is not `none`.
struct Read {
  Records records;
  std::vector<std::int64_t> lines;
  CsvFault fault = CsvFault::none;
  std::int64_t fault_line = 0;
  char separator = 0;
};

// Drains the stream through one CsvTable. The stream is the caller's, so a test can pass one that
// fails, or ask afterwards how far it was read.
Read read_all(std::istream& in, const CsvFormat& format) {
  CsvTable table(in, format);
  Read read;
  std::vector<std::string> fields;
  while (table.next(fields)) {
    read.records.push_back(fields);
    read.lines.push_back(table.line());
  }
  // next() returns false for a clean end and for a fault alike, so only fault() tells them apart.
  // The separator is taken after the loop because the first record may have changed it.
  read.fault = table.fault();
  read.fault_line = table.line();
  read.separator = table.separator();
  // Once stopped, the reader stays stopped.
  EXPECT_FALSE(table.next(fields));
  // A refused call has to leave the vector empty, not holding the last record or part of the
  // faulty one.
  EXPECT_TRUE(fields.empty());
  return read;
}

// The text goes in as a std::string, whose length is stored, so NUL bytes inside a case reach the
// reader.
Read read_all(const std::string& text, const CsvFormat& format) {
  std::istringstream in(text);
  return read_all(in, format);
}

/// The formats the programs read: batch input as RFC 4180 has it, a
/// hand-written list with blanks and comments, a spreadsheet's export.
CsvFormat strict() { return CsvFormat{}; }

// With `multi_line_fields` off, a quote left open is a fault at the end of its own line instead of
// swallowing the lines after it.
CsvFormat hand_written() {
  CsvFormat format;
  format.trim_blanks = true;
  format.multi_line_fields = false;
  format.skip_blank_lines = true;
  format.comment = '#';
  return format;
}

// No comment character is set here, so a line starting with '#' is a record in this format.
CsvFormat export_format() {
  CsvFormat format;
  format.semicolon_if_in_header = true;
  format.trim_blanks = true;
  format.lenient_quotes = true;
  format.multi_line_fields = false;
  format.skip_blank_lines = true;
  return format;
}

// Changes its own copy of the format. A bound of a few bytes lets the cases write out records at
// the limit and one byte past it.
CsvFormat bounded(CsvFormat format, std::size_t bytes) {
  format.max_record_bytes = bytes;
  return format;
}

TEST(CsvTable, RecordsAndTheirLines) {
  struct Case {
    const char* what;
    CsvFormat format;
    std::string text;
    Records records;
    std::vector<std::int64_t> lines;
    // Cases that leave this out expect the comma to stay in use.
    char separator = ',';
  };
  const Case kCases[] = {
      {"LF", strict(), "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CRLF", strict(), "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CR alone", strict(), "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
      {"no last line end", strict(), "a\nb", {{"a"}, {"b"}}, {1, 2}},
      {"nothing", strict(), "", {}, {}},
      {"one empty field", strict(), "\n", {{""}}, {1}},
      {"empty fields", strict(), ",,\n", {{"", "", ""}}, {1}},
      {"quoted separators", strict(), "\"x,y\",z\n", {{"x,y", "z"}}, {1}},
      {"doubled quotes", strict(), "\"say \"\"hi\"\"\",\"\"\n", {{"say \"hi\"", ""}}, {1}},
      {"blanks are text", strict(), " a , b \n", {{" a ", " b "}}, {1}},
      {"blank lines are records", strict(), "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
      {"a quoted field over three lines", strict(), "\"one\ntwo\r\nthree\",x\ny\n",
       {{"one\ntwo\r\nthree", "x"}, {"y"}}, {1, 4}},
      {"byte-order mark", strict(), "\xEF\xBB\xBF" "a,b\n", {{"a", "b"}}, {1}},
      {"a record as long as the bound", bounded(strict(), 8), "12345678\r\n1\n", {{"12345678"}, {"1"}}, {1, 2}},
      {"a quoted record as long as the bound", bounded(strict(), 8), "\"1\n345\"\n", {{"1\n345"}}, {1}},
      {"high bytes are text", strict(), "\xC2\xB5H,\xFF\n", {{"\xC2\xB5H", "\xFF"}}, {1}},
      {"blanks around fields", hand_written(), "  a\t, \"b c\" ,c \n", {{"a", "b c", "c"}}, {1}},
      {"blank and comment lines", hand_written(), "# head\n\n \t\n  # note\nx,#y\n", {{"x", "#y"}}, {5}},
      {"a quote after blanks opens a field", hand_written(), "  \"  q  \",1\n", {{"  q  ", "1"}}, {1}},
      {"stray quotes are text", export_format(), "x\"y,\"a\"b ,\"\"\n", {{"x\"y", "ab ", ""}}, {1}},
      {"a semicolon in the header", export_format(), "\nn;f\nA;1,5\n", {{"n", "f"}, {"A", "1,5"}}, {2, 3}, ';'},
      {"a semicolon after the header", export_format(), "n,f\nA;1,5\n", {{"n", "f"}, {"A;1", "5"}}, {1, 2}},
  };
  for (const Case& c : kCases) {
    // Names the case in a failure message; EXPECT checks do not stop the loop, so several cases
    // may fail in one run.
    SCOPED_TRACE(c.what);
    Read read = read_all(c.text, c.format);
    EXPECT_EQ(read.fault, CsvFault::none);
    EXPECT_EQ(read.records, c.records);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.separator, c.separator);
  }
}

TEST(CsvTable, FaultsAtTheLineTheyBreak) {
  struct Case {
    const char* what;
    CsvFormat format;
    std::string text;
    // How many records come out whole before the fault; their contents are not compared here.
    std::size_t good_records;
    CsvFault fault;
    std::int64_t line;
  };
  // Texts with a NUL are built with an explicit length, since construction from a plain literal
  // would stop at the first NUL. Line ends inside quotes count towards the bound: "\"1\n34567\""
  // is 9 bytes against 8, and in "\"123\n\"" the LF is the fifth byte against 4.
  const Case kCases[] = {
      {"a quote open at the end of the input", strict(), "a\n\"open\nmore\n", 1, CsvFault::open_quote, 2},
      {"a quote open at the end of a last line", strict(), "a\n\"open", 1, CsvFault::open_quote, 2},
      {"a quote open at the end of its line", hand_written(), "a\n\"x\ny\"\n", 1, CsvFault::open_quote, 2},
      {"text after a closing quote", strict(), "a\n\"x\"y\n", 1, CsvFault::text_after_quote, 2},
      {"a blank after a closing quote", strict(), "\"x\" \n", 0, CsvFault::text_after_quote, 1},
      {"text after a quote and blanks", hand_written(), "\"x\" y\n", 0, CsvFault::text_after_quote, 1},
      {"a quote inside a field", strict(), "a\nx\"y\n", 1, CsvFault::quote_in_field, 2},
      {"a quote after blanks", strict(), " \"x\"\n", 0, CsvFault::quote_in_field, 1},
      {"a second quoted part", hand_written(), "\"a\"\"\" \"b\"\n", 0, CsvFault::text_after_quote, 1},
      {"a NUL byte", strict(), std::string("a\nb\0c\n", 6), 1, CsvFault::nul_byte, 2},
      {"a NUL byte in a comment", hand_written(), std::string("a\n# \0\n", 6), 1, CsvFault::nul_byte, 2},
      {"a NUL byte in a quoted line end", strict(), std::string("\"a\n\0\"\n", 6), 0, CsvFault::nul_byte, 1},
      {"0xEF without a byte-order mark", strict(), std::string("\xEF\x00\x01", 3), 0, CsvFault::not_text, 1},
      {"a byte-order mark cut short", strict(), "\xEF\xBB", 0, CsvFault::not_text, 1},
      {"a line one past the bound", bounded(strict(), 8), "12345678\n123456789\n", 1, CsvFault::too_long, 2},
      {"a line without end past the bound", bounded(hand_written(), 4), "xxxxxxxxxxxxxxxx", 0, CsvFault::too_long, 1},
      {"a quoted record past the bound", bounded(strict(), 8), "a\n\"1\n34567\"\n", 1, CsvFault::too_long, 2},
      {"a line end past the bound", bounded(strict(), 4), "\"123\n\"\n", 0, CsvFault::too_long, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Read read = read_all(c.text, c.format);
    EXPECT_EQ(read.records.size(), c.good_records);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.fault_line, c.line);
  }
}

/// A stream that fails after its text, as a disk read error does.
class FailingBuffer : public std::streambuf {
 public:
  // The get area points into the member `text_`, not the moved-from parameter, so `text_` must not
  // change while the buffer is in use.
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the get area is used up. The reading functions of std::istream catch the exception
  // and set badbit, which is distinct from the eofbit of a normal end.
  int_type underflow() override { throw std::runtime_error("read error"); }

 private:
  std::string text_;
};

// "b" has no line end, so the reader must ask for more and meets the failure. It may not hand out
// "b" as a last record, as it does when the input really ends there.
TEST(CsvTable, AStreamThatFailsIsNoEndOfInput) {
  FailingBuffer buffer("a\nb");
  std::istream in(&buffer);
  Read read = read_all(in, strict());
  EXPECT_EQ(read.records, (Records{{"a"}}));
  EXPECT_EQ(read.fault, CsvFault::unreadable);
  EXPECT_EQ(read.fault_line, 2);
}

TEST(CsvTable, ALongRecordIsRefusedWithoutReadingOn) {
  // Ten megabytes on one line: the reader stops at its bound.
  std::istringstream in(std::string(10 << 20, 'x'));
  // The default bound applies: 1 << 20, or 1048576 bytes.
  Read read = read_all(in, strict());
  EXPECT_EQ(read.fault, CsvFault::too_long);
  // One byte past the bound is enough to know the record is too long, so 1048577 bytes are
  // consumed. tellg() gives -1 on a failed stream, so this also requires that the refusal leaves
  // the stream usable.
  EXPECT_EQ(in.tellg(), std::streampos((1 << 20) + 1));
}

// Calls split_csv_fields() directly, without a CsvTable, so no lines, comments or header are
// involved.
TEST(CsvTable, OneTextSplit) {
  struct Case {
    CsvFormat format;
    const char* text;
    std::vector<std::string> fields;
    CsvFault fault;
  };
  // An empty text is one empty field, not zero fields. On a fault the fields finished before it
  // stay and the broken one is dropped: LNA,"18"x leaves just "LNA".
  const Case kCases[] = {
      {strict(), "", {""}, CsvFault::none},
      {strict(), "a,b", {"a", "b"}, CsvFault::none},
      {strict(), "a\nb,c", {"a\nb", "c"}, CsvFault::none},  // a line end in a text is text
      {hand_written(), " \"IF amp, 2nd\" , 20 ", {"IF amp, 2nd", "20"}, CsvFault::none},
      {hand_written(), "\"LNA,18,1", {}, CsvFault::open_quote},
      {hand_written(), "LNA,\"18\"x", {"LNA"}, CsvFault::text_after_quote},
      {hand_written(), "L\"NA,18", {}, CsvFault::quote_in_field},
      {export_format(), "a;b", {"a;b"}, CsvFault::none},  // one text has no header to choose from
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Starts with a stale entry, so a split that appended without clearing would fail each case.
    std::vector<std::string> fields{"left over"};
    EXPECT_EQ(split_csv_fields(c.text, c.format, fields), c.fault);
    // Compared on faults too, since the fields before the fault are part of the result.
    EXPECT_EQ(fields, c.fields);
  }
}

}  // namespace
}  // namespace cli
