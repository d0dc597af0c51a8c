// qpoint's command line run as a user runs it. The first case is the one
// whose dialogue row reads 10.000, 2.000, 100.00, 10.730, 12.704 (V = 1.3,
// Rth = 1666.667, Req = 102.3333); the others are the same formulas worked
// in double precision.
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

const cli::testing::ProgramUnderTest qpoint{PROGRAM_PATH};

/// The reference circuit with some values replaced.
std::vector<std::string> circuit(std::vector<std::pair<std::string, std::string>> changes = {}) {
  std::vector<std::pair<std::string, std::string>> values = {
      {"--vcc", "12"}, {"--vbe", "0.7"}, {"--bb", "100"}, {"--brf", "50"},
      {"--r1", "10k"}, {"--r2", "2000"}, {"--r3", "100"}};
  for (auto& [option, value] : values) {
    for (const auto& [changed, to] : changes) {
      if (changed == option) value = to;
    }
  }
  std::vector<std::string> arguments;
  for (const auto& [option, value] : values) {
    arguments.push_back(option);
    arguments.push_back(value);
  }
  return arguments;
}

const RowCase kCases[] = {
    {circuit(),
     {{{"VCC_V", 12}, {"VBE_V", 0.7}, {"Bb", 100}, {"Brf", 50}, {"R1_ohm", 10000}, {"R2_ohm", 2000}, {"R3_ohm", 100},
       {"V_V", 1.3}, {"Rth_ohm", 1666.666667}, {"Req_ohm", 102.3333333}, {"Vce_V", 10.72964169}, {"Ic_mA", 12.70358306}}}, 0},
    {circuit({{"--brf", "50,100"}, {"--r3", "100,200"}}),
     {{{"Brf", 50}, {"R3_ohm", 100}, {"Ic_mA", 12.70358306}},
      {{"Brf", 50}, {"R3_ohm", 200}, {"Req_ohm", 204.3333333}, {"Vce_V", 10.72756933}, {"Ic_mA", 6.362153344}},
      {{"Brf", 100}, {"R3_ohm", 100}, {"Req_ohm", 101.1666667}, {"Vce_V", 10.71499176}, {"Ic_mA", 12.85008237}},
      {{"Brf", 100}, {"R3_ohm", 200}}}, 0},
    {circuit({{"--vcc", "5V"}, {"--r1", "1k"}, {"--r2", "1kohm"}}),
     {{{"V_V", 1.8}, {"Rth_ohm", 500}, {"Req_ohm", 102.1}, {"Vce_V", 3.237022527}, {"Ic_mA", 17.62977473}}}, 0},
    {circuit({{"--r3", "0"}}), {{{"R3_ohm", 0}, {"error", "R3 is 0: a zero resistor has no operating point"}}}, 1},
    {circuit({{"--r1", "0"}}), {{{"error", "R1 is 0: a zero resistor has no operating point"}}}, 1},
    {circuit({{"--brf", "0"}}), {{{"Brf", 0}, {"error", "REAL divide by zero"}}}, 1},
    {circuit({{"--r2", "-10k"}}), {{{"error", "REAL divide by zero"}}}, 1},
};

TEST(QpointCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// The same circuits through the dialogue and the command line: each figure
// the dialogue prints is the command line's 32-bit value rounded to the
// printed decimals (R1 and R2 in kilohms, Ic in mA).
TEST(QpointCommandLine, AgreesWithTheDialoguesRows) {
  auto dialogue = qpoint({}, "12\n0.7\n100\n50\n10000,2000,100\nY\n60\n20000,2000,150\nN\n");
  ASSERT_EQ(dialogue.status, 0);
  const std::vector<std::vector<double>> printed = cli::testing::number_lines(dialogue.out, 5);
  ASSERT_EQ(printed.size(), 2u);

  const std::vector<std::string> kCircuits[] = {
      circuit(), circuit({{"--brf", "60"}, {"--r1", "20000"}, {"--r3", "150"}})};
  for (std::size_t r = 0; r < 2; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    std::vector<std::string> arguments = kCircuits[r];
    arguments.push_back("--json");
    auto run = qpoint(arguments);
    ASSERT_EQ(run.status, 0);
    Json row = Json::parse(run.out).at(0);
    auto single = [&](const char* name) { return static_cast<float>(row[name].get<double>()); };
    const double figures[] = {single("R1_ohm") / 1000.0f, single("R2_ohm") / 1000.0f, single("R3_ohm"),
                              single("Vce_V"), single("Ic_mA")};
    const double kHalfDigit[] = {0.0005, 0.0005, 0.005, 0.0005, 0.0005};
    for (int f = 0; f < 5; ++f) {
      EXPECT_LE(std::fabs(figures[f] - printed[r][f]), kHalfDigit[f] * 1.0001) << "field " << f;
    }
  }
}

TEST(QpointCommandLine, TableRoundsToSixDigits) {
  auto run = qpoint(circuit());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "VCC  VBE   Bb  Brf     R1    R2    R3    V      Rth      Req      Vce       Ic\n"
            "  V    V             ohms  ohms  ohms    V     ohms     ohms        V       mA\n"
            " 12  0.7  100   50  10000  2000   100  1.3  1666.67  102.333  10.7296  12.7036\n");
}

TEST(QpointCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  std::vector<std::string> no_r3 = circuit();
  no_r3.resize(no_r3.size() - 2);
  const UsageCase kUsage[] = {
      {no_r3, "qpoint: --r3 is required\n"},
      {circuit({{"--vcc", "12A"}}), "qpoint: --vcc takes a voltage (V), not A\n"},
      {circuit({{"--bb", "100ohm"}}), "qpoint: --bb takes a plain number, not ohm\n"},
      {circuit({{"--r1", "10k:1k:1k"}}),
       "qpoint: --r1 range '10k:1k:1k' steps away from its stop; give the step the other sign\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

TEST(QpointCommandLine, HelpAndVersion) {
  auto help = qpoint({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 50 --r1 10k --r2 2k --r3 100"),
            std::string::npos)
      << help.out;
  auto version = qpoint({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("qpoint (rfkit) ", 0), 0u) << version.out;
}

}  // namespace
