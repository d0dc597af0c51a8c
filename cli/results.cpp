// Rows keep their fields in the order set; columns follow first appearance.
#include "cli/results.hpp"

#include <algorithm>

namespace cli {

void Row::set(std::string_view name, Cell value, std::string_view unit) {
  for (Field& field : fields_) {
    if (field.name == name) {
      field.value = std::move(value);
      field.unit = std::string(unit);
      return;
    }
  }
  fields_.push_back(Field{std::string(name), std::string(unit), std::move(value)});
}

const Cell* Row::find(std::string_view name) const {
  for (const Field& field : fields_) {
    if (field.name == name) return &field.value;
  }
  return nullptr;
}

void Row::erase(std::string_view name) {
  std::erase_if(fields_, [&](const Field& field) { return field.name == name; });
}

Row& Results::add_row() {
  rows_.emplace_back();
  return rows_.back();
}

bool Results::any_failed() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.failed(); });
}

std::vector<Column> Results::columns() const {
  std::vector<Column> columns;
  for (const Row& row : rows_) {
    for (const Field& field : row.fields()) {
      bool known = std::any_of(columns.begin(), columns.end(),
                               [&](const Column& column) { return column.name == field.name; });
      if (!known) columns.push_back(Column{field.name, field.unit});
    }
  }
  auto rank = [&](const Column& column) {
    auto found = std::find(order_.begin(), order_.end(), column.name);
    return static_cast<std::size_t>(found - order_.begin());
  };
  std::stable_sort(columns.begin(), columns.end(),
                   [&](const Column& a, const Column& b) { return rank(a) < rank(b); });
  return columns;
}

}  // namespace cli
