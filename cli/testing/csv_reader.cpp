// A small state machine over the characters: in a field, in a quoted field,
// just after a quote inside a quoted field.
#include "cli/testing/csv_reader.hpp"

namespace cli::testing {

// Reads CSV text one character at a time into fields, fields into records, and records into maps
// keyed by the header. The state says what a quote, comma or line end means at that point, and the
// two lambdas move finished pieces up a level. Malformed quoting gives nothing at all, not the
// records read so far. read_csv_objects builds on this and adds the demand that records be as long
// as the header.
std::optional<std::vector<CsvRecord>> read_csv(std::string_view text) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::string field;
  enum { Start, Plain, Quoted, QuoteInQuoted } state = Start;
  auto end_field = [&] {
    record.push_back(field);
    field.clear();
  };
  auto end_record = [&] {
    // The open field is closed first, so a blank line becomes a record of one empty field.
    end_field();
    records.push_back(record);
    record.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (state) {
      case Start:
      case Plain:
        if (c == '"') {
          // A quote may open a field but not stand within an unquoted one: a"b is refused.
          if (state == Plain) return std::nullopt;
          state = Quoted;
        } else if (c == ',') {
          end_field();
          state = Start;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
          // the LF ends the record
        } else if (c == '\n') {
          end_record();
          state = Start;
        } else {
          field += c;
          state = Plain;
        }
        break;
      case Quoted:
        // This quote may end the field or be half of a doubled one; the next character decides.
        if (c == '"') state = QuoteInQuoted;
        else field += c;
        break;
      case QuoteInQuoted:
        if (c == '"') {
          field += '"';
          state = Quoted;
        } else if (c == ',') {
          end_field();
          state = Start;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
          // Plain lets the LF that follows end the record, with the field kept.
          state = Plain;
        } else if (c == '\n') {
          end_record();
          state = Start;
        } else {
          // Text after a closing quote, as in "x"y, is refused.
          return std::nullopt;
        }
        break;
    }
  }
  if (state == Quoted) return std::nullopt;
  // Takes in a last record without a line end. After "a," the state is Start but the record holds
  // a field, so an empty second one is added; after a final line end both are clear and nothing
  // is.
  if (state != Start || !record.empty()) end_record();
  return records;
}

std::optional<std::vector<std::map<std::string, std::string>>> read_csv_objects(std::string_view text) {
  std::optional<std::vector<CsvRecord>> records = read_csv(text);
  // An empty text has no header and gives nothing, while a header alone gives an empty list.
  if (!records || records->empty()) return std::nullopt;
  const CsvRecord& header = records->front();
  std::vector<std::map<std::string, std::string>> objects;
  for (std::size_t r = 1; r < records->size(); ++r) {
    const CsvRecord& record = (*records)[r];
    // Checked before the loop below, which indexes the record by the header's length.
    if (record.size() != header.size()) return std::nullopt;
    std::map<std::string, std::string> object;
    // If two columns share a name, the later one's value stays.
    for (std::size_t c = 0; c < header.size(); ++c) object[header[c]] = record[c];
    objects.push_back(std::move(object));
  }
  return objects;
}

}  // namespace cli::testing
