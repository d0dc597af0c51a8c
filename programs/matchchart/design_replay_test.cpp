// A design read back from its record: a hand-typed run through all thirteen
// sections (one discarded) is recorded, and its record typed in again shows
// exactly the frames of the hand-typed run; the points of a load typed in
// from a file are taken as typed; the last design of a record is the one
// read; a broken record is refused with its line; entries of two designs
// written at the same time are told apart, and an entry changed, cut short,
// missing or without its check line is refused with its line.
#include "programs/matchchart/design_replay.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "programs/matchchart/display/headless.hpp"
#include "programs/matchchart/program_flow.hpp"
#include "programs/matchchart/record_check.hpp"

namespace matchchart {
namespace {

/// The record text with each design as one checked entry (design names 1,
/// 2, ...), as a record whose designs were each written in one piece.
std::string with_checks(const std::string& text) {
  std::string out;
  std::string entry;
  int designs = 0;
  auto close = [&] {
    if (entry.empty()) return;
    out += entry + check_line(entry, std::to_string(designs), 1);
    entry.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size() - 1;
    const std::string line = text.substr(at, end + 1 - at);
    at = end + 1;
    if (line.starts_with("MATCHCHART DESIGN, ")) {
      close();
      ++designs;
    }
    if (line == "\n" && !entry.empty()) {
      close();
      out += line;
    } else if (line != "\n") {
      entry += line;
    }
  }
  close();
  return out;
}

struct HeadlessRun {
  std::string frames;
  std::string record;
  bool answered_all = false;
};

/// A whole headless run on `typed`, with `answers` given; the record is kept in memory.
HeadlessRun run_of(const std::string& typed, const std::vector<TypedAnswer>& answers) {
  std::FILE* input = std::tmpfile();
  std::FILE* output = std::tmpfile();
  std::fwrite(typed.data(), 1, typed.size(), input);
  std::rewind(input);
  HeadlessRun run;
  {
    display::Screen screen;
    display::Printer printer;
    display::Headless headless(screen, input, output);
    AnsweringFrontEnd answering(headless, answers, std::chrono::milliseconds(0));
    Program program(answering, printer);
    run_to_end(program);
    run.answered_all = answering.answered_all();
    run.record = program.record.text();
  }
  std::rewind(output);
  for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) run.frames += static_cast<char>(c);
  std::fclose(input);
  std::fclose(output);
  return run;
}

// Text mode, Z0 = 50, two points typed as the record's table writes them,
// then every section kind kept once with values written as the record writes
// them (".05", not "0.05"), and stop; the recorded run also tries a series R
// and discards it, which the record notes and its replay leaves out.
const std::string kLoadTyped = "50\n2\n100.000\n25.000,15.000\n200.000\n30.000,-5.000\nY\nN\n";
const std::string kSectionsTyped =
    "1\n100\n1\n"
    "2\n.05\n1\n"
    "3\n50\n.1\n1\n"
    "4\n50\n.1\n1\n"
    "5\n50\n.66\n10\n1\n"
    "6\n10\n1\n"
    "7\n1\n1\n"
    "8\n20\n.2\n1\n"
    "9\n20\n.2\n1\n"
    "10\n50\n.7\n5\nO\n1\n"
    "11\nD\n2\n1\n"
    "12\n10\n1\n"
    "13\n1000\n1\n";

TEST(DesignReplay, TheRecordTypedInShowsTheFramesOfTheHandTypedRun) {
  const HeadlessRun recorded = run_of("1\n" + kLoadTyped + "12\n5\n3\n" + kSectionsTyped + "14\nN\n", {});
  ASSERT_NE(recorded.record.find("SECTION 13 KEPT: SHUNT RESISTOR, R = 1000 OHMS"), std::string::npos) << recorded.record;
  ASSERT_NE(recorded.record.find("SECTION DISCARDED: SERIES RESISTOR, R = 5 OHMS"), std::string::npos);
  const HeadlessRun by_hand = run_of("1\n" + kLoadTyped + kSectionsTyped + "14\nN\n", {});
  DesignReplay replay = replay_design(with_checks(recorded.record), "MATCHCHART.LOG");
  EXPECT_EQ(replay.load_file, "");
  // The user answers the hardware question and, after the design, stops.
  const HeadlessRun replayed = run_of("1\n14\nN\n", replay.answers);
  EXPECT_TRUE(replayed.answered_all);
  EXPECT_EQ(replayed.frames, by_hand.frames);
  // The same record but for the time of day in its header.
  auto timeless = [](std::string record) {
    const std::size_t when = record.find(", ");
    return record.erase(when, record.find(", Z0 = ") - when);
  };
  EXPECT_EQ(timeless(replayed.record), timeless(by_hand.record));
}

TEST(DesignReplay, AnswersInTheDialoguesOrder) {
  const std::string record =
      "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 75 OHMS\n"
      "LOAD FROM FILE antenna.s1p, TYPED AS: 430 25.438097,15.12; 435 26.5,-1e-07\n"
      "LOAD\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n"
      "      430.000          25.438          15.120\n"
      "      435.000          26.500          -0.000\n"
      "SECTION 1 KEPT: TRANSFORMER, STEP UP, RATIO = 1.5\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n"
      "      430.000          38.157          22.680\n"
      "      435.000          39.750          -0.000\n";  // a design still going: no end of design
  DesignReplay replay = replay_design(with_checks(record), "MATCHCHART.LOG");
  const std::vector<std::pair<std::string, std::string>> kExpected = {
      {"WHAT IS THE CHARACTERISTIC IMPEDANCE (IN OHMS)", "75"},
      {"HOW MANY FREQUENCIES (1-10)", "2"},
      {"IN MHZ", "430"},
      {"", "25.438097,15.12"},
      {"IN MHZ", "435"},
      {"", "26.5,-1e-07"},
      {"ARE YOU SATISFIED (Y=YES)", "Y"},
      {"PRINT LOAD VALUES ON PRINTER (Y=YES)", "N"},
      {"WHAT IS YOUR CHOICE (1-15)", "11"},
      {"STEP UP OR DOWN (U OR D)", "U"},
      {"WHAT TRANSFORMATION RATIO", "1.5"},
      {"", "1"},
  };
  ASSERT_EQ(replay.answers.size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replay.answers[i].prompt, kExpected[i].first);
    EXPECT_EQ(replay.answers[i].text, kExpected[i].second);
  }
  EXPECT_EQ(replay.load_file, "antenna.s1p");
  ASSERT_EQ(replay.load.size(), 2u);
  EXPECT_EQ(replay.load[0].Z.R, 25.438097f);
  EXPECT_EQ(replay.load[1].Z.X, -1e-07f);
}

