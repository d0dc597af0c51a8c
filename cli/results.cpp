// Rows keep their fields in the order set; columns follow first appearance.
#include "cli/results.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace cli {

namespace {

/// One unit without "/": symbols spelt in ASCII, plural words in the
/// singular, the mho as the siemens.
std::string unit_word(std::string_view word) {
  // Both views point at string literals, which live as long as the program, so the constexpr
  // tables own nothing.
  struct Spelling {
    std::string_view from;
    std::string_view to;
  };
  // Matched at any position in the word, as whole UTF-8 sequences. Both encodings of micro and
  // both of omega end in one ASCII spelling, so they give the same key.
  static constexpr Spelling kSymbols[] = {
      {"\xC2\xB5", "u"},      {"\xCE\xBC", "u"},         {"\xCE\xA9", "ohm"},
      {"\xE2\x84\xA6", "ohm"}, {"\xC2\xB0", "deg"},       {"%", "pct"},
  };
  // Compared with the whole word after the symbols are replaced, so "ohms" becomes "ohm" but a
  // prefixed "kohms" is left as it is.
  static constexpr Spelling kWords[] = {
      {"ohms", "ohm"}, {"Ohm", "ohm"}, {"mmhos", "mS"}, {"mmho", "mS"}, {"mhos", "S"},
      {"mho", "S"},    {"degrees", "deg"}, {"degree", "deg"}, {"percent", "pct"},
  };
  std::string text;
  // The header advances nothing: a matched symbol skips its full byte length, and the fallback
  // skips one byte.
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
    // Works byte by byte, so an unlisted character of two UTF-8 bytes leaves two underscores.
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
  // Runs once more than there are slashes. An empty unit therefore passes through once, adds
  // nothing and returns "", which field_key relies on.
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
  // Without this return a field that has no unit would end in a stray underscore, "Q_" for "Q".
  if (key.empty()) return std::string(name);
  return std::string(name) + "_" + key;
}

// The search goes by name alone and the unit is overwritten with the value, so a row holds at most
// one field of a name, whatever its unit.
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

// The unit is compared as it was given, not by unit_key, so "ohm" does not find a field set in
// "ohms".
const Field* Row::find_field(std::string_view name, std::string_view unit) const {
  for (const Field& field : fields_) {
    if (field.name == name && field.unit == unit) return &field;
  }
  return nullptr;
}

// The pointer leads into fields_, so adding or erasing a field can leave it dangling.
const Cell* Row::find(std::string_view name) const {
  for (const Field& field : fields_) {
    if (field.name == name) return &field.value;
  }
  return nullptr;
}

void Row::erase(std::string_view name) {
  std::erase_if(fields_, [&](const Field& field) { return field.name == name; });
}

Row without_non_finite(Row row) {
  // Names are copied and the erasing waits until the loop is over, because erasing moves the
  // fields being walked and would spoil references to them.
  std::vector<std::string> names;
  bool any_single = false;  // the message names the arithmetic that overflowed
  for (const Field& field : row.fields()) {
    const Cell& cell = field.value;
    bool finite = true;
    if (const float* single = std::get_if<float>(&cell)) {
      finite = std::isfinite(*single);
      // One float is enough: if a float and a double both fail, the message speaks of the 32-bit
      // real.
      any_single = any_single || !finite;
    }
    if (const double* precise = std::get_if<double>(&cell)) finite = std::isfinite(*precise);
    if (!finite) names.push_back(field.name);
  }
  if (names.empty()) return row;
  for (const std::string& name : names) row.erase(name);
  // A row that had already failed keeps its first message and code; the bad figures are still
  // taken out.
  if (!row.failed()) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    const char* real = any_single ? "a 32-bit real" : "a 64-bit real";
    row.fail(list + " came out beyond what " + real + " holds for these inputs", "not finite");
  }
  return row;
}

/// Rows in a compact form: every (name, unit) pair once, each field a key
/// number and an 8-byte payload, texts apart. Deques grow without the
/// doubling copies of a vector, so the peak stays near the size.
struct Results::Store {
  // Says which member of the union was written; it must be read before the payload, as reading
  // another member is undefined.
  enum Kind : std::uint8_t { Single, Precise, Whole, Text };
  struct StoredCell {
    std::uint32_t key;
    Kind kind;
    union {
      float single;
      double precise;
      std::int64_t whole;
      std::uint64_t text;
    };
  };
  // A row's cells lie next to each other, from first up to first + count, which holds because
  // store_open appends one row at a time.
  struct StoredRow {
    std::uint64_t first = 0;
    std::uint32_t count = 0;
    std::int64_t error = -1;  ///< index into texts, -1 for none
    std::int64_t error_code = -1;
  };
  // Only appended to, so a cell's key number stays valid and the order is that of first
  // appearance.
  std::vector<Column> keys;
  std::deque<StoredCell> cells;
  std::deque<StoredRow> rows;
  // Holds text cells, error messages and error codes alike; nothing is removed, so indices stay
  // good.
  std::deque<std::string> texts;
  bool failed = false;
  bool error_code = false;

  std::uint32_t key_of(const std::string& name, const std::string& unit) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k].name == name && keys[k].unit == unit) return static_cast<std::uint32_t>(k);
    }
    keys.push_back(Column{name, unit});
    return static_cast<std::uint32_t>(keys.size() - 1);
  }
  std::int64_t text_of(const std::string& text) {
    texts.push_back(text);
    return static_cast<std::int64_t>(texts.size() - 1);
  }
};

