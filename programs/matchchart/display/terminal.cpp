// ncursesw in cbreak mode without echo: keys arrive one at a time and the
// program echoes them into the model itself. Signals only set a flag; every
// wait reads with a short timeout and raises Interrupted when the flag is set,
// so no curses call is ever made from a signal handler. A terminal that has
// gone away without a hangup (the program started under setsid, its window
// closed) makes every read fail at once; that is taken as the hangup it is,
// rather than read again and again.
#include "programs/matchchart/display/terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "programs/matchchart/display/braille.hpp"
#include "programs/matchchart/display/character_locale.hpp"

namespace matchchart::display {
namespace {

volatile sig_atomic_t pending_signal = 0;

extern "C" void note_signal(int signal) { pending_signal = signal; }

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
constexpr int kPollMs = 50;
// Reads in a row that find input waiting and still give no key: curses could
// not read it, so the terminal is gone.
constexpr int kUnreadableReads = 3;

void restore_signals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

void raise_if_signalled() {
  if (pending_signal != 0) throw Interrupted{pending_signal};
}

/// What standard input says when no key came: hung up or failed (gone), input
/// waiting, or nothing.
enum class InputState { Idle, Waiting, Gone };

InputState input_state() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) < 0) return InputState::Idle;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return InputState::Gone;
  return (input.revents & POLLIN) != 0 ? InputState::Waiting : InputState::Idle;
}

/// A terminal that can be used full screen moves the cursor and clears.
bool can_address_and_clear() {
  for (const char* capability : {"cup", "clear"}) {
    const char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::pair<int, int>> Terminal::size() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return std::nullopt;
  return std::make_pair(static_cast<int>(ws.ws_col), static_cast<int>(ws.ws_row));
}

Terminal::Terminal(Screen& screen) : FrontEnd(screen) {
  // Handlers first: curses installs its own only where none is set.
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaction(s, &action, nullptr);
  const CharacterLocale characters = choose_character_locale();
  braille_ = characters.utf8;
  // Said before the screen opens, so that it stays on the terminal's own screen.
  if (!characters.notice.empty()) std::fprintf(stderr, "matchchart: %s\n", characters.notice.c_str());
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    restore_signals();
    throw TerminalUnavailable{"curses does not know it"};
  }
  set_term(terminal_);
  if (!can_address_and_clear()) {
    endwin();
    delscreen(terminal_);
    restore_signals();
    throw TerminalUnavailable{"it cannot move the cursor or clear the screen"};
  }
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  render(true);
}

Terminal::~Terminal() {
  endwin();
  delscreen(terminal_);
  restore_signals();
}

wchar_t Terminal::cell(int row, int column) const {
  const Screen& model = screen();
  int code = model.screen_char(row, column);
  if (code != 0) return static_cast<wchar_t>(code);
  return braille_ ? static_cast<wchar_t>(braille_cell(model.pixels(), row, column)) : L' ';
}

void Terminal::render(bool force) {
  const Screen& model = screen();
  if (!force && drawn_ && shown_ == model.pixels() && shown_row_ == model.row() &&
      shown_column_ == model.column())
    return;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      wchar_t text[2] = {cell(row, column), L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvadd_wch(row - 1, column - 1, &cell);
    }
  }
  move(std::min(model.row(), Screen::kRows) - 1, model.column() - 1);
  refresh();
  shown_ = model.pixels();
  shown_row_ = model.row();
  shown_column_ = model.column();
  drawn_ = true;
}

std::optional<int> Terminal::read_key(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    raise_if_signalled();
    render();
    timeout(timeout_ms < 0 ? kPollMs : std::min(timeout_ms, kPollMs));
    wint_t key = 0;
    int kind = get_wch(&key);
    raise_if_signalled();
    if (kind == KEY_CODE_YES && key == KEY_RESIZE) {
      clear();
      render(true);
      continue;
    }
    if (kind != ERR) {
      unread_input_ = 0;
      return static_cast<int>(key) | (kind == KEY_CODE_YES ? kFunctionKey : 0);
    }
    const InputState state = input_state();
    unread_input_ = state == InputState::Waiting ? unread_input_ + 1 : 0;
    if (state == InputState::Gone || unread_input_ >= kUnreadableReads) throw Interrupted{SIGHUP};
    if (timeout_ms >= 0 && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
  }
}

std::optional<int> Terminal::poll_key() { return read_key(0); }

int Terminal::next_key() { return *read_key(-1); }

void Terminal::tell_user(std::string_view line) { told_.emplace_back(line); }

void Terminal::pause(int seconds) {
  render();
  // Keys typed now must stay waiting, so the keyboard is not read here.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    raise_if_signalled();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  raise_if_signalled();
}

std::string Terminal::read_line() {
  std::string line;
  while (true) {
    int key = next_key();
    const bool function_key = (key & kFunctionKey) != 0;
    key &= ~kFunctionKey;
    if ((!function_key && (key == '\r' || key == '\n')) || (function_key && key == KEY_ENTER))
      return line;
    bool backspace = (function_key && key == KEY_BACKSPACE) || (!function_key && (key == 127 || key == 8));
    if (backspace) {
      if (!line.empty()) {
        line.pop_back();
        screen().erase_back();
      }
    } else if (!function_key && key >= 32 && key <= 126 && line.size() < kMaxLine) {
      line += static_cast<char>(key);
      screen().put_char(static_cast<char>(key));
    }
  }
}

}  // namespace matchchart::display
