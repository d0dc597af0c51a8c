// A front end shows the screen model and brings the keyboard and time to the
// program: the terminal (ncursesw) or the headless frames of scripted runs.
// The program reaches the keyboard only through input_line, poll_key,
// next_key and pause; whatever is typed is echoed into the model.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "programs/matchchart/display/screen.hpp"
#include "programs/matchchart/display/typed_line.hpp"

namespace matchchart::display {

/// Thrown by a headless front end when its input has ended.
struct EndOfInput {};
/// Thrown by the terminal front end after SIGINT, SIGTERM, SIGQUIT or SIGHUP,
/// or when the terminal's input is gone (as SIGHUP), so that the program
/// unwinds and the terminal is restored before the program ends.
struct Interrupted {
  int signal = 0;
};
/// Thrown by a headless front end when standard output cannot be written.
struct OutputFailed {
  int error = 0;  ///< the errno of the failed write
};

class FrontEnd {
 public:
  static constexpr std::size_t kMaxLine = 255;

  explicit FrontEnd(Screen& screen) : screen_(screen) {}
  virtual ~FrontEnd() = default;
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  /// Writes the prompt and, when asked, "? "; reads one line (at most 255
  /// printable characters, echoed at the cursor), then a new line. Virtual
  /// so that a front end can answer some questions for the user.
  virtual TypedLine input_line(std::string_view prompt, bool question_mark);
  /// A waiting key, or nothing at once; keys typed earlier stay waiting.
  virtual std::optional<int> poll_key() = 0;
  /// Waits until a key is pressed and returns it.
  virtual int next_key() = 0;
  /// Waits that many seconds; keys typed meanwhile stay waiting.
  virtual void pause(int seconds) = 0;
  /// Shows the screen as the program leaves it.
  virtual void finish() = 0;
  /// One line for the user outside the screen (standard error), for what
  /// the screen cannot show or keep: "matchchart: " and the line. By default
  /// it is written at once.
  virtual void tell_user(std::string_view line);

 protected:
  /// Reads the characters of one line, echoing each into the screen.
  virtual std::string read_line() = 0;

 private:
  Screen& screen_;
};

}  // namespace matchchart::display
