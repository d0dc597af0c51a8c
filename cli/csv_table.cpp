// Lines are read first, bounded as they are read, and split by a small state
// machine (inside or outside quotes, a quoted field closed or not) that can
// stay open across a line end, so a quoted field with line ends costs no
// look-ahead and a broken file is refused at the byte where it breaks.
#include "cli/csv_table.hpp"

#include <algorithm>

namespace cli {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool all_blank(std::string_view text) { return std::all_of(text.begin(), text.end(), is_blank); }

std::string trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

/// The fields of one record, fed a line at a time; a quoted field open at a
/// line's end goes on with the next line.
class FieldSplitter {
 public:
  FieldSplitter(const CsvFormat& format, char separator, std::vector<std::string>& fields)
      : format_(format), separator_(separator), fields_(fields) {}

  /// CsvFault::none when the record ends with this line; open_quote when a
  /// quoted field is still open at its end; another fault where it breaks.
  CsvFault feed(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted_) {
        if (c != '"') {
          field_ += c;
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          field_ += '"';
          ++i;
        } else {
          quoted_ = false;
        }
      } else if (c == separator_) {
        push();
      } else if (c == '"' && (!was_quoted_ || format_.lenient_quotes) &&
                 (format_.trim_blanks ? all_blank(field_) : field_.empty())) {
        field_.clear();
        quoted_ = true;
        was_quoted_ = true;
      } else if (was_quoted_ && !format_.lenient_quotes) {
        if (!(format_.trim_blanks && is_blank(c))) return CsvFault::text_after_quote;
      } else if (c == '"' && !format_.lenient_quotes) {
        return CsvFault::quote_in_field;
      } else {
        field_ += c;
      }
    }
    if (quoted_) return CsvFault::open_quote;
    push();
    return CsvFault::none;
  }

  /// The open quoted field holds the line end it met.
  void continue_after(std::string_view line_end) { field_ += line_end; }

 private:
  void push() {
    // What follows a closing quote is kept as written: the quotes said where the field is.
    fields_.push_back(was_quoted_ || !format_.trim_blanks ? std::move(field_) : trimmed(field_));
    field_.clear();
    was_quoted_ = false;
  }

  const CsvFormat& format_;
  const char separator_;
  std::vector<std::string>& fields_;
  std::string field_;
  bool quoted_ = false;
  bool was_quoted_ = false;
};

}  // namespace

CsvFault split_csv_fields(std::string_view text, const CsvFormat& format, std::vector<std::string>& fields) {
  fields.clear();
  return FieldSplitter(format, format.separator, fields).feed(text);
}

bool CsvTable::fail(CsvFault fault) {
  fault_ = fault;
  return false;
}

bool CsvTable::skip_byte_order_mark() {
  if (in_.peek() != 0xEF) return true;
  char mark[3] = {};
  in_.read(mark, 3);
  if (in_.gcount() != 3 || mark[1] != '\xBB' || mark[2] != '\xBF') return fail(CsvFault::not_text);
  return true;
}

bool CsvTable::read_line(std::string& text, std::string& ending, std::size_t room) {
  text.clear();
  ending.clear();
  // The stream's buffer byte by byte: a checked get() per byte would cost
  // more than the rest of the reading.
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr || !in_.good()) return in_.bad() ? fail(CsvFault::unreadable) : false;
  constexpr int kEnd = std::char_traits<char>::eof();
  try {
    int c = buffer->sbumpc();
    if (c == kEnd) {
      in_.setstate(std::ios::eofbit);
      return false;
    }
    while (true) {
      if (c == kEnd) {
        in_.setstate(std::ios::eofbit);
        return true;
      }
      if (c == '\n' || c == '\r') {
        ending = static_cast<char>(c);
        if (c == '\r' && buffer->sgetc() == '\n') ending += static_cast<char>(buffer->sbumpc());
        ++next_line_;
        return true;
      }
      if (c == '\0') return fail(CsvFault::nul_byte);
      if (text.size() >= room) return fail(CsvFault::too_long);
      text += static_cast<char>(c);
      c = buffer->sbumpc();
    }
  } catch (...) {
    // A buffer that throws is a stream that failed, as istream itself takes it.
    in_.setstate(std::ios::badbit);
    return fail(CsvFault::unreadable);
  }
}

bool CsvTable::next(std::vector<std::string>& fields) {
  fields.clear();
  if (fault_ != CsvFault::none) return false;
  if (!started_) {
    started_ = true;
    if (!skip_byte_order_mark()) return false;
  }
  const std::size_t bound = format_.max_record_bytes;
  while (true) {
    record_line_ = next_line_;
    if (!read_line(text_, ending_, bound)) return false;
    if (format_.skip_blank_lines && all_blank(text_)) continue;
    const std::size_t first = text_.find_first_not_of(" \t");
    if (format_.comment != '\0' && first != std::string::npos && text_[first] == format_.comment) continue;
    break;
  }
  if (first_record_) {
    first_record_ = false;
    if (format_.semicolon_if_in_header && text_.find(';') != std::string::npos) separator_ = ';';
  }
  FieldSplitter splitter(format_, separator_, fields);
  std::size_t size = text_.size();
  while (true) {
    const CsvFault fault = splitter.feed(text_);
    if (fault == CsvFault::none) return true;
    if (fault != CsvFault::open_quote || !format_.multi_line_fields || ending_.empty()) {
      fields.clear();
      return fail(fault);
    }
    splitter.continue_after(ending_);
    size += ending_.size();
    if (size > bound || !read_line(text_, ending_, bound - size)) {
      fields.clear();
      // The input ended inside the quoted field, unless reading it failed.
      return fail(fault_ != CsvFault::none ? fault_ : size > bound ? CsvFault::too_long : CsvFault::open_quote);
    }
    size += text_.size();
  }
}

}  // namespace cli
