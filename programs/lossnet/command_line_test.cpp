// lossnet's command line run as a user runs it. The expected figures are
// published pad values (to 1e-3 ohm and 1e-3 dB), the symmetric-pad
// formulas, the old 32-bit pi-pad table, and circuits solved by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/number_lines.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::ExpectedField;
using cli::testing::RowCase;
using cli::testing::within;
using Json = nlohmann::ordered_json;

const cli::testing::ProgramUnderTest lossnet{PROGRAM_PATH};

/// A resistance known to a milliohm, as the published pad tables give them.
ExpectedField ohm(std::string name, double value) { return within(name + "_ohm", value, 1e-3); }

// The 50-ohm 10 dB pi pad with E24 values 100, 68, 100, solved by hand:
// Zp = 100‖50, Zin = 100‖(68 + Zp); from a 1 V source behind 50 ohm,
// V1 = Zin/(50 + Zin), V2 = V1·Zp/(68 + Zp), and 1/200 W is available.
const double kZp = 1 / (1 / 100.0 + 1 / 50.0);
const double kZinE24 = 1 / (1 / 100.0 + 1 / (68 + kZp));
const double kV2E24 = kZinE24 / (50 + kZinE24) * kZp / (68 + kZp);
const double kLossE24 = 10 * std::log10((1 / 200.0) / (kV2E24 * kV2E24 / 50));
const double kReturnLossE24 = -20 * std::log10(std::fabs((kZinE24 - 50) / (kZinE24 + 50)));

const char kBelow[] =
    "cannot be realised: 5 dB is below the minimum loss of 5.71948 dB between Z1 75 ohm, Z2 50 "
    "ohm";

const RowCase kCases[] = {
    // Z1 and Z2 stay as typed; R1 is at the Z1 side, here the 50-ohm one.
    {{"--z1", "50", "--z2", "75", "--loss", "6"},
     {{{"Z1_ohm", 50}, {"Z2_ohm", 75}, {"L_dB", 6}, {"Lmin_dB", 5.719475475}, {"model", "pi"},
       {"layout", "R1 shunt, at the Z1 side; R2 series; R3 shunt, at the Z2 side"},
       {"R1_ohm", 86.51711333}, {"R2_ohm", 45.74651983}, {"R3_ohm", 2386.203034},
       {"Zin_ohm", 50}, {"Zout_ohm", 75}, {"loss_dB", 6}}}, 0},
    {{"--z1", "50", "--z2", "50", "--loss", "10"},
     {{ohm("R1", 96.248), ohm("R2", 71.151), ohm("R3", 96.248), {"Zin_ohm", 50}}}, 0},
    {{"--z1", "50", "--z2", "50", "--loss", "10", "--type", "tee"},
     {{{"model", "tee"}, ohm("R1", 25.975), ohm("R2", 35.136), ohm("R3", 25.975),
       {"layout", "R1 series, at the Z1 side; R2 shunt; R3 series, at the Z2 side"}}}, 0},
    {{"--z1", "50", "--z2", "50", "--loss", "10", "--type", "bridged-tee"},
     {{{"model", "bridged-tee"}, ohm("R1", 50), ohm("R2", 108.114), ohm("R3", 50),
       ohm("R4", 23.124), {"loss_dB", 10}}}, 0},
    {{"--z1", "75", "--z2", "50", "--loss", "10"},
     {{ohm("R1", 207.435), ohm("R2", 87.142), ohm("R3", 77.107), {"Zout_ohm", 50}}}, 0},
    {{"--z1", "75", "--z2", "50", "--loss", "10", "--type", "tee"},
     {{ohm("R1", 48.634), ohm("R2", 43.033), ohm("R3", 18.078)}}, 0},
    {{"--z1", "75", "--z2", "50", "--type", "min-loss"},
     {{{"model", "min-loss L"}, ohm("R1", 43.301), ohm("R2", 86.603),
       within("loss_dB", 5.7195, 1e-4), {"Zin_ohm", 75}, {"Zout_ohm", 50}}}, 0},
    {{"--z1", "50", "--z2", "75", "--type", "min-loss"},
     {{{"layout", "R1 shunt, at the Z1 side; R2 series, at the Z2 side"}, ohm("R1", 86.603),
       ohm("R2", 43.301)}}, 0},
    // 1 W available into the 50-ohm 10 dB pi pad.
    {{"--z1", "50", "--z2", "50", "--loss", "10", "--power", "1"},
     {{within("P_R1_W", 0.5195, 1e-4), within("P_R2_W", 0.3286, 1e-4),
       within("P_R3_W", 0.0519, 1e-4), {"P_load_W", 0.1}}}, 0},
    // A third of the power in the input arm, a twelfth in each other arm.
    {{"--z1", "50", "--z2", "50", "--type", "splitter", "--power", "1"},
     {{{"model", "splitter"}, {"R1_ohm", 50.0 / 3}, {"R3_ohm", 50.0 / 3},
       within("loss_dB", 6.0206, 1e-4), {"P_R1_W", 1.0 / 3}, {"P_R2_W", 1.0 / 12},
       {"P_load_W", 0.25}, {"P_port3_W", 0.25}}}, 0},
    {{"--z1", "50", "--z2", "50", "--loss", "10", "--series", "E24"},
     {{{"R1_std_ohm", 100}, {"R2_std_ohm", 68}, {"R3_std_ohm", 100}, {"series", "E24"},
       {"Zin_std_ohm", kZinE24}, {"Zout_std_ohm", kZinE24}, {"loss_std_dB", kLossE24},
       {"RL1_std_dB", kReturnLossE24}, {"RL2_std_dB", kReturnLossE24}}}, 0},
    // A sweep: below the minimum the row fails and names it; the others come.
    {{"--z1", "75", "--z2", "50", "--loss", "5:20:5"},
     {{{"L_dB", 5}, {"Lmin_dB", 5.719475475}, {"error", kBelow}},
      {{"L_dB", 10}, {"R1_ohm", 207.4348773}, {"R2_ohm", 87.14212529}, {"R3_ohm", 77.10731457}},
      {{"L_dB", 15}},
      {{"L_dB", 20}, {"R1_ohm", 97.05235011}, {"R2_ohm", 303.1243557}, {"R3_ohm", 58.46221805}}},
     1},
    {{"--z1", "75", "--z2", "50", "--loss", "10", "--type", "bridged-tee"},
     {{{"error", "a bridged-T pad joins equal impedances only (Z1 75 ohm, Z2 50 ohm)"}}}, 1},
    {{"--z1", "50", "--z2", "50", "--loss", "0"},
     {{{"error", "between equal impedances the minimum loss is 0 dB: a direct connection, no pad"}}},
     1},
    // A value with a prefix or unit is converted to the option's unit; a
    // matched 20 dB pad passes a hundredth of the available power.
    {{"--z1", "1.5k", "--z2", "1500ohm", "--loss", "20", "--power", "500mW"},
     {{{"Z1_ohm", 1500}, {"Z2_ohm", 1500}, {"P_W", 0.5}, {"P_load_W", 0.005},
       {"Zin_ohm", 1500}}}, 0},
    // Without a loss: the minimum loss alone.
    {{"--z1", "300", "--z2", "50"}, {{{"Z1_ohm", 300}, {"Lmin_dB", 13.41522584}}}, 0},
};

