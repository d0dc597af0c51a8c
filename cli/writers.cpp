// Each writer walks the columns of the results in first-appearance order;
// a row without a field leaves its cell empty (table, CSV) or leaves the
// member out (JSON).
#include "cli/writers.hpp"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "number_text/number_text.hpp"

namespace cli {

namespace {

// Turns Results into a table, CSV or JSON, with write_results choosing by Format. The table and
// CSV writers ask for the columns first and look up each row's cells by name and unit; JSON walks
// the fields of the row itself. Numbers become text through table_text for reading or through
// shortest for exact output. CSV and JSON both use is_finite to leave out infinities and NaN.
// row_json builds the object for results_json and write_json alike, so both give a row the same
// members.
bool is_finite(const Cell& cell) {
  if (const float* single = std::get_if<float>(&cell)) return std::isfinite(*single);
  if (const double* precise = std::get_if<double>(&cell)) return std::isfinite(*precise);
  return true;
}

template <typename T>
std::string shortest(T value) {
  return number_text::shortest(value);
}

/// Six significant digits, the way people read a table.
std::string table_text(const Cell& cell) {
  char buffer[64];
  if (const float* single = std::get_if<float>(&cell)) {
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(*single));
    return buffer;
  }
  if (const double* precise = std::get_if<double>(&cell)) {
    std::snprintf(buffer, sizeof buffer, "%.6g", *precise);
    return buffer;
  }
  if (const std::int64_t* whole = std::get_if<std::int64_t>(&cell)) return std::to_string(*whole);
  // std::get throws when the cell holds another type, so a type added to Cell needs its own branch
  // here, in exact_text and in json_value.
  return std::get<std::string>(cell);
}

/// Exact text for CSV: shortest round trip for numbers.
std::string exact_text(const Cell& cell) {
  // The float is converted as a float: widened to double first, 0.1f would come out as
  // 0.10000000149011612.
  if (const float* single = std::get_if<float>(&cell)) return shortest(*single);
  if (const double* precise = std::get_if<double>(&cell)) return shortest(*precise);
  if (const std::int64_t* whole = std::get_if<std::int64_t>(&cell)) return std::to_string(*whole);
  return std::get<std::string>(cell);
}

// Counts code points, not bytes: a two-byte sign followed by "H" is three bytes but two columns
// wide.
std::size_t text_width(std::string_view text) {
  // UTF-8 continuation bytes take no column of their own.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void pad(std::ostream& out, std::string_view text, std::size_t width, bool left) {
  // The comparison comes first because the sizes are unsigned: a text wider than its column would
  // wrap the difference to a huge fill.
  std::size_t fill = width > text_width(text) ? width - text_width(text) : 0;
  if (!left) out << std::string(fill, ' ');
  out << text;
  if (left) out << std::string(fill, ' ');
}

}  // namespace

std::string shortest_text(float value) { return shortest(value); }
std::string shortest_text(double value) { return shortest(value); }

Json json_number(float value) {
  // The double nearest the float's shortest text prints as that text again.
  std::string text = shortest(value);
  // For 0.1f the text is "0.1" and the double is 0.1, which the JSON library prints as 0.1; a
  // plain cast would print the float's extra digits.
  return Json(std::strtod(text.c_str(), nullptr));
}

Json json_value(const Cell& cell) {
  if (const float* single = std::get_if<float>(&cell)) return json_number(*single);
  if (const double* precise = std::get_if<double>(&cell)) return Json(*precise);
  if (const std::int64_t* whole = std::get_if<std::int64_t>(&cell)) return Json(*whole);
  return Json(std::get<std::string>(cell));
}

namespace {

Json row_json(const Row& row) {
  Json object = Json::object();
  for (const Field& field : row.fields()) {
    // JSON has no token for them; Results has failed such a row.
    if (!is_finite(field.value)) continue;
    object[field_key(field.name, field.unit)] = json_value(field.value);
  }
  if (row.failed()) {
    object["error"] = row.error();
    if (!row.error_code().empty()) object["error_code"] = row.error_code();
  }
  return object;
}

}  // namespace

Json results_json(const Results& results) {
  Json rows = Json::array();
  for (std::size_t r = 0; r < results.size(); ++r) rows.push_back(row_json(results.row(r)));
  return rows;
}

