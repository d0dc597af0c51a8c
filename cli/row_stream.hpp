// Rows written the moment they are formatted, for results too many to
// gather: the columns are declared once (name, unit, the widest value for
// the table), and each row comes as its cells' finished texts. The table,
// CSV and JSON are the same documents the gathered writers give, so memory
// stays at one row and a buffer, however many rows there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/writers.hpp"

namespace cli {

struct StreamColumn {
  std::string name;
  std::string unit;        ///< "" for none; CSV and JSON name the field <name>_<unit>
  std::size_t width = 0;   ///< the table's room for values, in characters (the header's own width at least)
  bool text = false;       ///< a text: JSON string, left-aligned in the table
};

/// The field name of a column in CSV and JSON, as field_key gives it: "F"
/// with unit "MHz" is "F_MHz"; a column without a unit keeps its bare name.
std::string stream_field_name(const StreamColumn& column);

/// The columns a text takes in the table: its UTF-8 characters.
std::size_t stream_text_width(std::string_view text);

class RowStream {
 public:
  RowStream(std::ostream& out, Format format, std::vector<StreamColumn> columns);
  RowStream(const RowStream&) = delete;
  RowStream& operator=(const RowStream&) = delete;

  /// One row: a cell per column, numbers written as they are to be read
  /// ("1842.5125", "-3"); an empty cell leaves the field out.
  void write_row(std::span<const std::string_view> cells);
  /// Ends the document (a JSON array is closed; a stream without rows
  /// still gives the header, or "[]") and hands everything to the stream.
  void finish();
  std::uint64_t rows() const { return rows_; }

 private:
  void header();
  void flush_if_full();

  std::ostream& out_;
  Format format_;
  std::vector<StreamColumn> columns_;
  std::vector<std::string> keys_;
  std::string buffer_;
  std::uint64_t rows_ = 0;
  bool started_ = false;
};

}  // namespace cli
