// Answers given on the command line for the load entry, typed into the
// dialogue for the user: a front end that sits on the real one, answers the
// questions it holds answers for, in their order, as if the user typed them
// (the prompt is shown, then the answer appears), and hands every other
// question to the real front end. Once its answers are used up it is the
// real front end.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "programs/matchchart/display/front_end.hpp"
#include "programs/matchchart/load_point.hpp"

namespace matchchart {

struct TypedAnswer {
  std::string prompt;  ///< the question it answers, as input_line is given it
  std::string text;    ///< what is typed
};

/// The load entry's answers for these points: the characteristic impedance
/// when `Z0` is given, the count, then each frequency and its resistance and
/// reactance, each in the shortest text that reads back to the same float.
std::vector<TypedAnswer> load_entry_answers(const std::vector<LoadPoint>& points, const float* Z0);

class AnsweringFrontEnd : public display::FrontEnd {
 public:
  /// `typing` is how long each answer waits after its question is shown
  /// (0 for scripted runs, where each question is a frame instead).
  AnsweringFrontEnd(display::FrontEnd& real, std::vector<TypedAnswer> answers,
                    std::chrono::milliseconds typing);

  display::TypedLine input_line(std::string_view prompt, bool question_mark) override;
  std::optional<int> poll_key() override { return real_.poll_key(); }
  int next_key() override { return real_.next_key(); }
  void pause(int seconds) override { real_.pause(seconds); }
  void finish() override { real_.finish(); }
  void tell_user(std::string_view line) override { real_.tell_user(line); }

  bool answered_all() const { return answers_.empty(); }

 protected:
  /// Never reached: every line goes through input_line.
  std::string read_line() override { return {}; }

 private:
  display::FrontEnd& real_;
  std::deque<TypedAnswer> answers_;
  std::chrono::milliseconds typing_;
};

}  // namespace matchchart
