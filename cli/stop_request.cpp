// The handlers only store into a lock-free atomic; the time limit is a
// one-shot interval timer whose SIGALRM does the same.
#include "cli/stop_request.hpp"

#include <signal.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

namespace cli {

namespace {

// Turns a signal or an expired time limit into a flag that long work polls. StopWatch installs the
// handlers and the timer, and its destructor puts the previous ones back. The handlers record the
// stop, check_stop throws it as Stopped, and the functions at the end make an exit status and a
// message of it. The state is process-wide, so only one StopWatch may live at a time: a second
// would overwrite the saved handlers.
constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP};

// The reason and the signal in one word, so that a handler sets both at once.
std::atomic<int> g_stop{0};
// Left set by the destructor, so stop_text can still print the limit.
double g_time_limit = 0;
static_assert(std::atomic<int>::is_always_lock_free);

// Signal numbers are positive, so -1 cannot clash with one.
constexpr int kTimeLimitMark = -1;

extern "C" void on_stop_signal(int signal) {
  int none = 0;
  // Stores only while g_stop is 0, so the first stop wins.
  g_stop.compare_exchange_strong(none, signal);
}

extern "C" void on_time_limit(int) {
  int none = 0;
  g_stop.compare_exchange_strong(none, kTimeLimitMark);
}

struct sigaction g_previous[sizeof kWatched / sizeof kWatched[0]];
struct sigaction g_previous_alarm;

}  // namespace

StopWatch::StopWatch(double time_limit_seconds) {
  g_stop.store(0);
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kWatched / sizeof kWatched[0]; ++i)
    sigaction(kWatched[i], &action, &g_previous[i]);
  g_time_limit = time_limit_seconds > 0 ? time_limit_seconds : 0;
  struct sigaction alarm {};
  alarm.sa_handler = on_time_limit;
  sigemptyset(&alarm.sa_mask);
  sigaction(SIGALRM, &alarm, &g_previous_alarm);
  if (g_time_limit > 0) {
    itimerval timer{};
    const double whole = std::floor(g_time_limit);
    timer.it_value.tv_sec = static_cast<time_t>(std::min(whole, 1.0e8));
    // A limit of 2.5 gives 2 s and 500000 microseconds.
    timer.it_value.tv_usec = static_cast<suseconds_t>((g_time_limit - whole) * 1e6);
    // An all-zero it_value would disarm the timer, so a tiny limit is raised to one microsecond.
    if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0) timer.it_value.tv_usec = 1;
    setitimer(ITIMER_REAL, &timer, nullptr);
  }
}

StopWatch::~StopWatch() {
  itimerval off{};
  // The timer goes off first: SIGALRM under a restored default action would end the process.
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &g_previous_alarm, nullptr);
  for (std::size_t i = 0; i < sizeof kWatched / sizeof kWatched[0]; ++i)
    sigaction(kWatched[i], &g_previous[i], nullptr);
}

StopReason stop_reason() {
  const int stop = g_stop.load(std::memory_order_relaxed);
  if (stop == 0) return StopReason::None;
  return stop == kTimeLimitMark ? StopReason::TimeLimit : StopReason::Signal;
}

int stop_signal() {
  const int stop = g_stop.load(std::memory_order_relaxed);
  return stop > 0 ? stop : 0;
}

void check_stop() {
  if (stop_requested()) throw Stopped{stop_reason(), stop_signal()};
}

int stop_exit_status(const Stopped& stopped) {
  // Follows the shell's convention: SIGINT, 2, gives 130.
  return stopped.reason == StopReason::Signal ? 128 + stopped.signal : 1;
}

std::string stop_text(const Stopped& stopped) {
  if (stopped.reason == StopReason::TimeLimit) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", g_time_limit);
    return std::string("stopped at the time limit of ") + limit + " s";
  }
  switch (stopped.signal) {
    case SIGINT: return "interrupted by Ctrl-C";
    case SIGTERM: return "stopped by SIGTERM";
    case SIGHUP: return "stopped by a hangup";
    default: return "stopped by signal " + std::to_string(stopped.signal);
  }
}

std::string stop_report(const Stopped& stopped, double share, const std::string& work) {
  const double percent = 100 * std::clamp(share, 0.0, 1.0);
  // From 99.5 on, "%.0f" would round to "100 %", so the end is put in words.
  if (percent >= 99.5) return stop_text(stopped) + ", at the end of the " + work + "; nothing written";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %%", percent);
  return stop_text(stopped) + " after " + text + " of the " + work + "; nothing written";
}

}  // namespace cli
