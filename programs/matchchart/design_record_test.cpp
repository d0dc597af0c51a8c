// The design record of whole headless runs, line by line: the header with a
// fixed clock, the load table, two kept sections with the values typed and
// the tables they give (checked by hand: 50 + 10 = 60 ohms, then a 4:1 step
// down to 15 ohms), a discarded one noted, and the end of the design; the
// file on disk the same after every step; a file that cannot be written
// told once while the design goes on.
#include "programs/matchchart/design_record.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "programs/matchchart/display/headless.hpp"
#include "programs/matchchart/design_replay.hpp"
#include "programs/matchchart/program_flow.hpp"
#include "programs/matchchart/record_check.hpp"
#include "tests/temporary_folder.hpp"

namespace matchchart {
namespace {

namespace fs = std::filesystem;

std::tm fixed_time() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 21;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The record's lines without its check lines, after checking that each
/// closes the entry before it: the design's name the same throughout, the
/// entries numbered from 1, each check the CRC of its entry.
std::string without_checks(const std::string& text) {
  std::string out;
  std::string entry;
  std::string design;
  int number = 0;
  for (const std::string& line : lines_of(text)) {
    const std::optional<EntryCheck> check = read_check_line(line);
    if (!check) {
      out += line + "\n";
      // The blank line after a design's end follows its check line.
      if (!line.empty()) entry += line + "\n";
      continue;
    }
    if (check->number == 1) design = check->design;
    EXPECT_EQ(check->design, design);
    EXPECT_EQ(check->number, check->number == 1 ? 1 : number + 1);
    number = check->number;
    EXPECT_EQ(check->crc, entry_crc(entry, check->design, check->number)) << entry;
    entry.clear();
  }
  EXPECT_EQ(entry, "") << "lines after the last check line";
  return out;
}

/// Runs the program headless on `script` with the record going to `file`;
/// returns the lines it told the user.
struct RecordedRun {
  RecordedRun(const std::string& script, const fs::path& file)
      : input(std::tmpfile()), output(std::tmpfile()), headless(screen, input, output) {
    std::fwrite(script.data(), 1, script.size(), input);
    std::rewind(input);
    program.record = DesignRecord(file, fixed_time, [this](std::string_view line) {
      told.emplace_back(line);
    });
  }
  ~RecordedRun() {
    std::fclose(input);
    std::fclose(output);
  }

  std::FILE* input;
  std::FILE* output;
  display::Screen screen;
  display::Headless headless;
  display::Printer printer{"/nonexistent/MATCHCHART.PRN"};
  Program program{headless, printer};
  std::vector<std::string> told;
};

// Z0 = 50, loads 50 + j0 at 10 MHz and 25 - j10 at 20 MHz; series R 10 kept,
// series R 5 discarded, a 4:1 step-down transformer kept, then stop.
const char* kScript =
    "1\n50\n2\n10\n50,0\n20\n25,-10\nY\nN\n"
    "12\n10\n1\n"
    "12\n5\n3\n"
    "11\nd\n4\n1\n"
    "14\nN\n";

const std::vector<std::string> kExpected = {
    "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS",
    "LOAD",
    "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)",
    "       10.000          50.000           0.000",
    "       20.000          25.000         -10.000",
    "SECTION 1 KEPT: SERIES RESISTOR, R = 10 OHMS",
    "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)",
    "       10.000          60.000           0.000",
    "       20.000          35.000         -10.000",
    "SECTION DISCARDED: SERIES RESISTOR, R = 5 OHMS",
    "SECTION 2 KEPT: TRANSFORMER, STEP DOWN, RATIO = 4",
    "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)",
    "       10.000          15.000           0.000",
    "       20.000           8.750          -2.500",
    "END OF DESIGN, 2 SECTIONS KEPT",
    "",
};

class DesignRecordTest : public test_support::TemporaryFolderTest {};

TEST_F(DesignRecordTest, KeptSectionsDiscardsAndTablesLineByLine) {
  const fs::path file = folder_ / DesignRecord::kFileName;
  RecordedRun run(kScript, file);
  EXPECT_EQ(run_to_end(run.program).exit_status, 0);
  const std::vector<std::string> lines = lines_of(without_checks(file_text(file)));
  ASSERT_EQ(lines.size(), kExpected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], kExpected[i]) << "line " << i + 1;
  EXPECT_EQ(run.program.record.text(), without_checks(file_text(file)));
  EXPECT_TRUE(run.told.empty());
}

TEST_F(DesignRecordTest, EachKeepIsOnDiskBeforeTheNextQuestion) {
  // The input ends at the section menu after the transformer was kept: the
  // record holds everything up to that keep, and no end of design.
  const fs::path file = folder_ / DesignRecord::kFileName;
  std::string script = kScript;
  script.resize(script.size() - std::string("14\nN\n").size());
  RecordedRun run(script, file);
  EXPECT_EQ(run_to_end(run.program).exit_status, 0);
  const std::vector<std::string> lines = lines_of(without_checks(file_text(file)));
  EXPECT_EQ(lines, std::vector<std::string>(kExpected.begin(), kExpected.end() - 2));
}

TEST_F(DesignRecordTest, ASecondRunAppendsASecondDesign) {
  const fs::path file = folder_ / DesignRecord::kFileName;
  RecordedRun run("1\n50\n1\n10\n50,0\nY\nN\n14\nY\n75\n1\n10\n75,0\nY\nN\n14\nN\n", file);
  EXPECT_EQ(run_to_end(run.program).exit_status, 0);
  EXPECT_EQ(lines_of(without_checks(file_text(file))),
            (std::vector<std::string>{
                "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS", "LOAD",
                "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)",
                "       10.000          50.000           0.000", "END OF DESIGN, 0 SECTIONS KEPT", "",
                "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 75 OHMS", "LOAD",
                "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)",
                "       10.000          75.000           0.000", "END OF DESIGN, 0 SECTIONS KEPT", ""}));
}

TEST_F(DesignRecordTest, AFileThatCannotBeWrittenIsToldOnceAndTheDesignGoesOn) {
  const fs::path file = folder_ / "missing" / DesignRecord::kFileName;
  RecordedRun run(kScript, file);
  EXPECT_EQ(run_to_end(run.program).exit_status, 0);
  EXPECT_EQ(run.told, std::vector<std::string>{"design record not written: " + file.string() +
                                               ": No such file or directory"});
  EXPECT_FALSE(fs::exists(file));
  // The record is still kept in memory, for the terminal's scroll-back.
  EXPECT_EQ(lines_of(run.program.record.text()), kExpected);
}

// A symlink planted at the record's name is not written through: the
// target keeps its bytes, the user is told why once, the design goes on.
TEST_F(DesignRecordTest, ASymlinkAtTheNameIsRefusedNotFollowed) {
  const fs::path victim = folder_ / "victim";
  std::ofstream(victim) << "keep";
  const fs::path file = folder_ / DesignRecord::kFileName;
  fs::create_symlink(victim, file);
  RecordedRun run(kScript, file);
  EXPECT_EQ(run_to_end(run.program).exit_status, 0);
  EXPECT_EQ(run.told, std::vector<std::string>{"design record not written: " + file.string() +
                                               ": it is a symbolic link, which is not followed; remove it or "
                                               "start in another folder"});
  std::ifstream in(victim);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "keep");
  EXPECT_EQ(lines_of(run.program.record.text()), kExpected);
}

