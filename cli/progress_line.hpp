// One line on standard error that tells how far a long run has come, shown
// only on a terminal and only once the run has taken a second: short runs
// and runs into files or pipes show nothing. The line is rewritten in
// place and wiped when the run ends.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cli {

class ProgressLine {
 public:
  /// `terminal` false shows nothing (for runs whose standard error is not a
  /// terminal); the default asks the system.
  explicit ProgressLine(std::string program);
  ProgressLine(std::string program, bool terminal);
  ~ProgressLine();  ///< wipes the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  /// True when a call of show() now would write: cheap enough for every
  /// checkpoint, so that the text is only made when it is shown.
  bool due();
  /// Shows "program: text" in place of the line before.
  void show(std::string_view text);
  /// Takes the line away (before other output on standard error).
  void wipe();

 private:
  using Clock = std::chrono::steady_clock;
  std::string program_;
  bool terminal_;
  Clock::time_point started_ = Clock::now();
  Clock::time_point shown_{};
  bool showing_ = false;
};

}  // namespace cli
