// lumpcalc's command line run as a user runs it. Expected figures are the
// dialogue's formulas worked in double precision with twopi = 6.2832 (the
// program's own constant), and the dialogue's printed values for the same
// inputs (62.832, 15.915, 50.329, 2500 and 2501, 8.333 and 6.250).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/csv_reader.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::command_line_text;
using cli::testing::ExpectedField;
using cli::testing::RowCase;

// Called like a function with the arguments; the result carries the exit status and the text of
// both output streams. PROGRAM_PATH has to be defined by the build.
const cli::testing::ProgramUnderTest lumpcalc{PROGRAM_PATH};

// These two texts repeat the ones in command_line.cpp, which sit in an unnamed namespace and
// cannot be reached from here. A change of wording has to be made in both places.
const char kNoLoss[] = "Q of 0.01 or less: no loss resistances";
const char kZeroReactance[] = "Z = 0: a capacitor's reactance reaches 0 only at an infinite frequency or capacitance";

// Each case holds the arguments, the expected fields of each output row and the exit status. A
// field's name joins the row's name and unit, as in F_MHz, and Q has no unit and so no suffix.
// Many cases list only part of the row, usually the solved value. A row with an error comes with
// status 1, while a row with a note keeps 0. As a worked figure, 10 pF at 100 MHz gives 1e6 /
// (6.2832 · 100 · 10) = 159.1545709 ohms.
const RowCase kCases[] = {
    {{"reactance", "--l", "100n", "--f", "100M"}, {{{"F_MHz", 100}, {"L_nH", 100}, {"Z_ohm", 62.832}}}, 0},
    {{"reactance", "--l", "100nH", "--z", "62.832"}, {{{"F_MHz", 100}, {"L_nH", 100}, {"Z_ohm", 62.832}}}, 0},
    {{"reactance", "--f", "100MHz", "--z", "62.832", "--element", "L"}, {{{"L_nH", 100}}}, 0},
    {{"reactance", "--c", "100p", "--f", "100M"}, {{{"F_MHz", 100}, {"C_pF", 100}, {"Z_ohm", 15.91545709}}}, 0},
    {{"reactance", "--f", "100M", "--z", "50", "--element", "capacitor"},
     {{{"F_MHz", 100}, {"C_pF", 31.83091418}, {"Z_ohm", 50}}}, 0},
    {{"reactance", "--c", "10p", "--f", "100M", "--q", "200"},
     {{{"Z_ohm", 159.1545709}, {"Q", 200}, {"Rse_ohm", 0.7957728546}, {"Rpe_ohm", 31831.70996}}}, 0},
    {{"reactance", "--z", "50", "--l", "100n", "--q", "0.02"},
     {{{"F_MHz", 79.57728546}, {"Q", 0.02}, {"Rse_ohm", 2500}, {"Rpe_ohm", 2501}}}, 0},
    // At Q = 0.01 the dialogue shows no loss resistances; the row says why.
    {{"reactance", "--z", "50", "--l", "100n", "--q", "0.01"},
     {{{"F_MHz", 79.57728546}, {"Q", 0.01}, {"note", kNoLoss}}}, 0},
    {{"reactance", "--l", "100n", "--f", "10M:30M:10M"},
     {{{"F_MHz", 10}, {"Z_ohm", 6.2832}}, {{"F_MHz", 20}, {"Z_ohm", 12.5664}}, {{"F_MHz", 30}, {"Z_ohm", 18.8496}}}, 0},
    // A capacitor's reactance reaches 0 only at an infinite frequency: the
    // division by zero is told in the user's terms, its code kept.
    {{"reactance", "--c", "10p", "--z", "0"},
     {{{"C_pF", 10}, {"Z_ohm", 0}, {"error", kZeroReactance}, {"error_code", "REAL divide by zero"}}}, 1},
    {{"reactance", "--l", "100n", "--z", "0"}, {{{"F_MHz", 0}, {"L_nH", 100}, {"Z_ohm", 0}}}, 0},
    {{"resonance", "--l", "100n", "--c", "100p"}, {{{"F_MHz", 50.32909441}, {"L_nH", 100}, {"C_pF", 100}}}, 0},
    {{"resonance", "--f", "435M", "--c", "10p"}, {{{"F_MHz", 435}, {"L_nH", 13.38627425}, {"C_pF", 10}}}, 0},
    {{"resonance", "--f", "435M", "--l", "100n"}, {{{"C_pF", 1.338627425}}}, 0},
    {{"loss", "--q", "50", "--z", "62.832"}, {{{"Z_ohm", 62.832}, {"Q", 50}, {"Rse_ohm", 1.25664}, {"Rpe_ohm", 3142.85664}}}, 0},
    {{"loss", "--q", "50", "--l", "100n", "--f", "100M"},
     {{{"F_MHz", 100}, {"L_nH", 100}, {"Z_ohm", 62.832}, {"Rse_ohm", 1.25664}, {"Rpe_ohm", 3142.85664}}}, 0},
    {{"loss", "--q", "0.01", "--z", "50"}, {{{"Z_ohm", 50}, {"error", kNoLoss}}}, 1},
    {{"series-to-parallel", "--rs", "20", "--xs", "40"},
     {{{"Rs_ohm", 20}, {"Xs_ohm", 40}, {"Rp_ohm", 100}, {"Xp_ohm", 50}}}, 0},
    {{"series-to-parallel", "--rs", "3", "--xs", "4"}, {{{"Rp_ohm", 8.333333333}, {"Xp_ohm", 6.25}}}, 0},
    {{"series-to-parallel", "--rs", "3", "--xs", "-4"}, {{{"Rp_ohm", 8.333333333}, {"Xp_ohm", -6.25}}}, 0},
    {{"series-to-parallel", "--rs", "0", "--xs", "4"},
     {{{"Rs_ohm", 0}, {"error", "Rs = 0: a lossless series reactance has no finite parallel resistance (Rp "
                                "would be infinite)"},
       {"error_code", "REAL divide by zero"}}}, 1},
    {{"parallel-to-series", "--rp", "100", "--xp", "50"},
     {{{"Rp_ohm", 100}, {"Xp_ohm", 50}, {"Rs_ohm", 20}, {"Xs_ohm", 40}}}, 0},
    {{"parallel-to-series", "--rp", "8.333333", "--xp", "6.25"}, {{{"Rs_ohm", 3}, {"Xs_ohm", 4}}}, 0},
};