// A load typed in from a Touchstone file is named, with its points as
// typed, in the design it was typed into; not when the user typed another
// load instead, and not in a second design of the same run.
TEST_F(DesignRecordTest, ALoadFromAFileIsNamedWithItsPointsAsTyped) {
  const std::vector<LoadPoint> load{{10, {50, 0}}, {20, {25, -10}}};
  const std::string named = "LOAD FROM FILE antenna.s1p, TYPED AS: 10 50,0; 20 25,-10";
  struct Case {
    const char* what;
    std::string script;
    int named_lines;
  };
  const Case kCases[] = {
      {"accepted as typed", "1\n50\n2\n10\n50,0\n20\n25,-10\nY\nN\n14\nN\n", 1},
      {"another load typed instead", "1\n50\n2\n10\n50,0\n20\n25,-9\nY\nN\n14\nN\n", 0},
      {"two designs in one run", "1\n50\n2\n10\n50,0\n20\n25,-10\nY\nN\n14\nY\n50\n2\n10\n50,0\n20\n25,-10\nY\nN\n14\nN\n", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path file = folder_ / (std::string(c.what) + ".log");
    RecordedRun run(c.script, file);
    run.program.record.load_from_file("antenna.s1p", load);
    EXPECT_EQ(run_to_end(run.program).exit_status, 0);
    const std::vector<std::string> lines = lines_of(without_checks(file_text(file)));
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS");
    EXPECT_EQ(lines[1], c.named_lines ? named : "LOAD");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), named), c.named_lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "END OF DESIGN, 0 SECTIONS KEPT"),
              std::string(c.what) == "two designs in one run" ? 2 : 1);
  }
}

// Two runs at once in one folder, their steps in turn: every entry lands
// whole, and the record read back gives the later run's design alone, not a
// mix of both.
TEST_F(DesignRecordTest, TwoRunsAtOnceAppendWholeEntriesAndTheLastDesignReadsBack) {
  const fs::path file = folder_ / DesignRecord::kFileName;
  WorkingTable first{};
  first[1].frequency = 10;
  first[1].R = 50;
  WorkingTable second{};
  second[1].frequency = 20;
  second[1].R = 30;
  second[1].X = 5;
  DesignRecord a(file, fixed_time, {});
  DesignRecord b(file, fixed_time, {});
  a.start(50, first, 1);
  b.start(75, second, 1);
  a.keep("SERIES INDUCTOR, L = .1 UH", first, 1);
  b.keep("SHUNT CAPACITOR, C = 12 PF", second, 1);
  a.finish();
  b.keep("SERIES RESISTOR, R = 10 OHMS", second, 1);
  b.finish();
  const std::string text = file_text(file);
  const DesignReplay replay = replay_design(text, file.string());
  std::vector<std::string> texts;
  for (const TypedAnswer& answer : replay.answers) texts.push_back(answer.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"75", "1", "20.000", "30.000,5.000", "Y", "N", "6", "12", "1", "12",
                                             "10", "1"}));
}

TEST(DesignRecordNumbers, TheScreensFormWithoutItsBlanks) {
  struct Case {
    float value;
    const char* text;
  };
  const Case kCases[] = {{100, "100"}, {-2.5f, "-2.5"}, {0.5f, ".5"}, {0, "0"}, {1.5e8f, "1.5E+08"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DesignRecord::number_text(c.value), c.text);
  }
}

}  // namespace
}  // namespace matchchart
