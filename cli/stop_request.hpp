// Stopping a long command-line run cleanly: while a StopWatch exists,
// Ctrl-C (SIGINT), SIGTERM and SIGHUP, and the end of an optional time
// limit, only raise a flag that the run's loops look at (one atomic load),
// so that it can end at a point of its choosing, its output whole or absent.
// The signals' previous handling comes back when the watch ends.
#pragma once

#include <string>

namespace cli {

enum class StopReason {
  None,
  Signal,     ///< Ctrl-C, SIGTERM or SIGHUP
  TimeLimit,  ///< the watch's time limit has passed
};

class StopWatch {
 public:
  /// `time_limit_seconds` of 0 sets none.
  explicit StopWatch(double time_limit_seconds = 0);
  ~StopWatch();
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;
};

/// What has asked the run to stop since the watch began (None outside one).
StopReason stop_reason();
inline bool stop_requested() { return stop_reason() != StopReason::None; }
/// The signal that came, for StopReason::Signal.
int stop_signal();

/// Thrown by check_stop once a stop is asked for.
struct Stopped {
  StopReason reason;
  int signal;
};

/// Throws Stopped when a stop has been asked for.
void check_stop();

/// The exit status for a stop: 128 + the signal, or 1 for the time limit,
/// as shells report a process ended by that signal.
int stop_exit_status(const Stopped& stopped);

/// "interrupted by Ctrl-C" or "stopped at the time limit of 5 s", for messages.
std::string stop_text(const Stopped& stopped);

/// What a stopped run says on standard error when it writes nothing: "interrupted
/// by Ctrl-C after 42 % of the search; nothing written", or, when the stop came
/// with the work all but done (it would read 100 %), "stopped at the time limit
/// of 5 s, at the end of the search; nothing written". `share` is the part done,
/// 0 to 1; `work` names it ("search", "count").
std::string stop_report(const Stopped& stopped, double share, const std::string& work);

}  // namespace cli