void write_table(std::ostream& out, const Results& results) {
  std::vector<Column> columns = results.columns();
  bool errors = results.any_failed();
  // The error column, when there is one, is the last, which is why back() reaches it below.
  std::size_t count = columns.size() + (errors ? 1 : 0);
  std::vector<std::size_t> widths(count);
  std::vector<bool> text_column(count, false);
  bool units = false;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    widths[c] = std::max(text_width(columns[c].name), text_width(columns[c].unit));
    units = units || !columns[c].unit.empty();
  }
  if (errors) {
    // The width of the heading "error", the least this column can have.
    widths.back() = 5;
    text_column.back() = true;
  }
  // Two passes over the rows, the first for the widths, so that no table
  // of texts for every row is held at once.
  auto cells_of = [&](const Row& row) {
    std::vector<std::string> cells(count);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // The unit is part of the lookup, so a name used in two units fills two columns; a field the
      // row lacks leaves an empty string.
      if (const Field* field = row.find_field(columns[c].name, columns[c].unit)) {
        cells[c] = table_text(field->value);
      }
    }
    // Relies on any_failed() being true whenever a row has failed; otherwise back() would be a
    // data column, and the message would replace its cell.
    if (row.failed()) cells.back() = "error: " + row.error();
    return cells;
  };
  for (std::size_t r = 0; r < results.size(); ++r) {
    // The row is kept in a variable because the second loop reads its fields again through the
    // pointers find_field returns.
    Row row = results.row(r);
    std::vector<std::string> cells = cells_of(row);
    for (std::size_t c = 0; c < count; ++c) widths[c] = std::max(widths[c], text_width(cells[c]));
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const Field* field = row.find_field(columns[c].name, columns[c].unit);
      // One text cell is enough to align the whole column left, headings included; columns of
      // numbers stay right-aligned.
      if (field && std::holds_alternative<std::string>(field->value)) text_column[c] = true;
    }
  }
  auto line = [&](auto&& text_of) {
    std::ostringstream text;
    for (std::size_t c = 0; c < count; ++c) {
      if (c > 0) text << "  ";
      pad(text, text_of(c), widths[c], text_column[c]);
    }
    // Empty cells at the end of a line leave no trailing blanks.
    std::string written = text.str();
    // On a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased.
    written.erase(written.find_last_not_of(' ') + 1);
    out << written << '\n';
  };
  line([&](std::size_t c) -> std::string { return c < columns.size() ? columns[c].name : "error"; });
  if (units) {
    line([&](std::size_t c) -> std::string { return c < columns.size() ? columns[c].unit : ""; });
  }
  for (std::size_t r = 0; r < results.size(); ++r) {
    std::vector<std::string> cells = cells_of(results.row(r));
    line([&](std::size_t c) -> std::string { return cells[c]; });
  }
}

// Doubles each inner quote and wraps the whole: a"b becomes "a""b". Text with none of the four
// special characters is returned as it is.
std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void write_csv(std::ostream& out, const Results& results) {
  std::vector<Column> columns = results.columns();
  std::vector<std::string> header;
  for (const Column& column : columns) header.push_back(field_key(column.name, column.unit));
  bool errors = results.any_failed();
  bool codes = results.any_error_code();
  if (errors) header.push_back("error");
  if (codes) header.push_back("error_code");
  for (std::size_t c = 0; c < header.size(); ++c) out << (c > 0 ? "," : "") << csv_field(header[c]);
  out << '\n';
  for (std::size_t r = 0; r < results.size(); ++r) {
    const Row row = results.row(r);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // The comma does not depend on the cell having a value, so a missing field still holds its
      // place under the header.
      if (c > 0) out << ',';
      const Field* field = row.find_field(columns[c].name, columns[c].unit);
      if (field && is_finite(field->value)) out << csv_field(exact_text(field->value));
    }
    // True while nothing stands before the next cell. With no data columns the error cell must not
    // begin with a comma; once it is written, error_code needs one.
    bool first = columns.empty();
    if (errors) out << (first ? "" : ",") << (row.failed() ? csv_field(row.error()) : "");
    first = first && !errors;
    if (codes) out << (first ? "" : ",") << (row.failed() ? csv_field(row.error_code()) : "");
    out << '\n';
  }
}

void write_json_document(std::ostream& out, const Json& document) {
  // The replace handler puts a replacement character where a string is not valid UTF-8; the
  // library's default would throw. Valid non-ASCII text is written as it is, since the third
  // argument is false.
  out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void write_json(std::ostream& out, const Results& results) {
  // Row by row, laid out as write_json_document lays out the whole array,
  // so that no document of every row is built at once.
  if (results.size() == 0) {
    // An empty array is dumped as "[]" on one line; the path below would split it over two.
    out << "[]\n";
    return;
  }
  out << "[\n";
  for (std::size_t r = 0; r < results.size(); ++r) {
    // The object is dumped as if it stood alone, then moved two spaces right by adding them after
    // each newline. Newlines inside strings are escaped by dump, so the loop meets only those of
    // the layout.
    std::string object = row_json(results.row(r)).dump(2, ' ', false, Json::error_handler_t::replace);
    std::string indented = "  ";
    indented.reserve(object.size() + 64);
    for (char c : object) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    // Written as r + 1 < size, which puts a comma after each object but the last.
    indented += r + 1 < results.size() ? ",\n" : "\n";
    out << indented;
  }
  out << "]\n";
}

void write_results(std::ostream& out, const Results& results, Format format) {
  switch (format) {
    case Format::Table: write_table(out, results); break;
    case Format::Csv: write_csv(out, results); break;
    case Format::Json: write_json(out, results); break;
  }
}

}  // namespace cli
