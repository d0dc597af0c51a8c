// Written with write(2) straight to descriptor 2, past any stream buffer,
// so that each update is one whole line image: carriage return, the text,
// and "erase to the end of the line".
#include "cli/progress_line.hpp"

#include <unistd.h>

namespace cli {

namespace {

constexpr std::chrono::milliseconds kFirstShown{1000};
constexpr std::chrono::milliseconds kShownEvery{250};

void write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(2, bytes.data(), bytes.size());
    if (n <= 0) return;  // a progress line is worth no error of its own
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

ProgressLine::ProgressLine(std::string program) : ProgressLine(std::move(program), ::isatty(2) == 1) {}

ProgressLine::ProgressLine(std::string program, bool terminal) : program_(std::move(program)), terminal_(terminal) {}

ProgressLine::~ProgressLine() { wipe(); }

bool ProgressLine::due() {
  if (!terminal_) return false;
  const Clock::time_point now = Clock::now();
  if (now - started_ < kFirstShown) return false;
  return !showing_ || now - shown_ >= kShownEvery;
}

void ProgressLine::show(std::string_view text) {
  if (!terminal_) return;
  std::string line = "\r" + program_ + ": ";
  line += text;
  line += "\033[K";
  write_all(line);
  shown_ = Clock::now();
  showing_ = true;
}

void ProgressLine::wipe() {
  if (!showing_) return;
  write_all("\r\033[K");
  showing_ = false;
}

}  // namespace cli
