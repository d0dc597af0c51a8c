// The whole program run headless in-process from a typed script: the plot of
// the load, Ctrl-P screen dumps while the plot waits for its key (decoded
// with libpng and compared pixel by pixel with the screen model), the dump
// that cannot be written, and the offsets kept in the table.
#include "programs/matchchart/program.hpp"

#include <png.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "programs/matchchart/display/picture_test_support.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "programs/matchchart/display/headless.hpp"
#include "programs/matchchart/program_flow.hpp"
#include "tests/temporary_folder.hpp"

namespace matchchart {
namespace {

using display::testing_support::decode;
using display::testing_support::marker_pixels;

namespace fs = std::filesystem;
using display::PixelPlane;
using display::Screen;

/// The headless front end, also keeping the screen at every Ctrl-P (which
/// dumps it), the text of row 25 at every key wait and the lines told to the
/// user; `before_key` runs before each key wait with its number (0, 1, ...).
class WatchedHeadless : public display::Headless {
 public:
  using Headless::Headless;

  int next_key() override {
    if (before_key) before_key(static_cast<int>(bottom_rows.size()));
    bottom_rows.push_back(screen().row_text(Screen::kRows));
    const int key = Headless::next_key();
    if (key == kScreenDumpKey) at_dumps.push_back(screen().pixels());
    return key;
  }
  void tell_user(std::string_view line) override { told.emplace_back(line); }

  std::function<void(int)> before_key;
  std::vector<PixelPlane> at_dumps;
  std::vector<std::string> bottom_rows;
  std::vector<std::string> told;
};

/// The program on a headless front end reading the lines of `script`.
struct ScriptedProgram {
  ScriptedProgram(const std::string& script, const fs::path& dump_folder)
      : input(std::tmpfile()), output(std::tmpfile()), headless(screen, input, output) {
    std::fwrite(script.data(), 1, script.size(), input);
    std::rewind(input);
    program.dump_folder = dump_folder;
  }
  ~ScriptedProgram() {
    std::fclose(input);
    std::fclose(output);
  }
  /// Everything written to standard output: the frames.
  std::string frames() const {
    std::rewind(output);
    std::string out;
    for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) out += static_cast<char>(c);
    return out;
  }

