// twotone's command line run as a user runs it. The expected figures are
// the dialogue's printed values for the same inputs (intercept 30.00,
// compression 15.60, input level -20.00; 10.00 and -10.00 for 40 dB
// down; 50.00 and -15.00 at 5 dBm) and the same relations by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::ExpectedField;
using cli::testing::RowCase;
using Json = nlohmann::ordered_json;

// Runs the built program at PROGRAM_PATH and checks what it prints and returns, without calling
// the functions behind it. The figures sit mainly in kCases, which pairs arguments with the fields
// expected in each row; the tests after it cover batch input, absent fields, the exact table,
// refused arguments and the help. measured() and kMeasurement supply the arguments and first row
// that many of these share, so a change to either reaches several tests.
const cli::testing::ProgramUnderTest twotone{PROGRAM_PATH};

// These two texts repeat constants that are local to command_line.cpp, so a change of wording
// there has to be made here too.
const char kNoInput[] = "not clearly below compression: no input level";
const char kUndefined[] = "at or beyond the intercept point: condition undefined";

// Extra arguments go after the common three. A case that needs another gain, products-down or tone
// level writes out its whole list, since appending would give the same option twice.
std::vector<std::string> measured(std::vector<std::string> more) {
  std::vector<std::string> arguments = {"--gain", "20", "--products-down", "60", "--tone-level", "0"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Worked by hand: (2 x 0 + 60) / 2 = 30, 30 - 14.4 = 15.6 and 0 - 20 = -20. Field names here carry
// the unit that the program passes to row.set separately, so gain in dB is gain_dB.
const std::vector<ExpectedField> kMeasurement = {
    {"question", "measurement"}, {"gain_dB", 20},        {"products_down_dB", 60}, {"tone_level_dBm", 0},
    {"intercept_dBm", 30},           {"compression_dBm", 15.6}, {"input_level_dBm", -20}};

// Must stay below measured(), kMeasurement and the note texts, because objects in one source file
// are initialized from top to bottom. Some rows list just the fields their case is about. Level 14
// lies just inside the 14.6 limit: 60 - 28 = 32 dB down and 14 - 20 = -6 at the input.
const RowCase kCases[] = {
    {measured({}), {kMeasurement}, 0},
    // A negative products-down figure counts as its magnitude.
    {{"--gain", "20", "--products-down", "-60", "--tone-level", "0"}, {kMeasurement}, 0},
    {measured({"--required-down", "40", "--required-level", "5"}),
     {kMeasurement,
      {{"question", "required products down"}, {"products_down_dB", 40}, {"tone_level_dBm", 10},
       {"intercept_dBm", 30}, {"input_level_dBm", -10}},
      {{"question", "required level"}, {"required_level_dBm", 5}, {"products_down_dB", 50},
       {"input_level_dBm", -15}}},
     0},
    // At the intercept the products-down figure is undefined, and 30 dBm is
    // not below 14.6 dBm, so no input level either.
    {measured({"--required-level", "30"}),
     {kMeasurement, {{"required_level_dBm", 30}, {"note", std::string(kUndefined) + "; " + kNoInput}}}, 0},
    {measured({"--required-level", "35"}),
     {kMeasurement, {{"required_level_dBm", 35}, {"note", std::string(kUndefined) + "; " + kNoInput}}}, 0},
    {measured({"--required-level", "14"}), {kMeasurement, {{"products_down_dB", 32}, {"input_level_dBm", -6}}}, 0},
    // With 20 dB down the tone lies 4.4 dB above the compression estimate.
    {{"--gain", "10", "--products-down", "20", "--tone-level", "5"},
     {{{"intercept_dBm", 15}, {"compression_dBm", 0.6}, {"note", kNoInput}}}, 0},
    {{"--gain", "20", "--products-down", "60", "--tone-level", "-10:10:10"},
     {{{"tone_level_dBm", -10}, {"intercept_dBm", 20}, {"compression_dBm", 5.6}, {"input_level_dBm", -30}},
      {{"tone_level_dBm", 0}, {"intercept_dBm", 30}},
      {{"tone_level_dBm", 10}, {"intercept_dBm", 40}, {"input_level_dBm", -10}}}, 0},
    // The ends of the ranges: 2 x 300 dBm and the sums stay far inside 32 bits.
    {{"--gain", "-300", "--products-down", "300", "--tone-level", "300", "--required-down", "300"},
     {{{"tone_level_dBm", 300}, {"intercept_dBm", 450}, {"compression_dBm", 435.6}},
      {{"products_down_dB", 300}, {"tone_level_dBm", 300}}}, 0},
};

// Every entry of the table goes through the same helper, so a new set of figures needs an entry in
// kCases and no new test.
TEST(TwotoneCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// A batch on standard input: one measurement a row, each with its line.
TEST(TwotoneCommandLine, BatchInputOnStandardInput) {
  auto run = twotone({"--input", "-", "--json"},
                     "gain,products-down,tone-level\n20,60,0\n10,20,5\n20,60,400\n");
  // One refused row makes the status 1, yet the two good rows are still reported; a refused
  // command line exits with 2 instead.
  EXPECT_EQ(run.status, 1);
  Json rows = Json::parse(run.out);
  // An assertion that ends the test, because the lines below index all three rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["line"], 2);
  EXPECT_EQ(rows[0]["intercept_dBm"], 30.0);
  EXPECT_EQ(rows[0]["input_level_dBm"], -20.0);
  EXPECT_EQ(rows[1]["line"], 3);
  EXPECT_EQ(rows[1]["intercept_dBm"], 15.0);
  // Intercept 15 gives compression 0.6, and the tone at 5 dBm is above the -0.4 limit, so this row
  // has a note where the first has an input level.
  EXPECT_EQ(rows[1]["note"], kNoInput);
  EXPECT_EQ(rows[2]["line"], 4);
  EXPECT_EQ(rows[2]["error"],
            "line 4: --tone-level 400 is out of range: it must be from -300 to 300 dBm");
}

// Level 30 equals the intercept, so both figures are dropped from the what-if row. Their keys must
// be missing altogether, since a stored 0 would read as a real result.
TEST(TwotoneCommandLine, LeftOutFiguresAreAbsentNotZero) {
  auto run = twotone(measured({"--required-level", "30", "--json"}));
  Json rows = Json::parse(run.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[1].contains("products_down_dB"));
  EXPECT_FALSE(rows[1].contains("input_level_dBm"));
  // Shows that the row is the what-if itself, so the two absences above do not come from an empty
  // row.
  EXPECT_TRUE(rows[1].contains("required_level_dBm"));
}

TEST(TwotoneCommandLine, Table) {
  auto run = twotone(measured({"--required-down", "40"}));
  EXPECT_EQ(run.status, 0);
  // The whole text is compared, so column widths, the unit line and number formatting are all
  // fixed here. There is no required_level column, as neither row sets it. The 32-bit difference
  // 30 - 14.4 is 15.6000004 and has to print as 15.6.
  EXPECT_EQ(run.out,
            "question                gain  products_down  tone_level  intercept  compression  input_level\n"
            "                          dB             dB         dBm        dBm          dBm          dBm\n"
            "measurement               20             60           0         30         15.6          -20\n"
            "required products down    20             40          10         30         15.6          -10\n");
}

TEST(TwotoneCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Covers a missing option, a unit of the wrong kind, a word for a number, an unknown name and
  // values out of range. The name --down must not be taken as short for --products-down. 3e38 fits
  // a 32-bit real but its double does not, so the range has to be checked before compute runs;
  // 300.5 is just past the limit.
  const UsageCase kUsage[] = {
      {{"--gain", "20", "--products-down", "60"}, "twotone: --tone-level is required\n"},
      {{"--gain", "20dBm", "--products-down", "60", "--tone-level", "0"},
       "twotone: --gain takes a ratio in dB, not dBm\n"},
      {{"--gain", "20", "--products-down", "60", "--tone-level", "1mW"},
       "twotone: --tone-level takes a power level (dBm), not W\n"},
      {{"--gain", "20", "--products-down", "sixty", "--tone-level", "0"},
       "twotone: --products-down 'sixty' is not a number: write digits with an optional SI "
       "prefix and unit, such as 50, 100n or 3.3pF\n"},
      {{"--gain", "20", "--products-down", "60", "--tone-level", "0", "--down", "4"},
       "twotone: unknown option --down\n"},
      // A tone level that once overflowed the 32-bit arithmetic is now out of range.
      {{"--gain", "20", "--products-down", "60", "--tone-level", "3e38", "--required-down", "40"},
       "twotone: --tone-level 3e38 is out of range at 3e+38 dBm: it must be from -300 to 300 dBm\n"},
      {{"--gain", "300.5", "--products-down", "60", "--tone-level", "0"},
       "twotone: --gain 300.5 is out of range: it must be from -300 to 300 dB\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

TEST(TwotoneCommandLine, HelpAndVersion) {
  auto help = twotone({"--help"});
  EXPECT_EQ(help.status, 0);
  // This is the start of the first example in program(), so rewording that example breaks the
  // test.
  EXPECT_NE(help.out.find("twotone --gain 20 --products-down 60 --tone-level 0"), std::string::npos)
      << help.out;
  EXPECT_NE(help.out.find("--required-level VALUE"), std::string::npos) << help.out;
  auto version = twotone({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 matches at the start alone, which pins the program name and leaves the
  // version number free to change.
  EXPECT_EQ(version.out.rfind("twotone (rfkit) ", 0), 0u) << version.out;
}

}  // namespace
