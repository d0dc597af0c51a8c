// Rows keep their fields in the order set; columns follow first appearance.
#include "cli/results.hpp"

#include <algorithm>

namespace cli {

namespace {

/// One unit without "/": symbols spelt in ASCII, plural words in the
/// singular, the mho as the siemens.
std::string unit_word(std::string_view word) {
  struct Spelling {
    std::string_view from;
    std::string_view to;
  };
  static constexpr Spelling kSymbols[] = {
      {"\xC2\xB5", "u"},      {"\xCE\xBC", "u"},         {"\xCE\xA9", "ohm"},
      {"\xE2\x84\xA6", "ohm"}, {"\xC2\xB0", "deg"},       {"%", "pct"},
  };
  static constexpr Spelling kWords[] = {
      {"ohms", "ohm"}, {"Ohm", "ohm"}, {"mmhos", "mS"}, {"mmho", "mS"}, {"mhos", "S"},
      {"mho", "S"},    {"degrees", "deg"}, {"degree", "deg"}, {"percent", "pct"},
  };
  std::string text;
  for (std::size_t i = 0; i < word.size();) {
    bool replaced = false;
    for (const Spelling& symbol : kSymbols) {
      if (word.substr(i).starts_with(symbol.from)) {
        text += symbol.to;
        i += symbol.from.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    char c = word[i++];
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    text += plain ? c : '_';
  }
  for (const Spelling& spelling : kWords) {
    if (text == spelling.from) return std::string(spelling.to);
  }
  return text;
}

}  // namespace

std::string unit_key(std::string_view unit) {
  std::string key;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = unit.find('/', start);
    std::string_view word = unit.substr(start, slash == std::string_view::npos ? unit.npos : slash - start);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    key += unit_word(word);
    if (slash == std::string_view::npos) break;
    key += "_per_";
    start = slash + 1;
  }
  return key;
}

std::string field_key(std::string_view name, std::string_view unit) {
  std::string key = unit_key(unit);
  if (key.empty()) return std::string(name);
  return std::string(name) + "_" + key;
}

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

const Field* Row::find_field(std::string_view name, std::string_view unit) const {
  for (const Field& field : fields_) {
    if (field.name == name && field.unit == unit) return &field;
  }
  return nullptr;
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

bool Results::any_error_code() const {
  return std::any_of(rows_.begin(), rows_.end(),
                     [](const Row& row) { return row.failed() && !row.error_code().empty(); });
}

bool Results::any_failed() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return row.failed(); });
}

std::vector<Column> Results::columns() const {
  std::vector<Column> columns;
  for (const Row& row : rows_) {
    for (const Field& field : row.fields()) {
      // A name given in two units is two columns: a key states one unit.
      bool known = std::any_of(columns.begin(), columns.end(), [&](const Column& column) {
        return column.name == field.name && column.unit == field.unit;
      });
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
