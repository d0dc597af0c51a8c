// lumpcalc's command line run as a user runs it. Expected figures are the
// dialogue's formulas worked in double precision with twopi = 6.2832 (the
// program's own constant), and the dialogue's printed values for the same
// inputs (62.832, 15.915, 50.329, 2500 and 2501, 8.333 and 6.250).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::command_line_text;
using cli::testing::ExpectedField;
using cli::testing::RowCase;

const cli::testing::ProgramUnderTest lumpcalc{PROGRAM_PATH};

const char kNoLoss[] = "Q of 0.01 or less: no loss resistances";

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
    {{"reactance", "--l", "0", "--z", "50"}, {{{"L_nH", 0}, {"Z_ohm", 50}, {"error", "REAL divide by zero"}}}, 1},
    {{"resonance", "--l", "100n", "--c", "100p"}, {{{"F_MHz", 50.32909441}, {"L_nH", 100}, {"C_pF", 100}}}, 0},
    {{"resonance", "--f", "435M", "--c", "10p"}, {{{"F_MHz", 435}, {"L_nH", 13.38627425}, {"C_pF", 10}}}, 0},
    {{"resonance", "--f", "435M", "--l", "100n"}, {{{"C_pF", 1.338627425}}}, 0},
    {{"resonance", "--l", "-100n", "--c", "100p"}, {{{"error", "SQRT of negative argument"}}}, 1},
    {{"loss", "--q", "50", "--z", "62.832"}, {{{"Z_ohm", 62.832}, {"Q", 50}, {"Rse_ohm", 1.25664}, {"Rpe_ohm", 3142.85664}}}, 0},
    {{"loss", "--q", "50", "--l", "100n", "--f", "100M"},
     {{{"F_MHz", 100}, {"L_nH", 100}, {"Z_ohm", 62.832}, {"Rse_ohm", 1.25664}, {"Rpe_ohm", 3142.85664}}}, 0},
    {{"loss", "--q", "0.01", "--z", "50"}, {{{"Z_ohm", 50}, {"error", kNoLoss}}}, 1},
    {{"series-to-parallel", "--rs", "20", "--xs", "40"},
     {{{"Rs_ohm", 20}, {"Xs_ohm", 40}, {"Rp_ohm", 100}, {"Xp_ohm", 50}}}, 0},
    {{"series-to-parallel", "--rs", "3", "--xs", "4"}, {{{"Rp_ohm", 8.333333333}, {"Xp_ohm", 6.25}}}, 0},
    {{"series-to-parallel", "--rs", "3", "--xs", "-4"}, {{{"Rp_ohm", 8.333333333}, {"Xp_ohm", -6.25}}}, 0},
    {{"series-to-parallel", "--rs", "0", "--xs", "4"}, {{{"Rs_ohm", 0}, {"error", "REAL divide by zero"}}}, 1},
    {{"parallel-to-series", "--rp", "100", "--xp", "50"},
     {{{"Rp_ohm", 100}, {"Xp_ohm", 50}, {"Rs_ohm", 20}, {"Xs_ohm", 40}}}, 0},
    {{"parallel-to-series", "--rp", "8.333333", "--xp", "6.25"}, {{{"Rs_ohm", 3}, {"Xs_ohm", 4}}}, 0},
    {{"parallel-to-series", "--rp", "0", "--xp", "0"}, {{{"error", "REAL divide by zero"}}}, 1},
};

TEST(LumpcalcCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

TEST(LumpcalcCommandLine, FieldsComeInOneOrderWhicheverIsSolved) {
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"reactance", "--f", "100M", "--l", "100n", "--q", "50", "--csv"},
        std::vector<std::string>{"reactance", "--z", "62.832", "--l", "100n", "--q", "50", "--csv"},
        std::vector<std::string>{"reactance", "--z", "62.832", "--f", "100M", "--q", "50",
                                 "--element", "L", "--csv"}}) {
    SCOPED_TRACE(command_line_text(arguments));
    auto run = lumpcalc(arguments);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "F_MHz,L_nH,Z_ohm,Q,Rse_ohm,Rpe_ohm");
  }
}

TEST(LumpcalcCommandLine, TableOfOneRow) {
  auto run = lumpcalc({"reactance", "--l", "100n", "--f", "100M"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "  F    L       Z\n"
            "MHz   nH    ohms\n"
            "100  100  62.832\n");
}

TEST(LumpcalcCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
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
      {{"convert"}, "lumpcalc: 'convert' is not a command; the commands are reactance, resonance, "
                    "loss, series-to-parallel, parallel-to-series\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

TEST(LumpcalcCommandLine, HelpAndVersion) {
  auto top = lumpcalc({"--help"});
  EXPECT_EQ(top.status, 0);
  for (const char* command :
       {"reactance", "resonance", "loss", "series-to-parallel", "parallel-to-series"}) {
    EXPECT_NE(top.out.find(command), std::string::npos) << command;
  }
  auto help = lumpcalc({"reactance", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("lumpcalc reactance --l 100n --f 100M"), std::string::npos) << help.out;
  auto version = lumpcalc({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("lumpcalc (rfkit) ", 0), 0u) << version.out;
}

}  // namespace