TEST(DesignReplay, TheLastDesignIsRead) {
  const std::string record =
      "MATCHCHART DESIGN, 2026-12-20 10:00:00, Z0 = 50 OHMS\nLOAD\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n       10.000          50.000           0.000\n"
      "END OF DESIGN, 0 SECTIONS KEPT\n\n"
      "MATCHCHART DESIGN, 2026-12-21 10:00:00, Z0 = 300 OHMS\nLOAD\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n       20.000          75.000           1.500\n"
      "SECTION DISCARDED: SERIES RESISTOR, R = 5 OHMS\n"
      "SECTION 1 KEPT: SHUNT CAPACITOR, C = 12.5 PF\n"
      "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n       20.000          74.000          -3.000\n"
      "END OF DESIGN, 1 SECTION KEPT\n\n";
  DesignReplay replay = replay_design(with_checks(record), "MATCHCHART.LOG");
  ASSERT_EQ(replay.answers.size(), 9u);  // Z0, count, two per point, Y, N, the choice, C, keep
  EXPECT_EQ(replay.answers[0].text, "300");
  EXPECT_EQ(replay.answers[2].text, "20.000");
  EXPECT_EQ(replay.answers[3].text, "75.000,1.500");
  EXPECT_EQ(replay.answers[6].text, "6");
  EXPECT_EQ(replay.answers[7].prompt, "WHAT IS VALUE OF C (IN PF)");
  EXPECT_EQ(replay.answers[7].text, "12.5");
}

