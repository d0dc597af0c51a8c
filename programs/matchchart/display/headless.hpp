// Scripted runs, touching no terminal. Each line read and each key (a line of
// one byte is that byte, any other line Enter) takes one input line, after a
// frame: rows 1..24 as screen_char reads them less trailing blanks, then 80
// "-". Pauses take no time; the end of the input raises EndOfInput, and a
// frame that cannot be written raises OutputFailed.
#pragma once

#include <cstdio>
#include <string>

#include "programs/matchchart/display/front_end.hpp"

namespace matchchart::display {

class Headless : public FrontEnd {
 public:
  Headless(Screen& screen, std::FILE* input, std::FILE* output)
      : FrontEnd(screen), input_(input), output_(output) {}

  /// A script's keys are all typed before the program asks, so a key is
  /// always waiting until the input ends: the same as next_key.
  std::optional<int> poll_key() override { return next_key(); }
  /// The byte of a line holding just one, else Enter ('\r').
  int next_key() override;
  void pause(int) override {}
  void finish() override { write_frame(); }

  /// The frame of the screen as it stands.
  static std::string frame(const Screen& screen);

 protected:
  std::string read_line() override;

 private:
  void write_frame();

  std::FILE* input_;
  std::FILE* output_;
};

}  // namespace matchchart::display
