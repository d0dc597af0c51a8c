// The state of one run of a program: its channels by unit number, the
// terminal state, the input stream read line by line and the buffered
// output. Output leaves the buffer, in order, before every line is read,
// at a console flush and at the end of the run. Exactly one session is
// current while run_program runs a dialogue.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "console/channel.hpp"
#include "console/items.hpp"
#include "console/line_source.hpp"

namespace console::detail {

/// What stop_run raises; run_program ends the run on it.
struct StopRequest {};

/// Raised when the console output cannot be written (a full disk, a closed
/// standard output): the run cannot go on, and not even its failure report
/// could be shown. `error` is the system's error number (0 when unknown).
struct OutputLost {
  int error = 0;
};

/// Input lines longer than this are read to their end and discarded, and
/// the statement fails ("Line too long"), so no line can exhaust memory.
inline constexpr std::size_t kLongestInputLine = std::size_t{1} << 20;

class Session final : private LineSource {
 public:
  Session(std::istream& in, std::ostream& out);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// The session of the running dialogue; a console operation outside
  /// run_program is a programming error (std::logic_error).
  static Session& current() {
    if (current_ == nullptr) [[unlikely]] outside_run();
    return *current_;
  }

  /// The channel of `unit`; an unconnected unit is a "File not open" failure.
  /// Statements mostly come in long runs on one unit, so the last unit
  /// looked up is remembered.
  Channel& connected(int unit) {
    if (unit == remembered_unit_ && remembered_channel_ != nullptr) return *remembered_channel_;
    return look_up(unit);
  }
  void open(int unit, std::string_view name, OpenMode mode);
  /// Connects `unit` to a file already open as `fd`, named `name`.
  void open_descriptor(int unit, std::string_view name, int fd);
  void close(int unit);
  void flush(int unit);

  /// Writes one record of an output statement to `channel`.
  void write_record(Channel& channel, std::string_view record) {
    switch (channel.kind()) {
      case Channel::Kind::File:
        channel.write_file_record(record);
        return;
      case Channel::Kind::Console:
        channel.write_console_record(output_, record, false);
        if (output_.size() >= kOutputLimit) drain_output();
        return;
      case Channel::Kind::Terminal:
        write_terminal_record(channel, record);
        return;
    }
  }
  /// Starts an input statement on `channel` and gives its lines.
  LineSource& begin_input(Channel& channel);

  /// A record buffer kept for the whole run, so that records cost no
  /// allocation once it has grown.
  std::string& record_buffer() { return record_buffer_; }

  void write_failure_report(const Failure& failure);
  void write_stop_message();
  /// Closes every channel: files are cut after their last record, pending
  /// console lines are ended. A file that fails to close is reported, unless
  /// the run has already reported a failure. All output is then flushed
  /// (OutputLost when it cannot be written). Returns whether a failure was
  /// reported.
  bool end_run(bool failure_reported);
  /// Ends the run once the console output is lost: files are closed as at
  /// the end of a run, nothing more is written to the console.
  void end_run_without_output() noexcept;

 private:
  // Console output leaves the buffer once this much has gathered, even
  // between reads.
  static constexpr std::size_t kOutputLimit = 1 << 16;

  [[noreturn]] static void outside_run();
  void write_terminal_record(Channel& channel, std::string_view record);
  /// Writes the gathered console output without flushing the stream.
  void drain_output();
  bool next_line(std::string& line) override;
  Channel& look_up(int unit);
  void forget_remembered_unit() { remembered_channel_ = nullptr; }
  /// Writes the buffered console output and flushes the stream; a write
  /// that fails raises OutputLost, and so does every later one.
  void flush_output();
  void write_out(const char* bytes, std::size_t size);

  static Session* current_;  ///< the session of the running dialogue
  std::istream& in_;
  std::ostream& out_;
  Session* previous_;
  std::map<int, Channel> channels_;
  int remembered_unit_ = 0;
  Channel* remembered_channel_ = nullptr;  ///< in channels_, or nullptr
  ByteBuffer output_;
  std::string record_buffer_;
  bool terminal_output_last_ = false;
  bool terminal_has_read_ = false;
  bool skip_line_feed_ = false;  ///< the last line ended at a CR
  bool output_lost_ = false;
  std::string input_name_;  ///< the channel of the input statement running
};

}  // namespace console::detail