TEST(DesignReplay, ABrokenRecordIsRefusedWithItsLine) {
  const std::string header = "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS\n";
  const std::string load = "LOAD\n     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n       10.000          50.000           0.000\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case kCases[] = {
      {"", "LOG: holds no design (a design starts with a line 'MATCHCHART DESIGN, ...')"},
      {"MATCHCHART DESIGN, today\n" + load, "LOG:1: the design's first line ends with ', Z0 = <ohms> OHMS'"},
      {"MATCHCHART DESIGN, today, Z0 = fifty OHMS\n" + load, "LOG:1: Z0 'fifty' is not a number"},
      {header + "SECTION 1 KEPT: SERIES C\n", "LOG:2: 'LOAD' and the load table come after the design's first line"},
      {header + "LOAD\n", "LOG:3: the load table holds 0 points, not 1 to 10"},
      {header + load + "SECTION 1 KEPT: SERIES WIRE, L = 1 UH\n", "LOG:5: 'SERIES WIRE' is not a section"},
      {header + load + "SECTION 1 KEPT: SERIES INDUCTOR\n", "LOG:5: SERIES INDUCTOR takes 1 values, not 0"},
      {header + load + "SECTION 1 KEPT: SERIES INDUCTOR, C = 1 PF\n", "LOG:5: 'C = 1 PF' where L = belongs"},
      {header + load + "SECTION 1 KEPT: SERIES INDUCTOR, L = a UH\n", "LOG:5: L 'a' is not a number"},
      {header + load + "SECTION 1 KEPT: TRANSFORMER, STEP SIDEWAYS, RATIO = 2\n",
       "LOG:5: 'STEP SIDEWAYS' where STEP UP or STEP DOWN belongs"},
      {header + "LOAD FROM FILE a.s1p, TYPED AS: 10 50\n" + load, "LOG:2: a point typed as '10 50' is not F R,X"},
      {header + "LOAD FROM FILE a.s1p, TYPED AS: 10 50,0; 20 50,0\n" + load,
       "LOG:6: the load's points as typed are not those of its table"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    try {
      replay_design(with_checks(c.text), "LOG");
      ADD_FAILURE() << "read";
    } catch (const DesignRecordError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  try {
    read_design_record("/nonexistent/MATCHCHART.LOG");
    ADD_FAILURE() << "read";
  } catch (const DesignRecordError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/MATCHCHART.LOG: cannot be opened for reading");
  }
}

TEST(RecordCheck, Crc32HasItsCheckValue) {
  // The standard check value of CRC-32 (the polynomial of zlib and PNG).
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32(""), 0u);
}

const std::string kHeader = "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = ";
const std::string kTable = "     FREQ (MHZ)        RS (OHMS)       XS (OHMS)\n";
std::string entry(const std::string& lines, const std::string& design, int number) {
  return lines + check_line(lines, design, number);
}
// Two designs, a and b, written at the same time into one file, entry by
// entry in turn: b's start comes last, so b is the design read.
std::string interleaved() {
  return entry(kHeader + "50 OHMS\nLOAD\n" + kTable + "       10.000          50.000           0.000\n", "a", 1) +
         entry(kHeader + "75 OHMS\nLOAD\n" + kTable + "       20.000          30.000           5.000\n", "b", 1) +
         entry("SECTION 1 KEPT: SERIES INDUCTOR, L = .1 UH\n" + kTable, "a", 2) +
         entry("SECTION 1 KEPT: SHUNT CAPACITOR, C = 12 PF\n" + kTable, "b", 2) +
         entry("END OF DESIGN, 1 SECTION KEPT\n", "a", 3) + "\n" +
         entry("SECTION 2 KEPT: SERIES RESISTOR, R = 10 OHMS\n" + kTable, "b", 3) +
         entry("END OF DESIGN, 2 SECTIONS KEPT\n", "b", 4) + "\n";
}

TEST(RecordCheck, EntriesOfAnotherDesignWrittenMeanwhileArePassedOver) {
  const DesignReplay replay = replay_design(interleaved(), "LOG");
  std::vector<std::string> texts;
  for (const TypedAnswer& a : replay.answers) texts.push_back(a.text);
  // b's Z0 and load, then b's own shunt C and series R; nothing of a's.
  EXPECT_EQ(texts, (std::vector<std::string>{"75", "1", "20.000", "30.000,5.000", "Y", "N", "6", "12", "1", "12",
                                             "10", "1"}));
}

TEST(RecordCheck, AnEntryChangedCutMissingOrUncheckedIsRefusedWithItsLine) {
  const std::string good = interleaved();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Line numbers: a's start is lines 1-5 (its check on 5), b's 6-10, a's
  // section 11-13, b's section 14-16, a's end 17-18 and a blank, b's second
  // section 20-22, b's end 23-24.
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string changed = "LOG:16: the entry that this line closes is not as it was written (its check does not "
                              "match): it was changed, or cut short, after it was written";
  const Case kCases[] = {
      {"a value changed", replaced("C = 12 PF", "C = 13 PF"), changed},
      {"a line lost", replaced("SECTION 1 KEPT: SHUNT CAPACITOR, C = 12 PF\n", ""),
       "LOG:15: the entry that this line closes is not as it was written (its check does not match): it was "
       "changed, or cut short, after it was written"},
      {"an entry lost", replaced(entry("SECTION 1 KEPT: SHUNT CAPACITOR, C = 12 PF\n" + kTable, "b", 2), ""),
       "LOG:19: entry 3 of design b where entry 2 belongs: the design is not whole"},
      {"cut short", good + "SECTION 3 KEPT: SERIES RESISTOR\n",
       "LOG:26: this entry has no check line after it: it was cut short (a run ended while writing it?) or added "
       "by hand"},
      {"not a check line", replaced(check_line("SECTION 1 KEPT: SHUNT CAPACITOR, C = 12 PF\n" + kTable, "b", 2),
                                    "CHECK b two 12345678\n"),
       "LOG:16: 'CHECK b two 12345678' is not a check line (CHECK DESIGN N CRC)"},
      {"no checks at all", kHeader + "50 OHMS\nLOAD\n" + kTable + "       10.000          50.000           0.000\n",
       "LOG:1: the design has no check lines: it was not written whole by this version of matchchart, so it "
       "cannot be typed in"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      replay_design(c.text, "LOG");
      ADD_FAILURE() << "read";
    } catch (const DesignRecordError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace matchchart
