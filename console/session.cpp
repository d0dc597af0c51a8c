// One run's channels, terminal state, input lines and output buffer.
#include "console/session.hpp"

#include <cerrno>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace console::detail {

namespace {

bool is_console_name(std::string_view name) {
  if (name.size() != 3) return false;
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  return upper(name[0]) == 'C' && upper(name[1]) == 'O' && upper(name[2]) == 'N';
}

std::string_view without_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

/// A unit that is connected to nothing has no name; its number stands in.
std::string unit_label(int unit) { return std::to_string(unit); }

}  // namespace

Session* Session::current_ = nullptr;

Session::Session(std::istream& in, std::ostream& out) : in_(in), out_(out), previous_(current_) {
  channels_.emplace(0, Channel::terminal());
  current_ = this;
}

Session::~Session() {
  try {
    flush_output();
  } catch (const OutputLost&) {
    // run_program has already told, or is telling, that the output is lost.
  }
  current_ = previous_;
}

void Session::outside_run() { throw std::logic_error("console operation outside run_program"); }

Channel& Session::look_up(int unit) {
  auto found = channels_.find(unit);
  if (found == channels_.end())
    raise(io_failure(IoKind::FileNotOpen, error_code::kUnitNotOpen, unit_label(unit)));
  remembered_unit_ = unit;
  remembered_channel_ = &found->second;
  return found->second;
}

void Session::open(int unit, std::string_view name, OpenMode mode) {
  forget_remembered_unit();
  std::string_view trimmed = without_trailing_blanks(name);
  // Reopening a unit closes a file it was connected to first; a console
  // connection is simply replaced, its line state starting afresh.
  auto found = channels_.find(unit);
  if (found != channels_.end() && found->second.kind() == Channel::Kind::File) close(unit);
  if (is_console_name(trimmed)) {
    channels_.insert_or_assign(unit, Channel::console(std::string(trimmed)));
    return;
  }
  if (mode == OpenMode::Console)
    raise(io_failure(IoKind::DeviceName, error_code::kNotADevice, std::string(trimmed)));
  channels_.insert_or_assign(unit, Channel::file(std::string(trimmed), mode));
}

void Session::open_descriptor(int unit, std::string_view name, int fd) {
  forget_remembered_unit();
  auto found = channels_.find(unit);
  if (found != channels_.end() && found->second.kind() == Channel::Kind::File) close(unit);
  channels_.insert_or_assign(unit, Channel::file_descriptor(std::string(without_trailing_blanks(name)), fd));
}

void Session::close(int unit) {
  auto found = channels_.find(unit);
  if (found == channels_.end()) return;
  Channel channel = std::move(found->second);
  forget_remembered_unit();
  channels_.erase(found);
  if (channel.kind() == Channel::Kind::File) {
    channel.close();
  } else {
    channel.end_pending_line(output_);
  }
}

void Session::flush(int unit) {
  Channel& channel = connected(unit);
  // The console's output goes out too: a program flushes when it wants
  // what it has written to be seen now.
  flush_output();
  if (channel.kind() == Channel::Kind::File) channel.flush();
}

void Session::write_terminal_record(Channel& channel, std::string_view record) {
  channel.write_console_record(output_, record, !terminal_output_last_);
  terminal_output_last_ = true;
  if (output_.size() >= kOutputLimit) drain_output();
}

void Session::drain_output() {
  write_out(output_.data(), output_.size());
  output_.clear();
}

LineSource& Session::begin_input(Channel& channel) {
  if (channel.kind() == Channel::Kind::File)
    raise(io_failure(IoKind::Operation, error_code::kWrongDirection, channel.name()));
  input_name_ = channel.name();
  if (channel.kind() == Channel::Kind::Terminal) {
    if (terminal_output_last_) channel.end_line_for_input(output_);
    terminal_output_last_ = false;
    terminal_has_read_ = true;
  }
  return *this;
}

bool Session::next_line(std::string& line) {
  // The prompt must be on the screen while the program waits.
  flush_output();
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr) return false;
  using Traits = std::char_traits<char>;
  Traits::int_type c = buffer->sbumpc();
  // A CR LF pair is one line end; the LF is taken only when the next line
  // is wanted, so a lone CR never makes the program wait for more input.
  if (skip_line_feed_ && c == '\n') c = buffer->sbumpc();
  skip_line_feed_ = false;
  if (Traits::eq_int_type(c, Traits::eof())) return false;
  bool too_long = false;
  while (!Traits::eq_int_type(c, Traits::eof())) {
    char ch = Traits::to_char_type(c);
    if (ch == '\n') break;
    if (ch == '\r') {
      skip_line_feed_ = true;
      break;
    }
    // Past the bound the rest of the line is read and dropped.
    if (line.size() < kLongestInputLine) line += ch;
    else too_long = true;
    c = buffer->sbumpc();
  }
  if (too_long) {
    line.clear();
    line.shrink_to_fit();
    raise(io_failure(IoKind::LineTooLong, error_code::kLineTooLong, input_name_));
  }
  return true;  // the last line may have had no line end
}

void Session::write_out(const char* bytes, std::size_t size) {
  if (output_lost_) throw OutputLost{EBADF};
  errno = 0;
  out_.write(bytes, static_cast<std::streamsize>(size));
  if (!out_) {
    output_lost_ = true;
    throw OutputLost{errno};
  }
}

void Session::flush_output() {
  if (!output_.empty()) {
    write_out(output_.data(), output_.size());
    output_.clear();
  }
  if (output_lost_) throw OutputLost{EBADF};
  errno = 0;
  out_.flush();
  if (!out_) {
    output_lost_ = true;
    throw OutputLost{errno};
  }
}

void Session::write_failure_report(const Failure& failure) { output_.append(failure_report(failure)); }

void Session::write_stop_message() {
  // After a line read from the terminal the cursor is already at the start
  // of a new line.
  if (!(terminal_has_read_ && !terminal_output_last_)) output_.append("\r\n");
  output_.append("Stop - Program terminated.\r\n");
}

bool Session::end_run(bool failure_reported) {
  for (auto& [unit, channel] : channels_) {
    if (channel.kind() != Channel::Kind::File) continue;
    try {
      channel.close();
    } catch (const FailureError& error) {
      if (!failure_reported) write_failure_report(error.failure());
      failure_reported = true;
    }
  }
  for (auto& [unit, channel] : channels_) channel.end_pending_line(output_);
  forget_remembered_unit();
  channels_.clear();
  flush_output();
  return failure_reported;
}

void Session::end_run_without_output() noexcept {
  output_lost_ = true;
  output_.clear();
  for (auto& [unit, channel] : channels_) {
    if (channel.kind() != Channel::Kind::File) continue;
    try {
      channel.close();
    } catch (...) {
      // Nothing can be reported any more.
    }
  }
  forget_remembered_unit();
  channels_.clear();
}

}  // namespace console::detail
