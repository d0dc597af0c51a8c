// Answers typed for the user: a scripted run with the load entry answered
// shows exactly the frames of the same run with those answers typed, and
// the answers are the shortest texts of the 32-bit values.
#include "programs/matchchart/load_answers.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "programs/matchchart/display/headless.hpp"
#include "programs/matchchart/program_flow.hpp"

namespace matchchart {
namespace {

/// The frames of a whole headless run on `typed`, with `answers` given.
std::string frames_of(const std::string& typed, const std::vector<TypedAnswer>& answers) {
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  std::fwrite(typed.data(), 1, typed.size(), input);
  std::rewind(input);
  {
    display::Screen screen;
    display::Printer printer;
    display::Headless headless(screen, input, output);
    AnsweringFrontEnd answering(headless, answers, std::chrono::milliseconds(0));
    Program program(answering, printer);
    run_to_end(program);
    EXPECT_TRUE(answering.answered_all());
  }
  std::string out;
  std::rewind(output);
  for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) out += static_cast<char>(c);
  std::fclose(input);
  std::fclose(output);
  return out;
}

TEST(LoadAnswers, AnsweredAsIfTyped) {
  const std::vector<LoadPoint> load{{435, {25, 15}}, {470.5f, {30.25f, -5}}};
  struct Case {
    const char* what;
    bool with_Z0;
    std::string typed_by_user;
    std::string typed_in_full;
  };
  const Case kCases[] = {
      {"Z0 answered", true, "1\nY\nN\n14\nN\n", "1\n50\n2\n435\n25,15\n470.5\n30.25,-5\nY\nN\n14\nN\n"},
      {"Z0 asked", false, "1\n75\nY\nN\n14\nN\n", "1\n75\n2\n435\n25,15\n470.5\n30.25,-5\nY\nN\n14\nN\n"},
      // Not satisfied: the count and the points are asked again, of the user.
      {"asked again", true, "1\nN\n1\n100\n50,0\nY\nN\n14\nN\n",
       "1\n50\n2\n435\n25,15\n470.5\n30.25,-5\nN\n1\n100\n50,0\nY\nN\n14\nN\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const float Z0 = 50;
    std::string answered = frames_of(c.typed_by_user, load_entry_answers(load, c.with_Z0 ? &Z0 : nullptr));
    std::string typed = frames_of(c.typed_in_full, {});
    EXPECT_EQ(answered, typed);
    EXPECT_NE(answered.find("INPUT FREQUENCY 2 IN MHZ? 470.5\n"), std::string::npos);
  }
}

TEST(LoadAnswers, ShortestTextsOfTheValues) {
  const float Z0 = 75;
  std::vector<TypedAnswer> answers = load_entry_answers({{0.1f, {1e-7f, -3.25e6f}}}, &Z0);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].prompt, "WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)");
  EXPECT_EQ(answers[0].text, "75");
  EXPECT_EQ(answers[1].prompt, "HOW MANY FREQUENCIES (1-10)");
  EXPECT_EQ(answers[1].text, "1");
  EXPECT_EQ(answers[2].prompt, "IN MHZ");
  EXPECT_EQ(answers[2].text, "0.1");
  EXPECT_EQ(answers[3].prompt, "");
  EXPECT_EQ(answers[3].text, "1e-07,-3250000");
  EXPECT_EQ(display::TypedLine(answers[3].text).number(0), 1e-7f);
  EXPECT_EQ(display::TypedLine(answers[3].text).number(1), -3.25e6f);
}

}  // namespace
}  // namespace matchchart
