// The buffer goes to the stream in pieces of some 64 kB, so that a long
// listing costs one write per piece; nothing of a row is held once written.
#include "cli/row_stream.hpp"

#include <algorithm>
#include <ostream>

#include "cli/results.hpp"

namespace cli {

namespace {

// Lays out rows of already formatted cells as an aligned table, CSV or a JSON array. The
// constructor settles widths and keys, write_row adds the header before the first row, and finish
// closes the listing. Text collects in one buffer that goes out after a row has filled it past
// this size, so finish must be called or the tail is lost.
constexpr std::size_t kBufferPiece = 1 << 16;

void append_json_string(std::string& to, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  to += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      to += '\\';
      to += c;
    } else if (byte < 0x20) {
      to += "\\u00";
      to += kHex[byte >> 4];
      to += kHex[byte & 15];
    } else {
      to += c;
    }
  }
  to += '"';
}

void append_padded(std::string& to, std::string_view text, std::size_t width, bool left) {
  const std::size_t shown = stream_text_width(text);
  // The comparison keeps the unsigned subtraction from wrapping; a text wider than its column is
  // written whole.
  const std::size_t fill = width > shown ? width - shown : 0;
  if (!left) to.append(fill, ' ');
  to += text;
  if (left) to.append(fill, ' ');
}

void trim_line_end(std::string& text, std::size_t line_start) {
  std::size_t end = text.size();
  while (end > line_start && text[end - 1] == ' ') --end;
  text.resize(end);
}

}  // namespace

std::size_t stream_text_width(std::string_view text) {
  // UTF-8 continuation bytes take no column of their own.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string stream_field_name(const StreamColumn& column) {
  return field_key(column.name, column.unit);
}

RowStream::RowStream(std::ostream& out, Format format, std::vector<StreamColumn> columns)
    : out_(out), format_(format), columns_(std::move(columns)) {
  for (StreamColumn& column : columns_) {
    // The given width is a minimum, widened to fit both header lines.
    column.width = std::max({column.width, stream_text_width(column.name), stream_text_width(column.unit)});
    keys_.push_back(stream_field_name(column));
  }
  buffer_.reserve(kBufferPiece + 1024);
}

void RowStream::header() {
  // Set first, so that write_row and finish do not write the header again.
  started_ = true;
  switch (format_) {
    case Format::Table: {
      const bool units = std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return !c.unit.empty(); });
      for (int line = 0; line < (units ? 2 : 1); ++line) {
        const std::size_t start = buffer_.size();
        for (std::size_t c = 0; c < columns_.size(); ++c) {
          if (c > 0) buffer_ += "  ";
          append_padded(buffer_, line == 0 ? columns_[c].name : columns_[c].unit, columns_[c].width, columns_[c].text);
        }
        trim_line_end(buffer_, start);
        buffer_ += '\n';
      }
      return;
    }
    case Format::Csv:
      for (std::size_t c = 0; c < keys_.size(); ++c) {
        if (c > 0) buffer_ += ',';
        buffer_ += csv_field(keys_[c]);
      }
      buffer_ += '\n';
      return;
    case Format::Json:
      buffer_ += '[';
      return;
  }
}

void RowStream::write_row(std::span<const std::string_view> cells) {
  if (!started_) header();
  switch (format_) {
    case Format::Table: {
      const std::size_t start = buffer_.size();
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += "  ";
        append_padded(buffer_, c < cells.size() ? cells[c] : std::string_view(), columns_[c].width, columns_[c].text);
      }
      trim_line_end(buffer_, start);
      buffer_ += '\n';
      break;
    }
    case Format::Csv:
      for (std::size_t c = 0; c < columns_.size(); ++c) {
        if (c > 0) buffer_ += ',';
        // The comma above is written regardless, so a short row still has one field per column.
        if (c < cells.size()) buffer_ += csv_field(cells[c]);
      }
      buffer_ += '\n';
      break;
    case Format::Json: {
      buffer_ += rows_ == 0 ? "\n  {" : ",\n  {";
      bool first = true;
      for (std::size_t c = 0; c < columns_.size() && c < cells.size(); ++c) {
        // An empty cell leaves its key out of the object.
        if (cells[c].empty()) continue;
        buffer_ += first ? "\n    " : ",\n    ";
        first = false;
        append_json_string(buffer_, keys_[c]);
        buffer_ += ": ";
        // Cells of other columns go in unquoted, so the caller must pass them as valid JSON, such
        // as a number.
        if (columns_[c].text) append_json_string(buffer_, cells[c]);
        else buffer_ += cells[c];
      }
      // A row without any filled cell closes as "{}" on one line.
      buffer_ += first ? "}" : "\n  }";
      break;
    }
  }
  ++rows_;
  flush_if_full();
}

void RowStream::finish() {
  // A listing without rows still gets its header; in JSON this gives "[]".
  if (!started_) header();
  if (format_ == Format::Json) buffer_ += rows_ == 0 ? "]\n" : "\n]\n";
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
  out_.flush();
}

void RowStream::flush_if_full() {
  // Checked only after a whole row, so a piece can exceed the limit by part of a row.
  if (buffer_.size() < kBufferPiece) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace cli