Results::Results() : store_(std::make_unique<Store>()) {}
// Defaulted here and not in the header, where Store is only declared: unique_ptr needs the
// complete type to destroy it.
Results::~Results() = default;
// The source is left with a null store_, so afterwards it may only be assigned to or destroyed.
Results::Results(Results&&) noexcept = default;
Results& Results::operator=(Results&&) noexcept = default;

void Results::store_open() {
  if (!open_) return;
  Row row = without_non_finite(std::move(*open_));
  // Moving from an optional's value leaves the optional engaged, so it has to be emptied
  // explicitly or size() would count the row twice.
  open_.reset();
  Store& store = *store_;
  Store::StoredRow stored;
  // Taken before any cell is pushed, so it is the index of this row's first cell.
  stored.first = store.cells.size();
  for (const Field& field : row.fields()) {
    Store::StoredCell cell{};
    cell.key = store.key_of(field.name, field.unit);
    if (const float* single = std::get_if<float>(&field.value)) {
      cell.kind = Store::Single;
      cell.single = *single;
    } else if (const double* precise = std::get_if<double>(&field.value)) {
      cell.kind = Store::Precise;
      cell.precise = *precise;
    } else if (const std::int64_t* whole = std::get_if<std::int64_t>(&field.value)) {
      cell.kind = Store::Whole;
      cell.whole = *whole;
    } else {
      cell.kind = Store::Text;
      cell.text = static_cast<std::uint64_t>(store.text_of(std::get<std::string>(field.value)));
    }
    store.cells.push_back(cell);
  }
  stored.count = static_cast<std::uint32_t>(row.fields().size());
  if (row.failed()) {
    store.failed = true;
    stored.error = store.text_of(row.error());
    if (!row.error_code().empty()) {
      store.error_code = true;
      stored.error_code = store.text_of(row.error_code());
    }
  }
  store.rows.push_back(stored);
}

// Adding a row is what closes the one before: only then is that row checked for non-finite figures
// and packed into the store.
Row& Results::add_row() {
  store_open();
  open_.emplace();
  // Rows of one command have about the same fields: room for the last one's.
  if (!store_->rows.empty()) open_->reserve(store_->rows.back().count);
  return *open_;
}

Row& Results::last_row() {
  // Reached only before the first add_row, since a row once added stays open until the next
  // replaces it.
  if (!open_) throw std::logic_error("no row is open");
  return *open_;
}

std::size_t Results::size() const { return store_->rows.size() + (open_ ? 1 : 0); }

Row Results::row(std::size_t index) const {
  const Store& store = *store_;
  // The open row sits one past the stored ones. It is filtered as a copy, so reading it changes
  // nothing while it is still being filled.
  if (index == store.rows.size() && open_) return without_non_finite(*open_);
  // at() throws std::out_of_range for an index past the end.
  const Store::StoredRow& stored = store.rows.at(index);
  Row row;
  row.reserve(stored.count);
  for (std::uint64_t c = stored.first; c < stored.first + stored.count; ++c) {
    const Store::StoredCell& cell = store.cells[c];
    const Column& key = store.keys[cell.key];
    switch (cell.kind) {
      case Store::Single: row.set(key.name, cell.single, key.unit); break;
      case Store::Precise: row.set(key.name, cell.precise, key.unit); break;
      case Store::Whole: row.set(key.name, cell.whole, key.unit); break;
      case Store::Text: row.set(key.name, store.texts[cell.text], key.unit); break;
    }
  }
  if (stored.error >= 0) {
    row.fail(store.texts[static_cast<std::size_t>(stored.error)],
             stored.error_code >= 0 ? store.texts[static_cast<std::size_t>(stored.error_code)] : "");
  }
  return row;
}

bool Results::any_failed() const {
  // The open row has not been through store_open, so an infinity in it counts as a failure only
  // after the same filter is applied here.
  return store_->failed || (open_ && without_non_finite(*open_).failed());
}

bool Results::any_error_code() const {
  if (store_->error_code) return true;
  if (!open_) return false;
  Row open = without_non_finite(*open_);
  return open.failed() && !open.error_code().empty();
}

std::vector<Column> Results::columns() const {
  std::vector<Column> columns = store_->keys;
  if (open_) {
    // Filtered first, so a figure that will be dropped does not bring in a column of its own.
    const Row open = without_non_finite(*open_);
    for (const Field& field : open.fields()) {
      // A name given in two units is two columns: a key states one unit.
      bool known = std::any_of(columns.begin(), columns.end(), [&](const Column& column) {
        return column.name == field.name && column.unit == field.unit;
      });
      if (!known) columns.push_back(Column{field.name, field.unit});
    }
  }
  // A name absent from order_ ranks as order_.size(), behind the listed ones. With the order F, L
  // the columns Q, L, F rank 2, 1, 0 and come out F, L, Q; the stable sort keeps equal ranks in
  // first-appearance order.
  auto rank = [&](const Column& column) {
    auto found = std::find(order_.begin(), order_.end(), column.name);
    return static_cast<std::size_t>(found - order_.begin());
  };
  std::stable_sort(columns.begin(), columns.end(),
                   [&](const Column& a, const Column& b) { return rank(a) < rank(b); });
  return columns;
}

}  // namespace cli