TEST(LossnetCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// A batch file: one case a row, columns named as the options, each output
// row with its input line; a row that cannot be a case fails with its line
// and the other rows still come.
TEST(LossnetCommandLine, BatchInputFile) {
  char folder[] = "/tmp/lossnet-batch-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/pads.csv";
  std::ofstream(path, std::ios::binary)
      << "z1,z2,loss,type\n"
         "50,75,6,\n"
         "75,50,10,tee\n"
         "50,50,,splitter\n"
         "75,50,5,\n"
         "75,-50,10,\n"
         "1.5k,1500ohm,20,pi\n";
  cli::testing::expect_rows_in_csv_and_json(
      PROGRAM_PATH,
      RowCase{{"--input", path},
              {{{"line", 2}, {"Z1_ohm", 50}, {"Z2_ohm", 75}, {"R1_ohm", 86.51711333}},
               {{"line", 3}, {"model", "tee"}, ohm("R1", 48.634), ohm("R2", 43.033),
                ohm("R3", 18.078)},
               {{"line", 4}, {"model", "splitter"}, within("loss_dB", 6.0206, 1e-4)},
               {{"line", 5}, {"error", kBelow}},
               {{"line", 6}, {"error", "line 6: --z2 -50 is out of range: it must be above 0 ohms"}},
               // Symmetric 20 dB pi: shunts Z·11/9, series Z·99/20.
               {{"line", 7}, {"R1_ohm", 1500.0 * 11 / 9}, {"R2_ohm", 1500.0 * 99 / 20}}},
              1});
  std::remove(path.c_str());
  rmdir(folder);
}

// A loss given as exactly the minimum gives the L pad, from pi and tee alike.
TEST(LossnetCommandLine, LossAtTheMinimumIsTheLPad) {
  for (const char* type : {"pi", "tee"}) {
    SCOPED_TRACE(type);
    auto run = lossnet({"--z1", "75", "--z2", "50", "--loss", "5.7194754753", "--type", type,
                        "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json row = Json::parse(run.out).at(0);
    EXPECT_EQ(row["model"], "min-loss L");
    EXPECT_NEAR(row["R1_ohm"].get<double>(), 43.301, 1e-3);
    EXPECT_NEAR(row["R2_ohm"].get<double>(), 86.603, 1e-3);
    EXPECT_FALSE(row.contains("R3_ohm"));
  }
}

// The same inputs through the dialogue and the command line: each figure
// the dialogue prints (F8.1 resistors, F8.3 losses) is the command line's
// value rounded to the printed decimals.
TEST(LossnetCommandLine, AgreesWithTheDialoguesTable) {
  auto dialogue = lossnet({}, "75\n50\n6,20,1\n");
  ASSERT_EQ(dialogue.status, 0);
  const std::vector<std::vector<double>> printed = cli::testing::number_lines(dialogue.out, 6);
  ASSERT_EQ(printed.size(), 15u);

  auto run = lossnet({"--z1", "75", "--z2", "50", "--loss", "6:20:1", "--json"});
  ASSERT_EQ(run.status, 0);
  Json rows = Json::parse(run.out);
  ASSERT_EQ(rows.size(), printed.size());
  const char* kNames[] = {"Z1_ohm", "R1_ohm", "R2_ohm", "R3_ohm", "Z2_ohm", "L_dB"};
  const double kHalfDigit[] = {0.05, 0.05, 0.05, 0.05, 0.05, 0.0005};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    for (int f = 0; f < 6; ++f) {
      double value = rows[r][kNames[f]].get<double>();
      EXPECT_LE(std::fabs(value - printed[r][f]), kHalfDigit[f] * 1.0001) << kNames[f];
    }
  }
}

// The table: names and units in two header lines, 6 significant digits of
// the 75 to 50 ohm 10 dB pi pad (207.435, 87.142, 77.107 ohms).
TEST(LossnetCommandLine, TableShowsNamesUnitsAndSixDigits) {
  auto run = lossnet({"--z1", "75", "--z2", "50", "--loss", "10"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "  Z1    Z2   L     Lmin  model       R1       R2       R3   Zin  Zout  loss  layout\n"
            "ohms  ohms  dB       dB            ohms     ohms     ohms  ohms  ohms    dB\n"
            "  75    50  10  5.71948  pi     207.435  87.1421  77.1073    75    50    10  "
            "R1 shunt, at the Z1 side; R2 series; R3 shunt, at the Z2 side\n");
}

TEST(LossnetCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  const UsageCase kUsage[] = {
      {{"--z1", "75"}, "lossnet: --z2 is required\n"},
      {{"--z1", "75", "--z2", "50", "--r", "3"}, "lossnet: unknown option --r\n"},
      {{"--z1", "75", "--z2"}, "lossnet: --z2 needs a value\n"},
      {{"--z1", "75", "--z2", "50pF"}, "lossnet: --z2 takes a resistance (ohm), not F\n"},
      {{"--z1", "75", "--z2", "50", "--csv", "--json"}, "lossnet: --csv excludes --json\n"},
      {{"--z1", "75", "--z2", "50", "--type", "T"},
       "lossnet: --type 'T' is not a pad type: use pi, tee, bridged-tee, min-loss or splitter\n"},
      {{"--z1", "50", "--z2", "50", "--type", "splitter", "--loss", "6"},
       "lossnet: --type splitter has a loss of its own; leave out --loss\n"},
      {{"--z1", "75", "--z2", "50", "--type", "min-loss", "--loss", "6"},
       "lossnet: --type min-loss has a loss of its own; leave out --loss\n"},
      {{"--z1", "50", "--z2", "50", "--loss", "10", "--series", "E7"},
       "lossnet: --series 'E7' is not a series of standard values: use E6, E12, E24, E48 or "
       "E96\n"},
      {{"--z1", "50", "--z2", "50", "--power", "1"},
       "lossnet: --power needs a pad: give --loss, or --type min-loss or splitter\n"},
      // Ranges: impedances and the power above 0, the loss from 0 dB.
      {{"--z1", "-75", "--z2", "50"}, "lossnet: --z1 -75 is out of range: it must be above 0 ohms\n"},
      {{"--z1", "75", "--z2", "0"}, "lossnet: --z2 0 is out of range: it must be above 0 ohms\n"},
      {{"--z1", "75", "--z2", "50", "--loss", "-1"},
       "lossnet: --loss -1 is out of range: it must be from 0 to 1000 dB\n"},
      {{"--z1", "50", "--z2", "50", "--loss", "10", "--power", "0"},
       "lossnet: --power 0 is out of range: it must be above 0 W\n"},
      {{"--z1", "50", "--z2", "50", "--loss", "10", "--power", "1dBm"},
       "lossnet: --power takes a power (W), not dBm\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

TEST(LossnetCommandLine, HelpAndVersion) {
  auto help = lossnet({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--z1 VALUE"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("lossnet --z1 50 --z2 75 --loss 6 --csv"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--type TEXT"), std::string::npos) << help.out;
  auto version = lossnet({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("lossnet (rfkit) ", 0), 0u) << version.out;
  EXPECT_EQ(version.out.back(), '\n');
}

}  // namespace