TEST(LumpcalcCommandLine, CsvAndJsonCarryTheFigures) {
  // The whole table goes through both formats, so a new case needs only an entry in kCases.
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// The three runs solve for Z, F and L in turn at the same operating point, and also give their
// options in different orders. They guard the erase before the set in put, on which the common
// order rests.
TEST(LumpcalcCommandLine, FieldsComeInOneOrderWhicheverIsSolved) {
  // The inner type is spelled out because a range-for cannot deduce an element type from nested
  // braces alone.
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"reactance", "--f", "100M", "--l", "100n", "--q", "50", "--csv"},
        std::vector<std::string>{"reactance", "--z", "62.832", "--l", "100n", "--q", "50", "--csv"},
        std::vector<std::string>{"reactance", "--z", "62.832", "--f", "100M", "--q", "50",
                                 "--element", "L", "--csv"}}) {
    SCOPED_TRACE(command_line_text(arguments));
    auto run = lumpcalc(arguments);
    // Only the header line is compared. If the output had no line break, find would return npos
    // and substr the whole text, so the check would fail with that text shown and not throw.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "F_MHz,L_nH,Z_ohm,Q,Rse_ohm,Rpe_ohm");
  }
}

TEST(LumpcalcCommandLine, TableOfOneRow) {
  auto run = lumpcalc({"reactance", "--l", "100n", "--f", "100M"});
  EXPECT_EQ(run.status, 0);
  // The output is compared to the last space: names above units above values, right-aligned, with
  // two spaces between columns. Z's column is six wide because of 62.832.
  EXPECT_EQ(run.out,
            "  F    L       Z\n"
            "MHz   nH    ohms\n"
            "100  100  62.832\n");
}

