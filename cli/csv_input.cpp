// A small state machine over the characters: outside or inside quotes,
// with the record's size counted as it grows.
#include "cli/csv_input.hpp"

namespace cli {

bool CsvInput::next(std::vector<std::string>& fields) {
  fields.clear();
  if (!error_.empty()) return false;
  if (!started_) {
    started_ = true;
    // A byte-order mark some editors put at the start is no part of the header.
    if (in_.peek() == 0xEF) {
      char mark[3] = {};
      in_.read(mark, 3);
      if (in_.gcount() != 3 || mark[1] != '\xBB' || mark[2] != '\xBF') {
        error_ = "the file starts with a byte that is not text";
        return false;
      }
    }
  }
  int c = in_.get();
  if (c == std::char_traits<char>::eof()) return false;
  record_line_ = line_;
  std::string field;
  std::size_t size = 0;
  bool quoted = false;
  bool after_quote = false;  // a quoted field has closed; only , or the line end may follow
  while (true) {
    if (c == std::char_traits<char>::eof()) {
      if (quoted) {
        error_ = "a quoted field is not closed";
        return false;
      }
      fields.push_back(std::move(field));
      return true;
    }
    char ch = static_cast<char>(c);
    if (++size > kMaxRecord) {
      error_ = "a record is longer than " + std::to_string(kMaxRecord) + " bytes";
      return false;
    }
    if (quoted) {
      if (ch == '"') {
        if (in_.peek() == '"') {
          in_.get();
          field += '"';
        } else {
          quoted = false;
          after_quote = true;
        }
      } else {
        if (ch == '\n') ++line_;
        field += ch;
      }
    } else if (ch == ',') {
      fields.push_back(std::move(field));
      field.clear();
      after_quote = false;
    } else if (ch == '\n' || ch == '\r') {
      if (ch == '\r' && in_.peek() == '\n') in_.get();
      ++line_;
      fields.push_back(std::move(field));
      return true;
    } else if (after_quote) {
      error_ = "text follows a closing quote";
      return false;
    } else if (ch == '"' && field.empty()) {
      quoted = true;
    } else if (ch == '"') {
      error_ = "a quote inside an unquoted field";
      return false;
    } else {
      field += ch;
    }
    c = in_.get();
  }
}

}  // namespace cli
