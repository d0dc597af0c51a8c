// Ctrl-C, a hangup, SIGTERM or SIGQUIT while a search or a report pass runs.
// The handler only takes note of the signal and removes an unfinished report
// file at once; the program then stops at its next check, ends the console
// line, and ends by that same signal, so that its caller sees how it ended.
// Outside a watch the signals keep their usual effect (at the questions a
// Ctrl-C ends the program at once, as always).
#pragma once

namespace carmix {

/// Thrown by check_interrupt once a watched signal has come.
struct Interrupted {
  int signal;
};

/// While one exists, the watched signals are noted instead of ending the
/// program; the dispositions before it are restored when it ends.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;
};

/// The first watched signal that came during the current watch, 0 for none.
int pending_interrupt();

/// Throws Interrupted when a watched signal has come.
void check_interrupt();

/// A file the handler removes the moment a watched signal comes; nullptr for
/// none. The text must stay valid until it is replaced.
void remove_on_interrupt(const char* path);

/// Holds the watched signals back while it exists, so that a step such as
/// putting a finished report in place either happens whole or not at all.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

/// Ends the process by `signal` with its default action.
[[noreturn]] void end_by_signal(int signal);

}  // namespace carmix
