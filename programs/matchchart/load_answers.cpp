// An answered question looks as it would if typed: the screen with the
// question is shown first (a frame in a scripted run), then the answer is
// echoed at the cursor and the line ends.
#include "programs/matchchart/load_answers.hpp"

#include <thread>

namespace matchchart {

std::vector<TypedAnswer> load_entry_answers(const std::vector<LoadPoint>& points, const float* Z0) {
  std::vector<TypedAnswer> answers;
  if (Z0) answers.push_back({"WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)", typed_number(*Z0)});
  answers.push_back({"HOW MANY FREQUENCIES (1-10)", std::to_string(points.size())});
  for (const LoadPoint& p : points) {
    answers.push_back({"IN MHZ", typed_number(p.F)});
    answers.push_back({"", typed_number(p.Z.R) + "," + typed_number(p.Z.X)});
  }
  return answers;
}

AnsweringFrontEnd::AnsweringFrontEnd(display::FrontEnd& real, std::vector<TypedAnswer> answers,
                                     std::chrono::milliseconds typing)
    : FrontEnd(real.screen()), real_(real), answers_(answers.begin(), answers.end()), typing_(typing) {}

display::TypedLine AnsweringFrontEnd::input_line(std::string_view prompt, bool question_mark) {
  if (answers_.empty() || answers_.front().prompt != prompt) return real_.input_line(prompt, question_mark);
  std::string text = std::move(answers_.front().text);
  answers_.pop_front();
  display::Screen& shown = screen();
  shown.print_text(prompt);
  if (question_mark) shown.print_text("? ");
  real_.finish();
  if (typing_.count() > 0) std::this_thread::sleep_for(typing_);
  for (char c : text.substr(0, kMaxLine)) shown.put_char(c);
  shown.new_line();
  return display::TypedLine(std::move(text));
}

}  // namespace matchchart
