// What every front end shares: the prompt, the echo of what is typed (done
// by the front end's read_line) and the new line that ends the input.
#include "programs/matchchart/display/front_end.hpp"

#include <cstdio>

namespace matchchart::display {

TypedLine FrontEnd::input_line(std::string_view prompt, bool question_mark) {
  screen_.print_text(prompt);
  if (question_mark) screen_.print_text("? ");
  std::string typed = read_line();
  screen_.new_line();
  return TypedLine(std::move(typed));
}

void FrontEnd::tell_user(std::string_view line) {
  std::fprintf(stderr, "matchchart: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

}  // namespace matchchart::display
