// tracecalc's command line run as a user runs it. Expected figures come
// from an independent double-precision evaluation of the same formulas (the
// dialogue's 32-bit results agree with it to a few parts in a million; the
// published dialogue values for the same inputs are quoted beside them), from
// the published check values of the double-precision models, and for the
// synthesis from a bisection on that evaluation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::command_line_text;
using cli::testing::ExpectedField;
using cli::testing::RowCase;
using Json = nlohmann::ordered_json;

const cli::testing::ProgramUnderTest tracecalc{PROGRAM_PATH};

const RowCase kCases[] = {
    // The dialogue prints Zo= 102.82, Yo= 9.73, eff= 5.500.
    {{"coplanar", "--wa", "1", "--wb", "1", "--s", "1", "--er", "10"},
     {{{"Wa", 1}, {"Wb", 1}, {"S", 1}, {"er", 10}, {"Zo_ohm", 102.8197723}, {"Yo_mS", 9.725755834},
       {"eff", 5.5}}}, 0},
    // Zo= 115.63, eff= 2.500.
    {{"coplanar", "--wa", "1", "--wb", "2", "--s", "0.5", "--er", "4"},
     {{{"Zo_ohm", 115.6329257}, {"eff", 2.5}}}, 0},
    // Zo= 100.50, Yo= 9.95 and, with er 2.2, Zo= 67.76: a sweep of er.
    {{"stripline", "--w", "1", "--h", "2", "--er", "1,2.2"},
     {{{"W", 1}, {"H", 2}, {"er", 1}, {"Zo_ohm", 100.5014287}, {"Yo_mS", 9.950107308}},
      {{"er", 2.2}, {"Zo_ohm", 67.75804939}}}, 0},
    // Equal widths: Zoo= 83.58, Zoe= 114.85, Yoo= 11.96, Yoe= 8.71.
    {{"stripline", "--wa", "1", "--wb", "1", "--h", "2", "--s", "0.5", "--er", "1"},
     {{{"Zoo_ohm", 83.58011803}, {"Zoe_ohm", 114.8468872}, {"Yoo_mS", 11.96456793}, {"Yoe_mS", 8.70724513}}}, 0},
    // Unequal widths, each line's own: line a Zoo= 56.20, Zoe= 77.43,
    // line b Zoo= 38.94, Zoe= 48.08.
    {{"stripline", "--wa", "1", "--wb", "2", "--h", "2", "--s", "0.5", "--er", "2.2"},
     {{{"Zooa_ohm", 56.19939600}, {"Zoea_ohm", 77.42975558}, {"Zoob_ohm", 38.94267491}, {"Zoeb_ohm", 48.07711655},
       {"Yooa_mS", 17.79378554}, {"Yoea_mS", 12.91493164}, {"Yoob_mS", 25.67877020}, {"Yoeb_mS", 20.79991630}}}, 0},
    // Zo= 48.74, Yo= 20.52, eff= 6.748.
    {{"microstrip", "--w", "1", "--h", "1", "--er", "10"},
     {{{"Zo_ohm", 48.74023527}, {"Yo_mS", 20.51693010}, {"eff", 6.748075442}, {"model", "classic"}}}, 0},
    // Zoo= 42.68, Zoe= 55.78, efo= 6.074, efe= 7.288.
    {{"microstrip", "--wa", "1", "--wb", "1", "--h", "1", "--s", "1", "--er", "10"},
     {{{"Zoo_ohm", 42.67778739}, {"Zoe_ohm", 55.78067413}, {"Yoo_mS", 23.43139279}, {"Yoe_mS", 17.92735595},
       {"efo", 6.074180900}, {"efe", 7.287582817}, {"model", "classic"}}}, 0},
    // Zpa= 40.65, Zca= 63.23, Zpb= 24.05, Zcb= 37.40, ep= 6.041, ec= 7.659,
    // Rp= -0.497, Rc= 1.190.
    {{"microstrip", "--wa", "1", "--wb", "2", "--h", "1", "--s", "0.5", "--er", "10"},
     {{{"Zpa_ohm", 40.65306957}, {"Zca_ohm", 63.22744687}, {"Zpb_ohm", 24.04804923}, {"Zcb_ohm", 37.40176992},
       {"Ypa_mS", 24.59838852}, {"Yca_mS", 15.81591618}, {"Ypb_mS", 41.58341454}, {"Ycb_mS", 26.73670262},
       {"ep", 6.040689044}, {"ec", 7.658726627}, {"Rp", -0.4970696009}, {"Rc", 1.190061225}}}, 0},
    // A zero width fails its row with the model's fault; the next row comes.
    {{"microstrip", "--w", "0,1", "--h", "1", "--er", "10"},
     {{{"W", 0}, {"error", "REAL divide by zero"}}, {{"W", 1}, {"Zo_ohm", 48.74023527}}}, 1},

    // The double-precision models: the published check values.
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "0"},
     {{{"Zo_ohm", 50.0207, 1e-5}, {"eff", 3.33109, 1e-5}, {"model", "hammerstad-jensen"}}}, 0},
    {{"microstrip", "--w", "0.6", "--h", "0.635", "--er", "9.8", "--t", "0"},
     {{{"Zo_ohm", 50.6637, 1e-5}, {"eff", 6.54839, 1e-5}}}, 0},
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "0.035"},
     {{{"t", 0.035}, {"Zo_ohm", 49.5807, 1e-5}, {"eff", 3.30671, 1e-5}, {"Yo_mS", 1000 / 49.5807, 1e-5}}}, 0},
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--f", "10GHz"},
     {{{"f_GHz", 10}, {"Zo_ohm", 50.0207, 1e-5}, {"eff", 3.33109, 1e-5}, {"eff_f", 3.63019, 1e-5},
       {"model", "hammerstad-jensen"}}}, 0},
    // Sweeping f: eff against frequency; at 20 GHz f·H is 32 GHz·mm, beyond
    // the dispersion model's range, and the row says so.
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "0.035", "--f", "1G,10G,20G"},
     {{{"f_GHz", 1}, {"eff_f", 3.322478534}},
      {{"f_GHz", 10}, {"eff_f", 3.615283805}},
      {{"f_GHz", 20}, {"eff_f", 3.894766602},
       {"note", "f*H above 25 GHz*mm, where the Kirschning-Jansen dispersion holds"}}}, 0},
    // With --f, lengths carry their own units or are millimetres.
    {{"microstrip", "--w", "3.06mm", "--h", "62mil", "--er", "4.4", "--f", "2.4G"},
     {{{"W_mm", 3.06}, {"H_mm", 1.5748}, {"Zo_ohm", 49.54493077}, {"eff", 3.335626723}, {"eff_f", 3.385136059}}}, 0},
    {{"microstrip", "--w", "0.00306 m", "--h", "1600um", "--er", "4.4", "--f", "10000M"},
     {{{"W_mm", 3.06}, {"H_mm", 1.6}, {"eff_f", 3.63019, 1e-5}}}, 0},
    {{"microstrip", "--w", "0.005", "--h", "1", "--er", "4.4", "--t", "0"},
     {{{"note", "W/H outside 0.01 to 100, where the Hammerstad-Jensen model holds"}}}, 0},
    {{"cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4"},
     {{{"Zo_ohm", 57.4300, 1e-5}, {"eff", 2.64341, 1e-5}, {"model", "cpw"}}}, 0},
    {{"cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4", "--grounded"},
     {{{"Zo_ohm", 54.3758, 1e-5}, {"eff", 2.75638, 1e-5}, {"model", "grounded-cpw"}}}, 0},
    {{"cpw", "--w", "0.3", "--s", "0.15", "--h", "0.5", "--er", "3"},
     {{{"Zo_ohm", 86.5007, 1e-5}, {"eff", 1.94277, 1e-5}}}, 0},

    // Synthesis: the geometry found and the achieved figures.
    {{"microstrip", "--zo", "50", "--h", "1.6", "--er", "4.4"},
     {{{"Zo_target_ohm", 50}, {"H", 1.6}, {"W", 3.067852686, 1e-4}, {"Zo_ohm", 50, 1e-4},
       {"eff", 3.330996576, 1e-4}, {"model", "classic"}}}, 0},
    {{"stripline", "--zo", "50", "--h", "3.2", "--er", "2.2"},
     {{{"W", 2.655963380, 1e-4}, {"Zo_ohm", 50, 1e-4}, {"Yo_mS", 20, 1e-4}}}, 0},
    {{"coplanar", "--zo", "100", "--wa", "1", "--er", "4.4"},
     {{{"S", 0.2435458246, 1e-4}, {"Zo_ohm", 100, 5e-5}, {"eff", 2.7}}}, 0},
    {{"microstrip", "--zoe", "60", "--zoo", "40", "--h", "1.6", "--er", "4.4"},
     {{{"W", 2.995990341, 1e-4}, {"S", 0.7386565884, 1e-4}, {"Zoe_ohm", 60, 1.6e-4}, {"Zoo_ohm", 40, 2.5e-4},
       {"efe", 3.569423812, 1e-4}, {"efo", 2.976428235, 1e-4}}}, 0},
    {{"stripline", "--zoe", "60", "--zoo", "40", "--h", "3.2", "--er", "2.2"},
     {{{"W", 2.507094484, 1e-4}, {"S", 0.3887219698, 1e-4}, {"Zoe_ohm", 60, 1.6e-4}, {"Zoo_ohm", 40, 2.5e-4}}}, 0},
    {{"microstrip", "--zo", "50", "--h", "1.6", "--er", "4.4", "--t", "0.035"},
     {{{"Zo_ohm", 50, 1e-4}, {"model", "hammerstad-jensen"}}}, 0},
    {{"cpw", "--zo", "50", "--s", "0.2", "--h", "1.6", "--er", "4.4"},
     {{{"W", 1.802671464, 1e-5}, {"Zo_ohm", 50, 1e-4}, {"eff", 2.578625551, 1e-5}}}, 0},
    {{"cpw", "--zo", "50", "--w", "1", "--h", "1.6", "--er", "4.4", "--grounded"},
     {{{"S", 0.1410380775, 1e-5}, {"Zo_ohm", 50, 1e-4}, {"eff", 2.747370014, 1e-5}}}, 0},
    // Out of reach: W/H 0.01 gives 239.0 ohms and W/H 100 gives 1.738.
    {{"microstrip", "--zo", "0.5,50", "--h", "1.6", "--er", "4.4"},
     {{{"Zo_target_ohm", 0.5},
       {"error", "no width from 0.016 to 160 gives 0.5 ohms on this substrate: that range gives 1.74 "
                 "to 239 ohms"}},
      {{"Zo_target_ohm", 50}, {"Zo_ohm", 50, 1e-4}}}, 1},
};

