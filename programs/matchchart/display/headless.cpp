// Input lines are read byte by byte, so that NUL bytes, binary bytes and lines
// of any length are taken apart safely: only printable ASCII is kept (the
// keyboard types nothing else; carriage returns and other control bytes are
// dropped), and characters past the 255th of a line are dropped with the rest.
#include "programs/matchchart/display/headless.hpp"

#include <cerrno>

namespace matchchart::display {

std::string Headless::frame(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= Screen::kTextRows; ++row) out += screen.row_text(row) + "\n";
  out += std::string(Screen::kColumns, '-') + "\n";
  return out;
}

void Headless::write_frame() {
  std::string text = frame(screen());
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), output_) == text.size();
  if (std::fflush(output_) != 0 || !written) throw OutputFailed{errno != 0 ? errno : EIO};
}

std::string Headless::read_line() {
  write_frame();
  std::string line;
  bool any = false;
  for (int c = std::fgetc(input_); c != EOF; c = std::fgetc(input_)) {
    any = true;
    if (c == '\n') break;
    if (c < 32 || c > 126 || line.size() >= kMaxLine) continue;
    line += static_cast<char>(c);
    screen().put_char(static_cast<char>(c));
  }
  if (!any) throw EndOfInput{};
  return line;
}

int Headless::next_key() {
  write_frame();
  int c = std::fgetc(input_);
  if (c == EOF) throw EndOfInput{};
  // A line of one byte is that key (0x10 is Ctrl-P); any other line is Enter.
  int key = c == '\n' ? '\r' : c;
  int length = 0;
  for (; c != '\n' && c != EOF; c = std::fgetc(input_)) ++length;
  return length == 1 ? key : '\r';
}

}  // namespace matchchart::display
