// Results of a command: rows of named fields, each field a number or a
// text with the unit it is given in. A row that failed keeps the fields it
// had (its inputs, and any result computed before the fault) and carries
// its error message; the writers show it and the other rows still come.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

/// A field's value. float is a 32-bit result and is written so that it
/// reads back to the same float; double the same for 64-bit results.
using Cell = std::variant<float, double, std::int64_t, std::string>;

struct Field {
  std::string name;
  std::string unit;  ///< shown in the table header only; "" for none
  Cell value;
};

class Row {
 public:
  /// Sets a field; a field of that name already in the row is replaced in
  /// place, so a program can restate an input (lossnet's exchanged Z1).
  void set(std::string_view name, Cell value, std::string_view unit = "");
  const Cell* find(std::string_view name) const;
  /// Takes a field out, so that setting it again puts it at the end.
  void erase(std::string_view name);
  const std::vector<Field>& fields() const { return fields_; }

  void fail(std::string message) { error_ = std::move(message); }
  bool failed() const { return error_.has_value(); }
  const std::string& error() const { return *error_; }

 private:
  std::vector<Field> fields_;
  std::optional<std::string> error_;
};

/// One column of a table: the fields of that name across the rows, in the
/// order they first appear.
struct Column {
  std::string name;
  std::string unit;
};

class Results {
 public:
  /// A new row at the end; references to rows stay valid as rows are added.
  Row& add_row();
  const std::deque<Row>& rows() const { return rows_; }
  Row& last_row() { return rows_.back(); }
  bool any_failed() const;
  /// Every field name (without "error"): those named by set_column_order
  /// first, in that order, then the others in first-appearance order.
  std::vector<Column> columns() const;
  /// Columns that should come in this order whichever row has them first.
  void set_column_order(std::vector<std::string> names) { order_ = std::move(names); }

 private:
  std::deque<Row> rows_;
  std::vector<std::string> order_;
};

}  // namespace cli