TEST(TracecalcCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// The command line's classic figures are the dialogue's own 32-bit values:
// the same inputs typed into the dialogue print them rounded, field by field.
TEST(TracecalcCommandLine, ClassicFiguresAreTheDialoguesOwn) {
  struct Printed {
    const char* label;  ///< the dialogue's name of the value, before "="
    const char* field;
    int decimals;
    const char* after = "";  ///< the text of its line before it, where names repeat
  };
  struct AgreementCase {
    std::string typed;  ///< the dialogue's answers
    std::vector<std::string> arguments;
    std::vector<Printed> printed;
  };
  const AgreementCase kAgreement[] = {
      {"c\n1 2 .5 4\n", {"coplanar", "--wa", "1", "--wb", "2", "--s", "0.5", "--er", "4"},
       {{"Zo", "Zo_ohm", 2}, {"Yo", "Yo_mS", 2}, {"eff", "eff", 3}}},
      {"s\ns\n0.5 2 10\n", {"stripline", "--w", "0.5", "--h", "2", "--er", "10"},
       {{"Zo", "Zo_ohm", 2}, {"Yo", "Yo_mS", 2}}},
      {"s\nc\n1 1 2 .5 2.2\n", {"stripline", "--wa", "1", "--wb", "1", "--h", "2", "--s", "0.5", "--er", "2.2"},
       {{"Zoo", "Zoo_ohm", 2}, {"Zoe", "Zoe_ohm", 2}, {"Yoo", "Yoo_mS", 2}, {"Yoe", "Yoe_mS", 2}}},
      {"s\nc\n1 2 2 .5 2.2\n", {"stripline", "--wa", "1", "--wb", "2", "--h", "2", "--s", "0.5", "--er", "2.2"},
       {{"Zoo", "Zooa_ohm", 2, "Line a: "}, {"Zoe", "Zoea_ohm", 2, "Line a: "},
        {"Zoo", "Zoob_ohm", 2, "Line b: "}, {"Zoe", "Zoeb_ohm", 2, "Line b: "},
        {"Yoo", "Yooa_mS", 2, "Line a: Y"}, {"Yoe", "Yoea_mS", 2, "Line a: Y"},
        {"Yoo", "Yoob_mS", 2, "Line b: Y"}, {"Yoe", "Yoeb_mS", 2, "Line b: Y"}}},
      {"m\ns\n3 1 9.8\n", {"microstrip", "--w", "3", "--h", "1", "--er", "9.8"},
       {{"Zo", "Zo_ohm", 2}, {"Yo", "Yo_mS", 2}, {"eff", "eff", 3}}},
      {"m\nc\n1 1 1 1 10\n", {"microstrip", "--wa", "1", "--wb", "1", "--h", "1", "--s", "1", "--er", "10"},
       {{"Zoo", "Zoo_ohm", 2}, {"Zoe", "Zoe_ohm", 2}, {"Yoo", "Yoo_mS", 2}, {"Yoe", "Yoe_mS", 2}, {"efo", "efo", 3},
        {"efe", "efe", 3}}},
      {"m\nc\n2 1 1 .5 10\n", {"microstrip", "--wa", "2", "--wb", "1", "--h", "1", "--s", "0.5", "--er", "10"},
       {{"Zpa", "Zpa_ohm", 2}, {"Zca", "Zca_ohm", 2}, {"Zpb", "Zpb_ohm", 2}, {"Zcb", "Zcb_ohm", 2}, {"Ypa", "Ypa_mS", 2},
        {"Yca", "Yca_mS", 2}, {"Ypb", "Ypb_mS", 2}, {"Ycb", "Ycb_mS", 2}, {"ep", "ep", 3}, {"ec", "ec", 3},
        {"Rp", "Rp", 3}, {"Rc", "Rc", 3}}},
  };
  for (const AgreementCase& c : kAgreement) {
    SCOPED_TRACE(command_line_text(c.arguments));
    auto dialogue = tracecalc({}, c.typed + "x\nE\n");
    ASSERT_EQ(dialogue.status, 0) << dialogue.out;
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--json");
    auto run = tracecalc(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    Json row = Json::parse(run.out)[0];
    for (const Printed& p : c.printed) {
      SCOPED_TRACE(p.label);
      const std::string label = std::string(p.label) + "=";
      const std::size_t line = dialogue.out.find(p.after);
      ASSERT_NE(line, std::string::npos) << dialogue.out;
      const std::size_t at = dialogue.out.find(label, line);
      ASSERT_NE(at, std::string::npos) << dialogue.out;
      const double shown = std::strtod(dialogue.out.c_str() + at + label.size(), nullptr);
      ASSERT_TRUE(row.contains(p.field)) << row.dump();
      char rounded[32];
      std::snprintf(rounded, sizeof rounded, "%.*f", p.decimals, row[p.field].get<double>());
      EXPECT_EQ(std::strtod(rounded, nullptr), shown) << rounded;
    }
  }
}

TEST(TracecalcCommandLine, RowsCarryOnlyTheirOwnFields) {
  // A classic row has no eff_f or note; a double-precision row without --f
  // has no eff_f; a symmetric pair has no per-line fields.
  auto classic = Json::parse(tracecalc({"microstrip", "--w", "1", "--h", "1", "--er", "10", "--json"}).out);
  EXPECT_FALSE(classic[0].contains("eff_f"));
  EXPECT_FALSE(classic[0].contains("note"));
  auto thick = Json::parse(
      tracecalc({"microstrip", "--w", "1", "--h", "1", "--er", "10", "--t", "0.01", "--json"}).out);
  EXPECT_FALSE(thick[0].contains("eff_f"));
  EXPECT_FALSE(thick[0].contains("note"));
  auto pair = Json::parse(
      tracecalc({"stripline", "--wa", "1", "--wb", "1", "--h", "2", "--s", "1", "--er", "2", "--json"}).out);
  EXPECT_TRUE(pair[0].contains("Zoo_ohm"));
  EXPECT_FALSE(pair[0].contains("Zooa_ohm"));
}

TEST(TracecalcCommandLine, TableShowsNamesUnitsAndSixDigits) {
  auto run = tracecalc({"microstrip", "--w", "1,0", "--h", "1", "--er", "10"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "W  H  er       Zo       Yo      eff  model    error\n"
            "             ohms    mmhos\n"
            "1  1  10  48.7402  20.5169  6.74808  classic\n"
            "0  1  10                                      error: REAL divide by zero\n");
  auto mm = tracecalc({"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--f", "10G"});
  EXPECT_EQ(mm.status, 0);
  EXPECT_EQ(mm.out.substr(0, mm.out.find('\n', mm.out.find('\n') + 1) + 1),
            "   W    H   er    f       Zo       Yo      eff    eff_f  model\n"
            "  mm   mm       GHz     ohms    mmhos\n");
}

TEST(TracecalcCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string first_line;
  };
  const UsageCase kUsage[] = {
      {{"microstrip", "--w", "1", "--h", "1"},
       "tracecalc microstrip: a single microstrip needs --er (--w --h --er [--t] [--f]); the forms are:"},
      {{"microstrip", "--wa", "1", "--wb", "1", "--h", "1", "--s", "1", "--er", "4", "--t", "0.1"},
       "tracecalc microstrip: --t does not go with --wa --wb --h --s --er (a coupled microstrip pair); "
       "the forms are:"},
      {{"coplanar", "--zo", "100", "--wa", "1", "--wb", "2", "--er", "4"},
       "tracecalc coplanar: --wb does not go with --zo --wa --er (the gap of two equal strips for --zo); "
       "the forms are:"},
      {{"stripline", "--w", "1", "--h", "2", "--er", "1", "--q", "2"}, "tracecalc stripline: unknown option --q"},
      {{"cpw", "--w", "1", "--s", "1", "--h", "1", "--er", "5pF"},
       "tracecalc cpw: --er takes a plain number, not F"},
      {{"cpw", "--w", "1V", "--s", "1", "--h", "1", "--er", "5"}, "tracecalc cpw: --w takes a length (m), not V"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--f", "2.4mm"},
       "tracecalc microstrip: --f takes a frequency (Hz), not m"},
      {{"slotline", "--w", "1"}, "tracecalc: 'slotline' is not a command; the commands are coplanar, stripline, "
                                 "microstrip, cpw"},
  };
  for (const UsageCase& c : kUsage) {
    SCOPED_TRACE(command_line_text(c.arguments));
    auto run = tracecalc(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line) << run.err;
    EXPECT_NE(run.err.find("--help' for the options and an example.\n"), std::string::npos) << run.err;
  }
}

TEST(TracecalcCommandLine, HelpAndVersion) {
  auto help = tracecalc({"microstrip", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--zoe VALUE", "tracecalc microstrip --zo 50 --h 1.6 --er 4.4",
                           "With --f every length is in mm unless it carries its own unit",
                           "Hammerstad-Jensen", "Kirschning"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
  }
  auto top = tracecalc({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_NE(top.out.find("cpw"), std::string::npos) << top.out;
  auto version = tracecalc({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("tracecalc (rfkit) ", 0), 0u) << version.out;
}

}  // namespace
