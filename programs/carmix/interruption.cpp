// The handler does only what is safe in a signal handler: it stores the
// signal number and unlinks the file named beforehand.
#include "programs/carmix/interruption.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace carmix {

namespace {

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kWatchedCount = sizeof kWatched / sizeof kWatched[0];

volatile std::sig_atomic_t noted_signal = 0;
const char* volatile file_to_remove = nullptr;

struct sigaction previous_actions[kWatchedCount];

extern "C" void note_signal(int signal) {
  if (noted_signal == 0) noted_signal = signal;
  const char* path = file_to_remove;
  if (path != nullptr) {
    ::unlink(path);
    file_to_remove = nullptr;
  }
}

sigset_t watched_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kWatched) sigaddset(&set, signal);
  return set;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  noted_signal = 0;
  struct sigaction action {};
  action.sa_handler = note_signal;
  // Every watched signal is held back while the handler runs.
  action.sa_mask = watched_set();
  // Interrupted writes resume; the program looks at the note at its checks.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kWatchedCount; ++i) {
    ::sigaction(kWatched[i], nullptr, &previous_actions[i]);
    // A signal the program was started to ignore (nohup, a background job)
    // stays ignored.
    if (previous_actions[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kWatched[i], &action, nullptr);
  }
}

InterruptWatch::~InterruptWatch() {
  for (int i = 0; i < kWatchedCount; ++i) ::sigaction(kWatched[i], &previous_actions[i], nullptr);
  file_to_remove = nullptr;
}

int pending_interrupt() { return noted_signal; }

void check_interrupt() {
  if (noted_signal != 0) throw Interrupted{noted_signal};
}

void remove_on_interrupt(const char* path) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  file_to_remove = path;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

InterruptsHeld::InterruptsHeld() {
  const sigset_t set = watched_set();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

InterruptsHeld::~InterruptsHeld() {
  const sigset_t set = watched_set();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void end_by_signal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  // Only a signal whose default is to go on gets here.
  ::_exit(128 + signal);
}

}  // namespace carmix
