// Records of a CSV file read one at a time (RFC 4180: fields parted by
// commas, quoted fields with doubled quotes and line ends inside, CRLF or
// LF), for batch input. A UTF-8 byte-order mark at the start is skipped;
// a record longer than a bound is refused, so a broken file cannot make a
// run take unbounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "cli/csv_table.hpp"

namespace cli {

class CsvInput {
 public:
  /// The longest record taken, in bytes.
  static constexpr std::size_t kMaxRecord = 1 << 20;

  explicit CsvInput(std::istream& in);

  /// The next record into `fields`; false at the end of the input. A
  /// record that cannot be read sets error() and returns false.
  bool next(std::vector<std::string>& fields);
  /// The line the last record started on (1 for the first).
  std::int64_t line() const { return table_.line(); }
  /// "" or what is wrong, such as "a quoted field is not closed".
  const std::string& error() const { return error_; }

 private:
  CsvTable table_;
  std::string error_;
};

}  // namespace cli
