// qpoint's command line run as a user runs it. The first case is the one
// whose dialogue row reads 10.000, 2.000, 100.00, 10.730, 12.704 (V = 1.3,
// Rth = 1666.667, Req = 102.3333); the figures are the formulas worked by
// hand in double precision, Vce = VCC - Ic (1 + 1/Brf) R3 by default and
// VCC - Ic R3 (the dialogue's) with --model classic.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/csv_reader.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/number_lines.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::ExpectedField;
using cli::testing::RowCase;
using Json = nlohmann::ordered_json;

// Each call starts the built program with the given arguments, optionally feeding text to its
// standard input, and hands back the exit status and the captured output. PROGRAM_PATH has to be
// defined by the build. The table-driven tests pass the path straight to the shared helpers
// instead.
const cli::testing::ProgramUnderTest qpoint{PROGRAM_PATH};

// Compared word for word, so it holds only where VCC is 1 V with the reference divider: 2000 x 1 /
// 12000 prints as 0.1667 at four significant digits. R3 does not enter the text, so rows with
// different R3 share it.
const char kCutOff[] =
    "RF device cut off: the divider's drop below VCC (0.1667 V) does not exceed VBE (0.7 V), so no "
    "collector current flows";

/// The reference circuit with some values replaced.
std::vector<std::string> circuit(std::vector<std::pair<std::string, std::string>> changes = {}) {
  // --r3 has to stay last: the usage test leaves it out by cutting the final two arguments.
  std::vector<std::pair<std::string, std::string>> values = {
      {"--vcc", "12"}, {"--vbe", "0.7"}, {"--bb", "100"}, {"--brf", "50"},
      {"--r1", "10k"}, {"--r2", "2000"}, {"--r3", "100"}};
  // A change whose option is not in the list above is silently ignored, so a misspelt name leaves
  // the reference circuit as it was. If an option is given twice, the later value wins.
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
       {"model", std::string("base-current")}, {"V_V", 1.3}, {"Rth_ohm", 1666.666667}, {"Req_ohm", 102.3333333},
       {"Vce_V", 10.70423453}, {"Ic_mA", 12.70358306}}}, 0},
    {circuit({{"--brf", "50,100"}, {"--r3", "100,200"}}),
     {{{"Brf", 50}, {"R3_ohm", 100}, {"Ic_mA", 12.70358306}},
      {{"Brf", 50}, {"R3_ohm", 200}, {"Req_ohm", 204.3333333}, {"Vce_V", 10.70212072}, {"Ic_mA", 6.362153344}},
      {{"Brf", 100}, {"R3_ohm", 100}, {"Req_ohm", 101.1666667}, {"Vce_V", 10.70214168}, {"Ic_mA", 12.85008237}},
      {{"Brf", 100}, {"R3_ohm", 200}, {"Vce_V", 10.70107172}, {"Ic_mA", 6.430338005}}}, 0},
    {circuit({{"--vcc", "5V"}, {"--r1", "1k"}, {"--r2", "1kohm"}}),
     {{{"V_V", 1.8}, {"Rth_ohm", 500}, {"Req_ohm", 102.1}, {"Vce_V", 3.201762977}, {"Ic_mA", 17.62977473}}}, 0},
    // The dialogue's Vce = VCC - Ic R3, in its 32 bits.
    {[] {
       auto arguments = circuit({{"--brf", "50,100"}, {"--r3", "100,200"}});
       arguments.insert(arguments.end(), {"--model", "classic"});
       return arguments;
     }(),
     {{{"Brf", 50}, {"R3_ohm", 100}, {"model", std::string("classic")}, {"Req_ohm", 102.3333333},
       {"Vce_V", 10.72964169}, {"Ic_mA", 12.70358306}},
      {{"Brf", 50}, {"R3_ohm", 200}, {"Req_ohm", 204.3333333}, {"Vce_V", 10.72756933}, {"Ic_mA", 6.362153344}},
      {{"Brf", 100}, {"R3_ohm", 100}, {"Req_ohm", 101.1666667}, {"Vce_V", 10.71499176}, {"Ic_mA", 12.85008237}},
      {{"Brf", 100}, {"R3_ohm", 200}, {"Vce_V", 10.7139324}}}, 0},
    // At Brf 10 the RF base current is a tenth of Ic: Vce 10.7194 V, where
    // the dialogue's 10.8358 V is 1.1 % higher.
    {circuit({{"--brf", "10"}}), {{{"Req_ohm", 111.6666667}, {"Vce_V", 10.71940299}, {"Ic_mA", 11.64179104}}}, 0},
    {[] {
       auto arguments = circuit({{"--brf", "10"}});
       arguments.insert(arguments.end(), {"--model", "classic"});
       return arguments;
     }(),
     {{{"Req_ohm", 111.6666667}, {"Vce_V", 10.8358209}, {"Ic_mA", 11.64179104}}}, 0},
    // VCC = 1 V: the divider drops 1 x 2k / 12k = 0.1667 V below VCC, less
    // than VBE, so V = -0.5333 V; the formulas would give Ic = -0.52 mA and
    // Vce = 1.52 V, above VCC. The row says the device is cut off instead.
    {circuit({{"--vcc", "1"}, {"--r3", "1k"}}),
     {{{"VCC_V", 1}, {"R3_ohm", 1000}, {"V_V", -0.5333333333}, {"Rth_ohm", 1666.666667},
       {"Req_ohm", 1020.333333}, {"note", kCutOff}, {"error", kCutOff}}}, 1},
    // A sweep across the edge: 2k / 12k x VCC exceeds 0.7 V from VCC = 4.2 V.
    {circuit({{"--vcc", "4,4.5"}}),
     {{{"VCC_V", 4}, {"error", std::string("RF device cut off: the divider's drop below VCC (0.6667 V) "
                                           "does not exceed VBE (0.7 V), so no collector current flows")}},
      {{"VCC_V", 4.5}, {"V_V", 0.05}, {"Vce_V", 4.450162866}, {"Ic_mA", 0.4885993485}}}, 1},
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
    arguments.insert(arguments.end(), {"--model", "classic", "--json"});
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
            "VCC  VBE   Bb  Brf     R1    R2    R3  model           V      Rth      Req      Vce       Ic\n"
            "  V    V             ohms  ohms  ohms                  V     ohms     ohms        V       mA\n"
            " 12  0.7  100   50  10000  2000   100  base-current  1.3  1666.67  102.333  10.7042  12.7036\n");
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
      // Values no circuit has: a zero or negative resistor, gain or voltage.
      {circuit({{"--r3", "0"}}), "qpoint: --r3 0 is out of range: it must be above 0 ohms\n"},
      {circuit({{"--r3", "-100"}}), "qpoint: --r3 -100 is out of range: it must be above 0 ohms\n"},
      {circuit({{"--r1", "0"}}), "qpoint: --r1 0 is out of range: it must be above 0 ohms\n"},
      {circuit({{"--r2", "-10k"}}),
       "qpoint: --r2 -10k is out of range at -10000 ohms: it must be above 0 ohms\n"},
      {circuit({{"--brf", "0"}}), "qpoint: --brf 0 is out of range: it must be above 0\n"},
      {circuit({{"--bb", "-5"}}), "qpoint: --bb -5 is out of range: it must be above 0\n"},
      {circuit({{"--vcc", "-12"}}), "qpoint: --vcc -12 is out of range: it must be above 0 V\n"},
      {circuit({{"--vbe", "0"}}), "qpoint: --vbe 0 is out of range: it must be above 0 V\n"},
      {circuit({{"--brf", "10:0:-5"}}), "qpoint: --brf 10:0:-5 is out of range at 0: it must be above 0\n"},
      {circuit({{"--vcc", "12v"}}), "qpoint: --vcc '12v': units are case-sensitive as in SI; write 12V\n"},
      {[] {
         auto arguments = circuit();
         arguments.insert(arguments.end(), {"--model", "exact"});
         return arguments;
       }(),
       "qpoint: --model is base-current (the default) or classic (the dialogue's), not 'exact'\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

// compute stores V, Rth and Req before it throws, so a cut-off row keeps those but never gets Vce
// or Ic.
TEST(QpointCommandLine, ACutOffRowCarriesNoCurrentOrVoltage) {
  std::vector<std::string> arguments = circuit({{"--vcc", "1"}});
  arguments.push_back("--json");
  auto run = qpoint(arguments);
  EXPECT_EQ(run.status, 1);
  Json row = Json::parse(run.out).at(0);
  EXPECT_FALSE(row.contains("Ic_mA")) << row.dump();
  EXPECT_FALSE(row.contains("Vce_V")) << row.dump();
  EXPECT_FALSE(row.contains("error_code")) << row.dump();
}

// Bare numbers are in the units the help names (V, ohms), and every figure
// states its unit in its key: 10k and 10000 are the same resistor, and Ic
// in mA is V / Req x 1000 worked by hand (1.3 / 102.3333 x 1000).
TEST(QpointCommandLine, BareNumbersAndTheUnitsOfTheOutput) {
  for (const char* r1 : {"10k", "10000", "10kohm", "0.01M"}) {
    SCOPED_TRACE(r1);
    std::vector<std::string> arguments = circuit({{"--r1", r1}});
    arguments.push_back("--csv");
    auto run = qpoint(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    auto rows = cli::testing::read_csv_objects(run.out);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0).at("R1_ohm"), "10000");
    EXPECT_NEAR(std::stod(rows->at(0).at("Ic_mA")), 1.3 / (1.02 * 100 + 1666.666667 / 5000) * 1000, 1e-4);
    EXPECT_NEAR(std::stod(rows->at(0).at("Vce_V")), 12 - 1.3 / 102.3333333 * 1.02 * 100, 1e-5);
  }
  auto help = qpoint({"--help"});
  EXPECT_NE(help.out.find("A bare number is in the unit its option names: V for voltages, ohms for"),
            std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("supply voltage (V; above 0)"), std::string::npos) << help.out;
}

