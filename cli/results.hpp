// Results of a command: rows of named fields, each field a number or a
// text with the unit it is given in. A row that failed keeps the fields it
// had (its inputs, and any result computed before the fault) and carries
// its error message; the writers show it and the other rows still come.
#pragma once

#include <cstdint>
#include <memory>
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
  std::string unit;  ///< the table's second header line; in CSV and JSON part of the key
  Cell value;
};

/// The unit as it goes into a machine-readable key: ASCII, no blanks
/// ("ohms" and "Ω" give "ohm", "µH" "uH", "mmhos" "mS", "%" "pct",
/// "dB/m" "dB_per_m", "°" "deg").
std::string unit_key(std::string_view unit);
/// A field's key in CSV and JSON: "F_MHz", "L_nH", "Zo_ohm"; a field
/// without unit keeps its bare name ("Q", "note", "model").
std::string field_key(std::string_view name, std::string_view unit);

class Row {
 public:
  /// Sets a field; a field of that name already in the row is replaced in
  /// place, so a program can restate an input (lossnet's exchanged Z1).
  void set(std::string_view name, Cell value, std::string_view unit = "");
  const Cell* find(std::string_view name) const;
  /// The field of that name given in that unit, or none.
  const Field* find_field(std::string_view name, std::string_view unit) const;
  /// Takes a field out, so that setting it again puts it at the end.
  void erase(std::string_view name);
  const std::vector<Field>& fields() const { return fields_; }
  /// Room for that many fields, so that filling the row moves none.
  void reserve(std::size_t fields) { fields_.reserve(fields); }

  /// Fails the row with a message in the user's terms and, for a fault of
  /// the arithmetic, its own text as a code for scripts.
  void fail(std::string message, std::string code = "") {
    error_ = std::move(message);
    error_code_ = std::move(code);
  }
  bool failed() const { return error_.has_value(); }
  const std::string& error() const { return *error_; }
  /// "" when the row did not fail by a fault of the arithmetic.
  const std::string& error_code() const { return error_code_; }

 private:
  std::vector<Field> fields_;
  std::optional<std::string> error_;
  std::string error_code_;
};

/// One column of a table: the fields of that name and unit across the
/// rows, in the order they first appear.
struct Column {
  std::string name;
  std::string unit;
};

/// The rows of a command. The row being filled is an ordinary Row; once the
/// next one is added it is stored compactly (names and units once for all
/// rows, 16 bytes a number), so that 100,000 rows of a sweep take a few
/// megabytes. A stored figure that is not finite is left out and fails its
/// row: no writer ever sees an infinity or NaN.
class Results {
 public:
  Results();
  ~Results();
  Results(Results&&) noexcept;
  Results& operator=(Results&&) noexcept;

  /// A new row at the end; the reference stays valid until the next one.
  Row& add_row();
  /// The row added last.
  Row& last_row();
  std::size_t size() const;
  /// A copy of the row at `index`, as the writers see it.
  Row row(std::size_t index) const;
  bool any_failed() const;
  bool any_error_code() const;
  /// Every field name and unit (without "error"): those named by
  /// set_column_order first, in that order, then the others in
  /// first-appearance order.
  std::vector<Column> columns() const;
  /// Columns that should come in this order whichever row has them first.
  void set_column_order(std::vector<std::string> names) { order_ = std::move(names); }

 private:
  struct Store;
  void store_open();
  std::unique_ptr<Store> store_;
  std::optional<Row> open_;
  std::vector<std::string> order_;
};

/// The row with every figure that is not finite taken out and, if any was,
/// failed naming them (unless it had failed already).
Row without_non_finite(Row row);

}  // namespace cli
