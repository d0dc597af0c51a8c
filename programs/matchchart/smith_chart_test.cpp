// Tests of the Smith chart: the chart's pixels and labels, where points are
// plotted, joined points, clean and last charts, VSWR circles, the note and
// key wait of every plot, screen dumps at Ctrl-P and the restored top band.
// A scripted keyboard echoes its answers into the screen and takes a copy of
// the screen whenever the program pauses or waits for a key.
#include "programs/matchchart/smith_chart.hpp"

#include <gtest/gtest.h>

#include "programs/matchchart/display/picture_test_support.hpp"

#include <stdlib.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "programs/matchchart/display/fault.hpp"
#include "tests/temporary_folder.hpp"

namespace matchchart {
namespace {

using display::testing_support::marker_pixels;

namespace fs = std::filesystem;
using display::PixelPlane;
using display::Screen;

struct OutOfScript : std::runtime_error {
  OutOfScript() : std::runtime_error("the script has no more answers or keys") {}
};

/// A front end that types scripted answers and keys: it echoes each answer
/// into the screen and takes a copy of the screen whenever the program asks,
/// pauses or waits for a key.
class ScriptedFrontEnd : public display::FrontEnd {
 public:
  using FrontEnd::FrontEnd;

  std::optional<int> poll_key() override { return next_key(); }
  int next_key() override {
    if (keys.empty()) throw OutOfScript();
    at_keys.push_back(screen().pixels());
    const int key = keys.front();
    keys.pop_front();
    return key;
  }
  void pause(int seconds) override {
    pauses.push_back(seconds);
    at_pauses.push_back(screen().pixels());
  }
  void finish() override {}
  void tell_user(std::string_view line) override { told.emplace_back(line); }

  std::deque<std::string> answers;
  std::deque<int> keys;
  std::vector<PixelPlane> at_questions;  // the screen as each question was asked
  std::vector<PixelPlane> at_keys;
  std::vector<PixelPlane> at_pauses;
  std::vector<int> pauses;
  std::vector<std::string> told;

 protected:
  std::string read_line() override {
    if (answers.empty()) throw OutOfScript();
    at_questions.push_back(screen().pixels());
    std::string typed = answers.front();
    answers.pop_front();
    screen().print_text(typed);
    return typed;
  }
};

std::string row_of(const PixelPlane& plane, int row) {
  Screen screen;
  screen.pixels() = plane;
  return screen.row_text(row);
}

int char_of(const PixelPlane& plane, int row, int column) {
  Screen screen;
  screen.pixels() = plane;
  return screen.screen_char(row, column);
}

class SmithChartTest : public test_support::TemporaryFolderTest {
 protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    if (HasFatalFailure()) return;
    chart_.emplace(keyboard_, folder_);
  }

  // Draws the chart with style `style`; the keyboard is then ready for plots.
  void draw(const char* style) {
    keyboard_.answers = {style};
    plot_style_ = chart_->draw_chart();
  }
  // The chart image as it appears at (80, 9) of a cleared screen.
  static PixelPlane on_screen(const display::Image& image) {
    PixelPlane plane;
    display::put_image(plane, SmithChart::kImageLeft, SmithChart::kImageTop, image);
    return plane;
  }
  std::vector<PlotOffset> plot(float Z0, std::vector<TrialImpedance> points, float choice) {
    keyboard_.keys.push_back(' ');
    return chart_->plot_points(Z0, points, plot_style_, choice);
  }
  const PixelPlane& last_seen() const { return keyboard_.at_keys.back(); }