  std::FILE* input;
  std::FILE* output;
  Screen screen;
  WatchedHeadless headless;
  display::Printer printer{"/nonexistent/MATCHCHART.PRN"};
  Program program{headless, printer};
};

// Display mode 2, style D, Z0 = 50 and a matched load at 10 MHz, plotted;
// then `key_lines` at the plot's key wait, and the end of the program.
std::string script_with_keys(const std::string& key_lines) {
  return "2\nD\n50\n1\n10\n50,0\nY\nN\nY\n" + key_lines + "14\nN\n";
}

class ProgramTest : public test_support::TemporaryFolderTest {};

TEST_F(ProgramTest, CtrlPDumpsTheWaitingPlotAndKeepsWaiting) {
  ScriptedProgram run(script_with_keys("\x10\n\x10\n\n"), folder_);
  const Outcome outcome = run_to_end(run.program);
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_NE(run.frames().find("GOOD-BY"), std::string::npos);

  // Both Ctrl-P lines dumped the plot: neither was taken as the key.
  ASSERT_EQ(run.headless.at_dumps.size(), 2u);
  EXPECT_TRUE(fs::exists(folder_ / "MATCHCHART-001.png"));
  EXPECT_TRUE(fs::exists(folder_ / "MATCHCHART-002.png"));
  EXPECT_FALSE(fs::exists(folder_ / "MATCHCHART-003.png"));

  // The model of the plot: the clean chart on a cleared screen (the note on
  // row 1 erased), the matched load's marker at the centre.
  PixelPlane model;
  display::put_image(model, SmithChart::kImageLeft, SmithChart::kImageTop,
                     run.program.chart->clean_chart());
  for (const auto& [x, y] : marker_pixels(320, 100)) model.set(x, y);
  EXPECT_TRUE(run.headless.at_dumps[0] == model);
  EXPECT_TRUE(model.get(103, 100));  // the outer circle is there

  for (const char* name : {"MATCHCHART-001.png", "MATCHCHART-002.png"}) {
    SCOPED_TRACE(name);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const std::vector<png_byte> image = decode(folder_ / name, &width, &height);
    ASSERT_EQ(width, 640u);
    ASSERT_EQ(height, 480u);
    // Screen row y fills image rows floor(2.4 y) ... floor(2.4 (y + 1)) - 1.
    int mismatches = 0;
    for (int y = 0; y < 200; ++y) {
      for (int row = 12 * y / 5; row < 12 * (y + 1) / 5; ++row) {
        for (int x = 0; x < 640; ++x) {
          const png_byte expected = model.get(x, y) ? 0 : 255;
          if (image[static_cast<std::size_t>(row) * 640 + static_cast<std::size_t>(x)] != expected)
            ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
  // The matched load was plotted at the centre.
  EXPECT_EQ(run.program.points[1].dx, 0.0f);
  EXPECT_EQ(run.program.points[1].dy, 0.0f);
}

TEST_F(ProgramTest, ADumpThatCannotBeWrittenIsReportedOnRow25) {
  const fs::path missing = folder_ / "missing";
  ScriptedProgram run(script_with_keys("\x10\n\x10\n\n"), missing);
  // The folder appears after the first dump, so the second one is written.
  run.headless.before_key = [&](int wait) {
    if (wait == 1) fs::create_directory(missing);
  };
  const Outcome outcome = run_to_end(run.program);
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_NE(run.frames().find("GOOD-BY"), std::string::npos);

  // Key waits: before any dump, after the failed one, after the written one.
  ASSERT_EQ(run.headless.bottom_rows.size(), 3u);
  EXPECT_EQ(run.headless.bottom_rows[0], "");
  EXPECT_EQ(run.headless.bottom_rows[1],
            "SCREEN DUMP NOT WRITTEN: MATCHCHART-001.png: No such file or directory");
  EXPECT_EQ(run.headless.bottom_rows[2], "");
  // Told outside the screen too, since headless frames never show row 25.
  EXPECT_EQ(run.headless.told, std::vector<std::string>{
                                   "screen dump not written: MATCHCHART-001.png: No such file or directory"});
  // The written dump does not show the report of the failed one: the image
  // rows of screen rows 192 ... 199 are white.
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<png_byte> image = decode(missing / "MATCHCHART-001.png", &width, &height);
  ASSERT_EQ(image.size(), 640u * 480u);
  int inked = 0;
  for (std::size_t at = 460 * 640; at < image.size(); ++at) inked += image[at] != 255;
  EXPECT_EQ(inked, 0);
}

TEST_F(ProgramTest, OffsetsOfThePlotAreKeptPointByPoint) {
  // Z0 = 50: R = 0, X = 50 plots at (320, 10), so dx = 0 and dy = -90; an
  // open end far from Z0 (R = 1e6) at dx = 217 * (1e6 - 50) / (1e6 + 50).
  ScriptedProgram run("2\nS\n50\n2\n10\n0,50\n20\n1000000,0\nY\nN\nY\n\n14\nN\n", folder_);
  EXPECT_EQ(run_to_end(run.program).exit_status, 0);
  EXPECT_EQ(run.program.plot_style, 'S');
  EXPECT_EQ(run.program.points[1].dx, 0.0f);
  EXPECT_EQ(run.program.points[1].dy, -90.0f);
  EXPECT_NEAR(run.program.points[2].dx, 216.9783f, 1e-4);
  EXPECT_EQ(run.program.points[2].dy, 0.0f);
  EXPECT_TRUE(run.program.chart->last_chart() != run.program.chart->clean_chart());
}

}  // namespace
}  // namespace matchchart