TEST(LumpcalcCommandLine, UsageErrorsExitTwoWithAHint) {
  // The message is what follows from the program's and command's names to the line break, so both
  // are part of what is tested.
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The first cases cover a unit of the wrong kind and the commands' own checks on which options
  // go together; the later ones cover ranges, ambiguous units and an unknown command. Negative
  // values such as -100n must be read as values, not as options. The message adds "at -100 nH" for
  // a value written with a prefix, but not for the bare -5. The sweep 100p:-100p:-50p runs 100,
  // 50, 0 and is refused at 0 pF, the first value out of range.
  const UsageCase kUsage[] = {
      {{"reactance", "--l", "10pF", "--f", "1M"},
       "lumpcalc reactance: --l takes an inductance (H), not F\n"},
      {{"reactance", "--l", "1", "--c", "1", "--f", "1"},
       "lumpcalc reactance: give --l or --c, not both\n"},
      {{"reactance", "--l", "1", "--f", "1", "--z", "1"},
       "lumpcalc reactance: give two of --f, --l (or --c) and --z; the third is worked out\n"},
      {{"reactance", "--f", "1", "--z", "1"},
       "lumpcalc reactance: with --f and --z, say which element to work out: --element L or C\n"},
      {{"reactance", "--f", "1", "--z", "1", "--element", "R"},
       "lumpcalc reactance: --element is L (inductor) or C (capacitor), not 'R'\n"},
      {{"reactance", "--f", "1", "--l", "1", "--element", "C"},
       "lumpcalc reactance: --element contradicts --l\n"},
      {{"resonance", "--f", "1"},
       "lumpcalc resonance: give two of --f, --l and --c; the third is worked out\n"},
      {{"loss", "--z", "50"}, "lumpcalc loss: --q is required\n"},
      {{"loss", "--q", "50", "--z", "50", "--f", "1"},
       "lumpcalc loss: give --z, or --f with --l or --c\n"},
      {{"series-to-parallel", "--rs", "20"}, "lumpcalc series-to-parallel: --xs is required\n"},
      // Values no element has.
      {{"reactance", "--l", "-100n", "--f", "100M"},
       "lumpcalc reactance: --l -100n is out of range at -100 nH: it must be above 0 nH\n"},
      {{"reactance", "--l", "0", "--z", "50"}, "lumpcalc reactance: --l 0 is out of range: it must be above 0 nH\n"},
      {{"reactance", "--c", "10p", "--f", "-5"},
       "lumpcalc reactance: --f -5 is out of range: it must be above 0 MHz\n"},
      {{"reactance", "--c", "10p", "--z", "-50"},
       "lumpcalc reactance: --z -50 is out of range: it must be 0 or more ohms\n"},
      {{"reactance", "--c", "10p", "--f", "100", "--q", "0"},
       "lumpcalc reactance: --q 0 is out of range: it must be above 0\n"},
      {{"resonance", "--l", "-100n", "--c", "100p"},
       "lumpcalc resonance: --l -100n is out of range at -100 nH: it must be above 0 nH\n"},
      {{"resonance", "--l", "100n", "--c", "100p:-100p:-50p"},
       "lumpcalc resonance: --c 100p:-100p:-50p is out of range at 0 pF: it must be above 0 pF\n"},
      {{"series-to-parallel", "--rs", "-3", "--xs", "4"},
       "lumpcalc series-to-parallel: --rs -3 is out of range: it must be 0 or more ohms\n"},
      {{"parallel-to-series", "--rp", "0", "--xp", "0"},
       "lumpcalc parallel-to-series: --rp 0 is out of range: it must be above 0 ohms\n"},
      // Spellings a reader could take two ways.
      {{"reactance", "--l", "100n", "--f", "100mhz"},
       "lumpcalc reactance: --f '100mhz': mhz would be millihertz; write 100MHz for megahertz, or "
       "100mHz if you mean millihertz\n"},
      {{"reactance", "--l", "100nh", "--f", "100"},
       "lumpcalc reactance: --l '100nh': units are case-sensitive as in SI; write 100nH\n"},
      {{"convert"}, "lumpcalc: 'convert' is not a command; the commands are reactance, resonance, "
                    "loss, series-to-parallel, parallel-to-series\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

// A newcomer's command lines: a bare number is in the unit the dialogue
// asks in (MHz, nH, pF, ohms). 2 pi x 435 MHz x 100 nH = 273.319 ohms and
// 2 pi x 100 MHz x 100 nH = 62.832 ohms with the program's twopi = 6.2832.
TEST(LumpcalcCommandLine, BareNumbersAreInTheDialoguesUnits) {
  // One field of the first row is checked per case, so each case names the field that its command
  // solves for.
  struct BareCase {
    std::vector<std::string> arguments;
    const char* field;
    double expected;
  };
  // The first four cases spell one operating point in four ways and must agree. MHz times nH is
  // 1e6 · 1e-9 = 1e-3, hence the division by 1000; MHz times pF is 1e-6, hence the 1e6 on top, as
  // in 1e6 / (6.2832 · 100 · 100) = 15.915 ohms. The resonance case works in henries and farads,
  // and its 1e-6 turns Hz into MHz.
  const BareCase kBare[] = {
      {{"reactance", "--l", "100n", "--f", "100"}, "Z_ohm", 62.832},
      {{"reactance", "--l", "100", "--f", "100"}, "Z_ohm", 62.832},
      {{"reactance", "--l", "100nH", "--f", "100MHz"}, "Z_ohm", 62.832},
      {{"reactance", "--l", "0.1uH", "--f", "0.1GHz"}, "Z_ohm", 62.832},
      {{"reactance", "--f", "435", "--l", "100"}, "Z_ohm", 6.2832 * 435 * 100 / 1000},
      {{"reactance", "--f", "100000k", "--c", "0.1n"}, "Z_ohm", 1e6 / (6.2832 * 100 * 100)},
      {{"reactance", "--f", "100", "--c", "100"}, "Z_ohm", 1e6 / (6.2832 * 100 * 100)},
      {{"resonance", "--l", "100", "--c", "100"}, "F_MHz", 1e-6 / (6.2832 * std::sqrt(100e-9 * 100e-12))},
      {{"loss", "--q", "50", "--z", "62.832"}, "Rpe_ohm", 62.832 * 50 + 62.832 / 50},
  };
  for (const BareCase& c : kBare) {
    // Copied because the table is const and --csv has to be appended.
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--csv");
    SCOPED_TRACE(command_line_text(arguments));
    auto run = lumpcalc(arguments);
    // Stops the test here on a failed run, with the program's own message, before its output is
    // parsed.
    ASSERT_EQ(run.status, 0) << run.err;
    auto rows = cli::testing::read_csv_objects(run.out);
    ASSERT_TRUE(rows);
    // The map's at throws for an unknown key, so the field is looked for first and the output
    // shown when it is not there.
    ASSERT_TRUE(rows->at(0).count(c.field)) << run.out;
    // The tolerance is relative because the expected figures run from about 16 to 3143 ohms; at
    // 62.832 it allows about 0.0006.
    EXPECT_NEAR(std::stod(rows->at(0).at(c.field)), c.expected, c.expected * 1e-5);
  }
  // The rule for bare numbers must also be told to the user, so the help text is checked along
  // with the arithmetic.
  auto help = lumpcalc({"reactance", "--help"});
  EXPECT_NE(help.out.find("A bare number is in the unit its option names: MHz for frequencies, nH for"),
            std::string::npos)
      << help.out;
  // The description, the unit and the bound all come from the option's declaration, so a change of
  // range there shows up here.
  EXPECT_NE(help.out.find("inductance (nH; above 0)"), std::string::npos) << help.out;
}

TEST(LumpcalcCommandLine, ABatchFileGivesOneRowPerLine) {
  std::string path = ::testing::TempDir() + "lumpcalc_batch.csv";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the program opens it. The header names the options, and an empty cell stands for
  // an option not given, so each line can solve for a different value.
  std::ofstream(path) << "l,c,f,z\n100n,,100,\n,10p,,50\n-1,,100,\n100,,435,\n";
  auto run = lumpcalc({"reactance", "--input", path, "--json"});
  // The line with L = -1 alone makes the status 1; the lines around it are still worked out, the
  // one after it included.
  EXPECT_EQ(run.status, 1);
  auto rows = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]["line"], 2);
  EXPECT_NEAR(rows[0]["Z_ohm"].get<double>(), 62.832, 1e-4);
  EXPECT_EQ(rows[1]["line"], 3);
  // 10 pF reaches 50 ohms at 1e6 / (6.2832 · 50 · 10) = 318.31 MHz.
  EXPECT_NEAR(rows[1]["F_MHz"].get<double>(), 1e6 / (6.2832 * 50 * 10), 1e-3);
  // A range error, which ends a plain run as a usage error, here stays in its own row and names
  // the line.
  EXPECT_EQ(rows[2]["error"], "line 4: --l -1 is out of range: it must be above 0 nH");
  // The bare 100 in the file counts as nH, as on the command line: 6.2832 · 435 · 100 / 1000 =
  // 273.3192.
  EXPECT_NEAR(rows[3]["Z_ohm"].get<double>(), 273.3192, 1e-3);
}

TEST(LumpcalcCommandLine, HelpAndVersion) {
  auto top = lumpcalc({"--help"});
  EXPECT_EQ(top.status, 0);
  // Repeats the list of commands in run_command_line; a command added there is not checked until
  // it is named here too.
  for (const char* command :
       {"reactance", "resonance", "loss", "series-to-parallel", "parallel-to-series"}) {
    EXPECT_NE(top.out.find(command), std::string::npos) << command;
  }
  auto help = lumpcalc({"reactance", "--help"});
  EXPECT_EQ(help.status, 0);
  // This is one of the command's examples, so rewording that example breaks the test.
  EXPECT_NE(help.out.find("lumpcalc reactance --l 100n --f 100M"), std::string::npos) << help.out;
  auto version = lumpcalc({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // version number free to change.
  EXPECT_EQ(version.out.rfind("lumpcalc (rfkit) ", 0), 0u) << version.out;
}

}  // namespace