  Screen screen_;
  ScriptedFrontEnd keyboard_{screen_};
  std::optional<SmithChart> chart_;
  char plot_style_ = 0;
};

TEST_F(SmithChartTest, ChartPixels) {
  draw("D");
  const PixelPlane chart = on_screen(chart_->clean_chart());
  EXPECT_EQ(chart_->clean_chart().width(), 481);
  EXPECT_EQ(chart_->clean_chart().height(), 183);
  EXPECT_EQ(chart_->last_chart(), chart_->clean_chart());
  EXPECT_TRUE(screen_.graphics_mode());

  // The outer circle through its four extremes.
  for (const auto& [x, y] : {std::pair{103, 100}, {537, 100}, {320, 10}, {320, 190}}) {
    EXPECT_TRUE(chart.get(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(chart.get(102, 100));
  EXPECT_FALSE(chart.get(539, 100));  // 538 is the resistance-1 circle's
  EXPECT_FALSE(chart.get(320, 9));
  EXPECT_FALSE(chart.get(320, 191));
  // The real axis, whole.
  for (int x = 103; x <= 537; ++x) ASSERT_TRUE(chart.get(x, 100)) << x;
  // Ticks at resistances 0.2, 0.5, 2 and 5: five pixels each.
  for (const int x : {175, 248, 392, 465}) {
    for (int y = 98; y <= 102; ++y) EXPECT_TRUE(chart.get(x, y)) << x << "," << y;
    EXPECT_FALSE(chart.get(x, 97)) << x;
    EXPECT_FALSE(chart.get(x, 103)) << x;
  }
  // The resistance-1 circle, centre (429, 100), 109 x 45.
  EXPECT_TRUE(chart.get(538, 100));
  EXPECT_TRUE(chart.get(429, 55));
  EXPECT_TRUE(chart.get(429, 145));
  // End points of the reactance arcs: +1, -1, -0.4 and +0.4.
  for (const auto& [x, y] : {std::pair{503, 99}, {503, 101}, {327, 116}, {162, 161}, {162, 39},
                             {327, 84}}) {
    EXPECT_TRUE(chart.get(x, y)) << x << "," << y;
  }
  // The infinity sign's joining pixels.
  EXPECT_TRUE(chart.get(550, 100));
  EXPECT_TRUE(chart.get(551, 100));
}

TEST_F(SmithChartTest, ChartLabelsAreOpaqueText) {
  draw("D");
  const PixelPlane chart = on_screen(chart_->clean_chart());
  struct Case {
    int row, column;
    char expected;
  };
  const Case kCases[] = {
      {13, 12, '0'}, {13, 70, 'o'}, {5, 18, '.'}, {5, 19, '4'},  {22, 18, '-'}, {22, 19, '.'},
      {22, 20, '4'}, {14, 22, '.'}, {14, 23, '2'}, {14, 31, '.'}, {14, 32, '5'}, {14, 41, '1'},
      {14, 50, '2'}, {14, 59, '5'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
    EXPECT_EQ(char_of(chart, c.row, c.column), c.expected);
  }
  // The first o is joined to the second: no longer a letter.
  EXPECT_EQ(char_of(chart, 13, 69), 0);
  // A cell crossed by the real axis is no character either.
  EXPECT_EQ(char_of(chart, 13, 30), 0);
}

TEST_F(SmithChartTest, ScreenAfterTheChartAndThePlotStyle) {
  struct Case {
    std::deque<std::string> answers;
    char expected;
  };
  const Case kCases[] = {
      {{"D"}, 'D'}, {{"S"}, 'S'}, {{"d"}, 'D'}, {{"s"}, 'S'}, {{"X", "S ", "", "dd", "s"}, 'S'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answers.back());
    Screen screen;
    ScriptedFrontEnd keyboard(screen);
    keyboard.answers = c.answers;
    SmithChart chart(keyboard, folder_);
    EXPECT_EQ(chart.draw_chart(), c.expected);
    EXPECT_TRUE(keyboard.answers.empty());
    EXPECT_EQ(screen.row_text(1),
              "TO ENABLE CAPABILITY OF GRAPHICS SCREEN DUMP TO PRINTER (USING THE");
    EXPECT_EQ(screen.row_text(2),
              "<PRINT SCREEN> KEY FROM THE KEYBOARD), YOU MUST RUN THE APPROPRIATE");
    EXPECT_EQ(screen.row_text(3),
              "HI-RES SCREEN DUMP UTILITY FILE FOR YOUR HARDWARE AT THE DOS LEVEL");
    EXPECT_EQ(screen.row_text(4), "BEFORE ENTERING BASIC AND RUNNING THIS PROGRAM.");
    EXPECT_EQ(screen.row_text(5), "");
    EXPECT_EQ(screen.row_text(7), "DO YOU WISH TO PLOT DISCRETE FREQUENCIES?      ( +   +     +)");
    EXPECT_EQ(screen.row_text(9), "OR DO YOU DESIRE A SMOOTH GRAPHICS PLOT?       ( +---+-----+)");
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      std::string expected = "INPUT D OR S? " + c.answers[i];
      expected.erase(expected.find_last_not_of(' ') + 1);
      EXPECT_EQ(screen.row_text(11 + static_cast<int>(i)), expected);
    }
    EXPECT_EQ(screen.row_text(11 + static_cast<int>(c.answers.size())), "");
  }
}

TEST_F(SmithChartTest, WherePointsArePlotted) {
  draw("D");
  struct Case {
    float Z0, R, X;
    float dx, dy;
    int x, y;
  };
  const Case kCases[] = {
      {50, 50, 0, 0, 0, 320, 100},           // matched: the centre
      {50, 0, 50, 0, -90, 320, 10},          // R = 0, X = Z0: the top
      {50, 50, -50, 43.4f, 36, 363, 136},    // capacitive: below the axis
      {75, 150, 75, 86.8f, -18, 407, 82},
      {50, 1e6f, 0, 216.9783f, 0, 537, 100},  // nearly open: the right end
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.R << " + j" << c.X << " against " << c.Z0);
    const std::vector<PlotOffset> offsets = plot(c.Z0, {{c.R, c.X}}, 5);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_FLOAT_EQ(offsets[0].dx, c.dx);
    EXPECT_FLOAT_EQ(offsets[0].dy, c.dy);
    for (const auto& [x, y] : marker_pixels(c.x, c.y)) {
      EXPECT_TRUE(last_seen().get(x, y)) << x << "," << y;
    }
  }
  // The marker's diagonals around the centre and the top are not chart
  // pixels (its upright strokes there lie on the resistance-1 circle and
  // the reactance-1 arcs).
  const PixelPlane chart = on_screen(chart_->clean_chart());
  EXPECT_FALSE(chart.get(321, 99));
  EXPECT_FALSE(chart.get(319, 101));
  EXPECT_FALSE(chart.get(321, 11));
}

TEST_F(SmithChartTest, JoinedPointsForStyleS) {
  const std::vector<TrialImpedance> points = {{50, 0}, {0, 50}, {50, -50}};
  // (320, 100), (320, 10), (363, 136): S joins 1-2 and 2-3, never 1-3.
  for (const char* style : {"D", "S"}) {
    SCOPED_TRACE(style);
    Screen screen;
    ScriptedFrontEnd keyboard(screen);
    keyboard.answers = {style};
    keyboard.keys = {' '};
    SmithChart chart(keyboard, folder_);
    const char plot_style = chart.draw_chart();
    chart.plot_points(50, points, plot_style, 0);
    const PixelPlane& seen = keyboard.at_keys.back();
    const PixelPlane clean = on_screen(chart.clean_chart());
    const bool joined = plot_style == 'S';
    for (const auto& [x, y] : {std::pair{320, 50}, {320, 30}, {320, 80}}) {  // on 1-2
      EXPECT_FALSE(clean.get(x, y));
      EXPECT_EQ(seen.get(x, y), joined) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{334, 50}, {349, 94}}) {  // on 2-3
      EXPECT_FALSE(clean.get(x, y));
      EXPECT_EQ(seen.get(x, y), joined) << x << "," << y;
    }
    EXPECT_FALSE(seen.get(342, 118));  // halfway along 1-3
  }
}

TEST_F(SmithChartTest, CleanAndLastCharts) {
  draw("D");
  // The first plot starts from the last chart, still the clean one.
  plot(50, {{50, 0}}, 0);
  EXPECT_TRUE(last_seen().get(321, 99));
  EXPECT_TRUE(on_screen(chart_->last_chart()).get(321, 99));
  EXPECT_FALSE(on_screen(chart_->clean_chart()).get(321, 99));

  // Choice 5 adds to the last chart; so does any choice but 4.
  plot(50, {{0, 50}}, 5);
  EXPECT_TRUE(last_seen().get(321, 99));
  EXPECT_TRUE(last_seen().get(321, 11));
  plot(50, {{50, -50}}, 3);
  EXPECT_TRUE(last_seen().get(321, 99));
  EXPECT_TRUE(last_seen().get(363, 138));

  // Choice 4 starts again from the clean chart and leaves the new last chart.
  plot(50, {{75, 0}}, 4);  // (363.4 -> 363, 100)
  EXPECT_FALSE(last_seen().get(321, 99));
  EXPECT_FALSE(last_seen().get(321, 11));
  EXPECT_TRUE(last_seen().get(363, 98));
  EXPECT_FALSE(on_screen(chart_->clean_chart()).get(363, 98));
  EXPECT_EQ(on_screen(chart_->last_chart()), [&] {
    PixelPlane chart = last_seen();
    PixelPlane inside;
    display::put_image(inside, 80, 9, display::get_image(chart, 80, 9, 560, 191));
    return inside;
  }());
  plot(50, {{50, 0}}, 5);
  EXPECT_TRUE(last_seen().get(363, 98));
  EXPECT_FALSE(last_seen().get(321, 11));
}

TEST_F(SmithChartTest, TopBandRestored) {
  draw("D");
  screen_.clear_screen();
  screen_.locate(1, 1);
  screen_.print_text(" 1 SERIES C");
  screen_.locate(4, 5);
  screen_.print_text("C (PF)? 100");
  screen_.locate(5, 1);
  screen_.print_text("EEEE");
  screen_.locate(6, 1);
  screen_.print_text("FREQ");
  plot(50, {{50, 0}}, 0);

  EXPECT_EQ(screen_.row_text(1), " 1 SERIES C");
  EXPECT_EQ(screen_.row_text(4), "    C (PF)? 100");
  // Row 5 is cut through its middle, row 6 and the chart are gone.
  EXPECT_EQ(screen_.screen_char(5, 1), 0);
  EXPECT_EQ(screen_.row_text(6), "");
  EXPECT_FALSE(screen_.pixels().get(320, 100));
  EXPECT_EQ(screen_.row(), 1);
  EXPECT_EQ(screen_.column(), 1);
}

TEST_F(SmithChartTest, NoteAndKeyWait) {
  draw("D");
  keyboard_.keys = {kScreenDumpKey, kScreenDumpKey, 'x'};
  chart_->plot_points(50, std::vector<TrialImpedance>{{50, 0}}, 'D', 0);
  EXPECT_TRUE(keyboard_.keys.empty());  // dumps do not end the wait
  ASSERT_EQ(keyboard_.pauses, std::vector<int>{2});
  EXPECT_EQ(row_of(keyboard_.at_pauses.back(), 1),
            "<PRT SCN> FOR SCREEN DUMP TO PRINTER OR ANY KEY TO CONTINUE");
  // Each Ctrl-P wrote a dump of the screen as it stood at the key.
  EXPECT_TRUE(fs::exists(folder_ / "MATCHCHART-001.png"));
  EXPECT_TRUE(fs::exists(folder_ / "MATCHCHART-002.png"));
  EXPECT_FALSE(fs::exists(folder_ / "MATCHCHART-003.png"));
  ASSERT_EQ(keyboard_.at_keys.size(), 3u);
  for (const PixelPlane& seen : keyboard_.at_keys) {
    EXPECT_EQ(row_of(seen, 1), "");  // the note is gone before a dump
    EXPECT_TRUE(seen.get(321, 99));
    EXPECT_TRUE(seen.get(103, 100));
  }
  EXPECT_TRUE(keyboard_.told.empty());
}

TEST_F(SmithChartTest, PointOnTheWrongSideOfZ0) {
  draw("D");
  // Z0 + R = 0 with X = 0: D is 0.
  keyboard_.keys = {' '};
  try {
    chart_->plot_points(50, std::vector<TrialImpedance>{{50, 0}, {-50, 0}}, 'D', 0);
    ADD_FAILURE() << "no fault";
  } catch (const display::Fault& fault) {
    EXPECT_EQ(fault.number(), display::FaultNumber::DivisionByZero);
  }
  // A negative resistance lands far off the screen: clipped, nothing else.
  Screen screen;
  ScriptedFrontEnd keyboard(screen);
  keyboard.answers = {"D"};
  keyboard.keys = {' '};
  SmithChart chart(keyboard, folder_);
  chart.draw_chart();
  const std::vector<PlotOffset> offsets =
      chart.plot_points(50, std::vector<TrialImpedance>{{-49, 0}}, 'D', 0);
  EXPECT_FLOAT_EQ(offsets[0].dx, -21483);
  EXPECT_EQ(on_screen(chart.last_chart()), on_screen(chart.clean_chart()));
}

TEST_F(SmithChartTest, VswrCircles) {
  draw("D");
  screen_.clear_screen();
  for (int row = 16; row <= 24; ++row) {
    screen_.locate(row, 1);
    screen_.print_text("ROW TEXT");
  }
  keyboard_.answers = {"0.5", "3"};
  keyboard_.keys = {' '};
  screen_.locate(24, 1);
  chart_->vswr_circle();

  // Rows 18 to 23 were erased before the question on row 21; 0.5 is asked
  // again on the next row.
  ASSERT_EQ(keyboard_.at_questions.size(), 3u);  // the plot style, then two
  const PixelPlane& asked = keyboard_.at_questions[1];
  EXPECT_EQ(row_of(asked, 17), "ROW TEXT");
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(row_of(asked, row), row == 21 ? "WHAT VALUE OF VSWR CIRCLE DO YOU WANT TO PLOT?"
                                            : "")
        << row;
  }
  EXPECT_EQ(row_of(asked, 24), "ROW TEXT");
  EXPECT_EQ(row_of(keyboard_.at_questions[2], 22), "WHAT VALUE OF VSWR CIRCLE DO YOU WANT TO PLOT?");

  // VSWR 3: radius 108.5, drawn 108 x 45 around the centre.
  const PixelPlane& seen = last_seen();
  for (const auto& [x, y] : {std::pair{320, 55}, {320, 145}, {428, 99}, {212, 99}}) {
    EXPECT_TRUE(seen.get(x, y)) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{320, 54}, {320, 146}, {429, 99}, {211, 99}}) {
    EXPECT_FALSE(seen.get(x, y)) << x << "," << y;
  }
  // The circle stays on the last chart.
  EXPECT_TRUE(on_screen(chart_->last_chart()).get(320, 55));
  plot(50, {{50, 0}}, 5);
  EXPECT_TRUE(last_seen().get(320, 55));
  plot(50, {{50, 0}}, 4);
  EXPECT_FALSE(last_seen().get(320, 55));
}

TEST_F(SmithChartTest, VswrOfOneIsTheCentre) {
  draw("D");
  screen_.clear_screen();
  keyboard_.answers = {"1"};
  keyboard_.keys = {' '};
  chart_->vswr_circle();
  const PixelPlane clean = on_screen(chart_->clean_chart());
  const PixelPlane seen = [&] {
    PixelPlane inside;
    display::put_image(inside, 80, 9, display::get_image(last_seen(), 80, 9, 560, 191));
    return inside;
  }();
  EXPECT_TRUE(seen.get(320, 100));
  EXPECT_EQ(seen, clean);  // the centre is on the axis already
}

}  // namespace
}  // namespace matchchart
