// Records of a CSV text read one at a time, each with the line it starts on:
// fields parted by a separator, quoted fields with doubled quotes, LF, CRLF
// or CR line ends, a UTF-8 byte-order mark skipped. The reader never holds
// more than one record, and refuses one longer than its bound, a NUL byte
// and a broken quote as a fault the caller words in its own terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

/// How a kind of CSV file is written.
struct CsvFormat {
  char separator = ',';
  /// A semicolon in the first record's first line makes semicolons the
  /// separator for the whole input, as exports for decimal-comma locales are.
  bool semicolon_if_in_header = false;
  /// Spaces and tabs around a field are no part of it (outside its quotes).
  bool trim_blanks = false;
  /// A quote inside an unquoted field is text, and text after a closing
  /// quote joins the field as written; otherwise both are faults.
  bool lenient_quotes = false;
  /// A quoted field may hold line ends; otherwise a record is one line and a
  /// quote still open at its end is a fault.
  bool multi_line_fields = true;
  /// Lines of nothing but spaces and tabs are no records.
  bool skip_blank_lines = false;
  /// Lines whose first character other than a blank is this one are no
  /// records ('\0': none are).
  char comment = '\0';
  /// The longest record taken, in bytes without its last line end.
  std::size_t max_record_bytes = 1 << 20;
};

/// What stops a reader; the caller says it in its own words.
enum class CsvFault {
  none,
  open_quote,        ///< a quoted field is not closed by the end of its line or of the input
  text_after_quote,  ///< text other than a separator follows a closing quote
  quote_in_field,    ///< a quote inside an unquoted field
  not_text,          ///< the input starts with 0xEF, yet no byte-order mark
  nul_byte,          ///< a NUL byte, which no text file holds
  too_long,          ///< a record longer than max_record_bytes
  unreadable,        ///< the stream failed while it was read
};

/// The fields of one record's text; its line ends, if any, are field text.
/// Returns CsvFault::none, or the fault (open_quote, text_after_quote or
/// quote_in_field) with `fields` holding what came before it.
CsvFault split_csv_fields(std::string_view text, const CsvFormat& format, std::vector<std::string>& fields);

class CsvTable {
 public:
  CsvTable(std::istream& in, const CsvFormat& format) : in_(in), format_(format), separator_(format.separator) {}

  /// The next record into `fields`; false at the end of the input, or on a
  /// fault, which fault() then names (and every later call returns false).
  bool next(std::vector<std::string>& fields);
  /// The line the last record, or the fault's record, starts on (1 for the
  /// first; 1 before any record too).
  std::int64_t line() const { return record_line_; }
  CsvFault fault() const { return fault_; }
  /// The separator in use: the format's, or ';' when the header chose it.
  char separator() const { return separator_; }

 private:
  /// One line into `text` with its line end (or "" at the end of the input)
  /// into `ending`, taking at most `room` bytes; false at the end of the
  /// input before any byte, or on a fault.
  bool read_line(std::string& text, std::string& ending, std::size_t room);
  bool skip_byte_order_mark();
  bool fail(CsvFault fault);

  std::istream& in_;
  CsvFormat format_;
  char separator_;
  std::int64_t next_line_ = 1;
  std::int64_t record_line_ = 1;
  bool started_ = false;
  bool first_record_ = true;
  CsvFault fault_ = CsvFault::none;
  std::string text_;
  std::string ending_;
};

}  // namespace cli
