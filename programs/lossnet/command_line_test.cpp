// lossnet's command line run as a user runs it. The expected figures are
// 20·log10(√r + √(r − 1)) and the pi-pad formulas worked in double
// precision; the 32-bit results agree with them to a few parts in a million.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/number_lines.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::ExpectedField;
using cli::testing::RowCase;
using Json = nlohmann::ordered_json;

const cli::testing::ProgramUnderTest lossnet{PROGRAM_PATH};

const char kBelowMinimum[] = "not realisable: below the minimum loss of 5.719 dB";

const RowCase kCases[] = {
    {{"--z1", "75", "--z2", "50"}, {{{"Z1_ohm", 75}, {"Z2_ohm", 50}, {"Lmin_dB", 5.719475475}}}, 0},
    // The larger impedance is Z1 whichever option gives it.
    {{"--z1", "50", "--z2", "75"}, {{{"Z1_ohm", 75}, {"Z2_ohm", 50}, {"Lmin_dB", 5.719475475}}}, 0},
    {{"--z1", "300", "--z2", "50ohm"}, {{{"Z1_ohm", 300}, {"Z2_ohm", 50}, {"Lmin_dB", 13.41522584}}}, 0},
    {{"--z1", "75", "--z2", "50", "--loss", "10"},
     {{{"Z1_ohm", 75}, {"Z2_ohm", 50}, {"Lmin_dB", 5.719475475}, {"L_dB", 10},
       {"R1_ohm", 207.4348773}, {"R2_ohm", 87.14212529}, {"R3_ohm", 77.10731457}}}, 0},
    {{"--z1", "300", "--z2", "50", "--loss", "20dB"},
     {{{"L_dB", 20}, {"R1_ohm", 571.0417776}, {"R2_ohm", 606.2487113}, {"R3_ohm", 53.32038754}}}, 0},
    // A sweep: below the minimum the row fails, the others still come.
    {{"--z1", "75", "--z2", "50", "--loss", "5:20:5"},
     {{{"L_dB", 5}, {"Lmin_dB", 5.719475475}, {"error", kBelowMinimum}},
      {{"L_dB", 10}, {"R1_ohm", 207.4348773}, {"R2_ohm", 87.14212529}, {"R3_ohm", 77.10731457}},
      {{"L_dB", 15}},
      {{"L_dB", 20}, {"R1_ohm", 97.05235011}, {"R2_ohm", 303.1243557}, {"R3_ohm", 58.46221805}}}, 1},
    // Two swept options: every pair, the first option slowest.
    {{"--z1", "75,300", "--z2", "50", "--loss", "6,20"},
     {{{"Z1_ohm", 75}, {"L_dB", 6}, {"R1_ohm", 2386.203034}, {"R2_ohm", 45.74651983}, {"R3_ohm", 86.51711333}},
      {{"Z1_ohm", 75}, {"L_dB", 20}, {"R1_ohm", 97.05235011}},
      {{"Z1_ohm", 300}, {"L_dB", 6}, {"error", "not realisable: below the minimum loss of 13.415 dB"}},
      {{"Z1_ohm", 300}, {"L_dB", 20}, {"R1_ohm", 571.0417776}}}, 1},
    // Arithmetic faults of the routines fail their row with their message.
    {{"--z1", "75", "--z2", "0"}, {{{"Z1_ohm", 75}, {"Z2_ohm", 0}, {"error", "REAL divide by zero"}}}, 1},
    {{"--z1", "-75", "--z2", "50"},
     {{{"Z1_ohm", 50}, {"Z2_ohm", -75}, {"error", "SQRT of negative argument"}}}, 1},
    {{"--z1", "50", "--z2", "50", "--loss", "0"},
     {{{"Lmin_dB", 0}, {"L_dB", 0}, {"error", "REAL divide by zero"}}}, 1},
};

TEST(LossnetCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// The same inputs through the dialogue and the command line: each figure
// the dialogue prints (F8.1 resistors, F8.3 losses) is the command line's
// 32-bit value rounded to the printed decimals.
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
      double value = static_cast<float>(rows[r][kNames[f]].get<double>());
      EXPECT_LE(std::fabs(value - printed[r][f]), kHalfDigit[f] * 1.0001) << kNames[f];
    }
  }
}

TEST(LossnetCommandLine, TableShowsNamesUnitsAndSixDigits) {
  auto run = lossnet({"--z1", "75", "--z2", "50", "--loss", "5,10"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "  Z1    Z2     Lmin   L       R1       R2       R3  error\n"
            "ohms  ohms       dB  dB     ohms     ohms     ohms\n"
            "  75    50  5.71948   5                             error: " +
                std::string(kBelowMinimum) + "\n"
            "  75    50  5.71948  10  207.435  87.1421  77.1073\n");
}

TEST(LossnetCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string hint = "Run 'lossnet --help' for the options and an example.\n";
  const UsageCase kUsage[] = {
      {{"--z1", "75"}, "lossnet: --z2 is required\n"},
      {{"--z1", "75", "--z2", "50", "--r", "3"},
       "lossnet: unknown option --r\n"},
      {{"--z1", "75", "--z2"}, "lossnet: --z2 needs a value\n"},
      {{"--z1", "75", "--z2", "5x"},
       "lossnet: --z2 '5x' has an unknown prefix or unit 'x': use f p n u m k M G T and the "
       "unit's symbol, such as 100n or 100nH\n"},
      {{"--z1", "75", "--z2", "50pF"}, "lossnet: --z2 takes a resistance (ohm), not F\n"},
      {{"--z1", "75", "--z2", "50", "--loss", "20:6:1"},
       "lossnet: --loss range '20:6:1' steps away from its stop; give the step the other "
       "sign\n"},
      {{"--z1", "75", "--z2", "50", "--loss", "6:20"},
       "lossnet: --loss range '6:20' needs three parts, start:stop:step\n"},
      {{"--z1", "75", "--z2", "50", "--csv", "--json"},
       "lossnet: --csv excludes --json\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

TEST(LossnetCommandLine, HelpAndVersion) {
  auto help = lossnet({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--z1 VALUE"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("lossnet --z1 75 --z2 50 --loss 6:20:1"), std::string::npos) << help.out;
  auto version = lossnet({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("lossnet (rfkit) ", 0), 0u) << version.out;
  EXPECT_EQ(version.out.back(), '\n');
}

}  // namespace