TEST(QpointCommandLine, ABatchFileGivesARowPerCircuit) {
  std::string path = ::testing::TempDir() + "qpoint_batch.csv";
  std::ofstream(path) << "vcc,vbe,bb,brf,r1,r2,r3\n"
                         "12,0.7,100,50,10k,2k,100\n"
                         "1,0.7,100,50,10k,2k,1k\n"
                         "12,0.7,100,50,10k,2k,-1\n"
                         "5V,0.7,100,50,1k,1kohm,100\n";
  auto run = qpoint({"--input", path, "--json"});
  // Two of the four circuits fail, yet all four rows are still output.
  EXPECT_EQ(run.status, 1);
  Json rows = Json::parse(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]["line"], 2);
  EXPECT_NEAR(rows[0]["Ic_mA"].get<double>(), 12.70358306, 1e-4);
  EXPECT_EQ(rows[1]["line"], 3);
  EXPECT_EQ(rows[1]["note"], kCutOff);
  EXPECT_EQ(rows[2]["line"], 4);
  // In a batch an out-of-range value fails only its own row, prefixed with its line number,
  // whereas on the command line it is a usage error with status 2.
  EXPECT_EQ(rows[2]["error"], "line 4: --r3 -1 is out of range: it must be above 0 ohms");
  EXPECT_EQ(rows[3]["line"], 5);
  EXPECT_NEAR(rows[3]["Ic_mA"].get<double>(), 17.62977473, 1e-4);
}

TEST(QpointCommandLine, HelpAndVersion) {
  auto help = qpoint({"--help"});
  EXPECT_EQ(help.status, 0);
  // This is the first entry of the command's examples; the two texts have to change together.
  EXPECT_NE(help.out.find("qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 50 --r1 10k --r2 2k --r3 100"),
            std::string::npos)
      << help.out;
  auto version = qpoint({"--version"});
  EXPECT_EQ(version.status, 0);
  // A result of 0 means the output starts with this text; the version number after it is left
  // open.
  EXPECT_EQ(version.out.rfind("qpoint (rfkit) ", 0), 0u) << version.out;
}

}  // namespace
