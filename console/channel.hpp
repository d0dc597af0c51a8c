// A channel: what a unit number is connected to. Console units and the
// terminal channel turn records into console bytes by line control: a
// record's first character selects the line advance written before the rest,
// so a record's line advance is written by the record that follows it. A
// file unit writes each record whole, ended by CR LF, into its file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/byte_buffer.hpp"
#include "console/failure.hpp"
#include "console/items.hpp"

namespace console {

class Channel {
 public:
  enum class Kind { Console, Terminal, File };

  static Channel console(std::string name) { return Channel(Kind::Console, std::move(name)); }
  static Channel terminal() { return Channel(Kind::Terminal, "USER"); }
  /// Opens (or creates, for new-file mode) the named file for writing from
  /// its beginning. Fails with the kind of the problem.
  static Channel file(std::string name, OpenMode mode);
  /// A file unit on a descriptor already open for writing (a temporary
  /// file made by the safe writer); the channel owns and closes it.
  static Channel file_descriptor(std::string name, int fd);

  Channel(Channel&& other) noexcept;
  Channel& operator=(Channel&& other) noexcept;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel();  ///< closes a file without reporting (use close() to report)

  Kind kind() const { return kind_; }
  /// The name the channel was connected with, as failures show it.
  const std::string& name() const { return name_; }
  bool line_pending() const { return line_pending_; }

  /// Writes a console record's bytes to `out`. `first_after_read` is the
  /// terminal's first record after a line was read from it (or of the run):
  /// a blank control character then advances no line and "0" only one.
  void write_console_record(ByteBuffer& out, std::string_view record, bool first_after_read) {
    if (record.empty()) record = " ";  // an empty record is one blank
    // Every record starts with its control character: records never share
    // a line position, so each one's line advance is chosen afresh. The
    // advance's last byte takes the control character's place, so that
    // the record is copied in one piece.
    const std::string_view advance = line_advance(record.front(), first_after_read);
    if (advance.empty()) {
      out.append(record.data() + 1, record.size() - 1);
    } else {
      out.append(advance.data(), advance.size() - 1);
      out.append(record);
      out[out.size() - record.size()] = advance.back();
    }
    line_pending_ = true;
  }

  /// Ends the pending line with CR LF before a line is read from the
  /// terminal channel; the answer is then typed on a line of its own.
  void end_line_for_input(ByteBuffer& out);

  /// Ends the pending line, if any, as the end of the run does.
  void end_pending_line(ByteBuffer& out);

  /// Adds a file record; the records reach the file at flush() or when
  /// enough of them have gathered.
  void write_file_record(std::string_view record) {
    if (record.empty()) record = " ";
    file_buffer_.append(record);
    file_buffer_.push_back('\r');
    file_buffer_.push_back('\n');
    if (file_buffer_.size() >= kFileBufferLimit) flush();
  }
  /// Writes the gathered file records; fails with the kind of the problem.
  void flush();
  /// Flushes, cuts the file after the last record written and closes it.
  void close();

 private:
  // File records are written once this many bytes have gathered.
  static constexpr std::size_t kFileBufferLimit = 1 << 16;

  /// The bytes a record's control character puts before the rest of it.
  static std::string_view line_advance(char control, bool first_after_read) {
    switch (control) {
      case '+':
        return "\r";  // the same line again
      case '0':
        return first_after_read ? "\r\n" : "\r\n\n";
      case '1':
        return "\r\n\f\b \r";
      case ' ':
        // The line end the user typed already moved the cursor.
        return first_after_read ? "" : "\r\n";
      default:
        return "\r\n";
    }
  }

  Channel(Kind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
  void release() noexcept;

  Kind kind_;
  std::string name_;
  bool line_pending_ = false;
  int fd_ = -1;
  ByteBuffer file_buffer_;
};

}  // namespace console
