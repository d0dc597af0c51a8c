// tracecalc's command line run as a user runs it. Expected figures come
// from an independent double-precision evaluation of the same formulas (the
// dialogue's 32-bit results agree with it to a few parts in a million; the
// published dialogue values for the same inputs are quoted beside them), from
// the published check values of the double-precision models, and for the
// synthesis from a bisection on that evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/csv_reader.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"
#include "tests/temporary_folder.hpp"

namespace {

using cli::testing::command_line_text;
using cli::testing::ExpectedField;
using cli::testing::RowCase;
using Json = nlohmann::ordered_json;

const cli::testing::ProgramUnderTest tracecalc{PROGRAM_PATH};

const RowCase kCases[] = {
    // The dialogue prints Zo= 102.82, Yo= 9.73, eff= 5.500.
    {{"coplanar", "--wa", "1", "--wb", "1", "--s", "1", "--er", "10"},
     {{{"Wa_mm", 1}, {"Wb_mm", 1}, {"S_mm", 1}, {"er", 10}, {"Zo_ohm", 102.8197723}, {"Yo_mS", 9.725755834},
       {"eff", 5.5}}}, 0},
    // Zo= 115.63, eff= 2.500.
    {{"coplanar", "--wa", "1", "--wb", "2", "--s", "0.5", "--er", "4"},
     {{{"Zo_ohm", 115.6329257}, {"eff", 2.5}}}, 0},
    // Zo= 100.50, Yo= 9.95 and, with er 2.2, Zo= 67.76: a sweep of er.
    {{"stripline", "--w", "1", "--h", "2", "--er", "1,2.2"},
     {{{"W_mm", 1}, {"H_mm", 2}, {"er", 1}, {"Zo_ohm", 100.5014287}, {"Yo_mS", 9.950107308}},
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
    {{"microstrip", "--w", "1", "--h", "1", "--er", "10", "--model", "classic"},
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
    // A width beyond what the 32-bit stripline model computes fails its row
    // with the model's fault; the other row comes.
    {{"stripline", "--w", "12,1", "--h", "2", "--er", "1"},
     {{{"W_mm", 12},
       {"error", "stripline: W/H = 6 is beyond what the model computes in 32 bits (up to about 5.74)"},
       {"error_code", "REAL divide by zero"}},
      {{"W_mm", 1}, {"Zo_ohm", 100.5014287}}}, 1},

    // Far outside the fitted ranges: the reason in the user's terms, and the
    // arithmetic's own text kept for scripts.
    {{"microstrip", "--w", "1e-30", "--h", "1", "--er", "4"},
     {{{"error", "microstrip: W/H = 1e-30 is so far outside the model's range (0.01 to 100) that it gives "
                 "no line"}}}, 1},
    {{"microstrip", "--w", "1e30", "--h", "1", "--er", "4"},
     {{{"error", "microstrip: W/H = 1e+30 is so far outside the model's range (0.01 to 100) that it gives "
                 "no line"}}}, 1},
    {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--f", "1e20"},
     {{{"error", "microstrip: f*H = 1e+20 GHz*mm is far beyond what the dispersion model computes (it is "
                 "fitted up to 25 GHz*mm)"},
       {"error_code", "REAL math overflow"}}}, 1},
    {{"cpw", "--w", "1nm", "--s", "1", "--h", "1", "--er", "4", "--f", "1"},
     {{{"note", "the strip is narrower than a skin depth: no conductor loss without --t"}}}, 0},

    // The double-precision models, the default for a single microstrip: the
    // published check values.
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4"},
     {{{"Zo_ohm", 50.0207, 1e-5}, {"eff", 3.33109, 1e-5}, {"model", "hammerstad-jensen"}}}, 0},
    {{"microstrip", "--w", "0.6", "--h", "0.635", "--er", "9.8"},
     {{{"Zo_ohm", 50.6637, 1e-5}, {"eff", 6.54839, 1e-5}}}, 0},
    {{"microstrip", "--w", "0.3", "--h", "0.508", "--er", "3.66", "--t", "0.035"},
     {{{"Zo_ohm", 92.2423, 1e-5}, {"eff", 2.53805, 1e-5}}}, 0},
    {{"microstrip", "--w", "0.2297", "--h", "0.254", "--er", "10.2", "--t", "35um"},
     {{{"t_mm", 0.035}, {"Zo_ohm", 48.1593, 1e-5}, {"eff", 6.34349, 1e-5}}}, 0},
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "0.035"},
     {{{"t_mm", 0.035}, {"Zo_ohm", 49.5807, 1e-5}, {"eff", 3.30671, 1e-5}, {"Yo_mS", 1000 / 49.5807, 1e-5}}}, 0},
    // A bare frequency is GHz, like one with its unit.
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--f", "10"},
     {{{"f_GHz", 10}, {"Zo_ohm", 50.0207, 1e-5}, {"eff", 3.33109, 1e-5}, {"eff_f", 3.63019, 1e-5},
       {"model", "hammerstad-jensen"}}}, 0},
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--f", "10GHz"},
     {{{"f_GHz", 10}, {"eff_f", 3.63019, 1e-5}}}, 0},
    // Sweeping f: eff against frequency; at 20 GHz f·H is 32 GHz·mm, beyond
    // the dispersion model's range, and the row says so.
    {{"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "0.035", "--f", "1G,10G,20G"},
     {{{"f_GHz", 1}, {"eff_f", 3.322281414}},
      {{"f_GHz", 10}, {"eff_f", 3.612634209}},
      {{"f_GHz", 20}, {"eff_f", 3.891511537},
       {"note", "f*H above 25 GHz*mm, where the Kirschning-Jansen dispersion holds"}}}, 0},
    // Lengths carry their own units or are millimetres.
    {{"microstrip", "--w", "3.06mm", "--h", "62mil", "--er", "4.4", "--f", "2.4G"},
     {{{"W_mm", 3.06}, {"H_mm", 1.5748}, {"Zo_ohm", 49.54493077}, {"eff", 3.335626723}, {"eff_f", 3.385136059}}}, 0},
    {{"microstrip", "--w", "0.00306 m", "--h", "1600um", "--er", "4.4", "--f", "10000M"},
     {{{"W_mm", 3.06}, {"H_mm", 1.6}, {"eff_f", 3.63019, 1e-5}}}, 0},
    {{"microstrip", "--w", "0.005", "--h", "1", "--er", "4.4"},
     {{{"note", "W/H outside 0.01 to 100, where the Hammerstad-Jensen model holds"}}}, 0},
    {{"cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4"},
     {{{"Zo_ohm", 57.4300, 1e-5}, {"eff", 2.64341, 1e-5}, {"model", "cpw"}}}, 0},
    {{"cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4", "--grounded"},
     {{{"Zo_ohm", 54.3758, 1e-5}, {"eff", 2.75638, 1e-5}, {"model", "grounded-cpw"}}}, 0},
    {{"cpw", "--w", "0.3", "--s", "0.15", "--h", "0.5", "--er", "3"},
     {{{"Zo_ohm", 86.5007, 1e-5}, {"eff", 1.94277, 1e-5}}}, 0},

    // Synthesis: the geometry found and the achieved figures.
    {{"microstrip", "--zo", "50", "--h", "1.6", "--er", "4.4", "--model", "classic"},
     {{{"Zo_target_ohm", 50}, {"H_mm", 1.6}, {"W_mm", 3.067852686, 1e-4}, {"Zo_ohm", 50, 1e-4},
       {"eff", 3.330996576, 1e-4}, {"model", "classic"}}}, 0},
    // The default model reaches the Wilkinson arm on FR-4, which the
    // classic one jumps over at W/H = 1.
    {{"microstrip", "--zo", "70.71", "--h", "1.6", "--er", "4.4"},
     {{{"Zo_ohm", 70.71, 7e-5}, {"model", "hammerstad-jensen"}}}, 0},
    // By hand at W/H = 1: eff = (1 + 3.4/sqrt(13) + 4.4)/2 = 3.17150, the
    // narrow form 60 ln 8.25 = 126.613 gives 71.096 ohms, the wide form
    // 120 pi/(2.393 + 0.677 ln 2.444) = 125.748 gives 70.610.
    {{"microstrip", "--zo", "70.71", "--h", "1.6", "--er", "4.4", "--model", "classic"},
     {{{"error", "no width gives 70.71 ohms on this substrate: the model's impedance jumps between 70.61 "
                 "and 71.096 ohms at a width of 1.6"}}}, 1},
    {{"stripline", "--zo", "50", "--h", "3.2", "--er", "2.2"},
     {{{"W_mm", 2.655963380, 1e-4}, {"Zo_ohm", 50, 1e-4}, {"Yo_mS", 20, 1e-4}}}, 0},
    {{"coplanar", "--zo", "100", "--wa", "1", "--er", "4.4"},
     {{{"S_mm", 0.2435458246, 1e-4}, {"Zo_ohm", 100, 5e-5}, {"eff", 2.7}}}, 0},
    {{"microstrip", "--zoe", "60", "--zoo", "40", "--h", "1.6", "--er", "4.4"},
     {{{"W_mm", 2.995990341, 1e-4}, {"S_mm", 0.7386565884, 1e-4}, {"Zoe_ohm", 60, 1.6e-4}, {"Zoo_ohm", 40, 2.5e-4},
       {"efe", 3.569423812, 1e-4}, {"efo", 2.976428235, 1e-4}}}, 0},
    {{"stripline", "--zoe", "60", "--zoo", "40", "--h", "3.2", "--er", "2.2"},
     {{{"W_mm", 2.507094484, 1e-4}, {"S_mm", 0.3887219698, 1e-4}, {"Zoe_ohm", 60, 1.6e-4}, {"Zoo_ohm", 40, 2.5e-4}}}, 0},
    {{"microstrip", "--zo", "50", "--h", "1.6", "--er", "4.4", "--t", "0.035"},
     {{{"Zo_ohm", 50, 1e-4}, {"model", "hammerstad-jensen"}}}, 0},
    {{"cpw", "--zo", "50", "--s", "0.2", "--h", "1.6", "--er", "4.4"},
     {{{"W_mm", 1.802671464, 1e-5}, {"Zo_ohm", 50, 1e-4}, {"eff", 2.578625551, 1e-5}}}, 0},
    {{"cpw", "--zo", "50", "--w", "1", "--h", "1.6", "--er", "4.4", "--grounded"},
     {{{"S_mm", 0.1410380775, 1e-5}, {"Zo_ohm", 50, 1e-4}, {"eff", 2.747370014, 1e-5}}}, 0},
    // Out of reach: W/H 0.01 gives 239.0 ohms and W/H 100 gives 1.738.
    {{"microstrip", "--zo", "0.5,50", "--h", "1.6", "--er", "4.4", "--model", "classic"},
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
      {"m\ns\n3 1 9.8\n", {"microstrip", "--w", "3", "--h", "1", "--er", "9.8", "--model", "classic"},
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
  auto classic = Json::parse(
      tracecalc({"microstrip", "--w", "1", "--h", "1", "--er", "10", "--model", "classic", "--json"}).out);
  EXPECT_FALSE(classic[0].contains("eff_f"));
  EXPECT_FALSE(classic[0].contains("note"));
  auto thick = Json::parse(
      tracecalc({"microstrip", "--w", "1", "--h", "1", "--er", "10", "--t", "0.01", "--json"}).out);
  for (const char* field : {"eff_f", "Zo_f_ohm", "note", "lambda_g_mm", "alpha_c_dB_per_m", "delay_ps"}) {
    SCOPED_TRACE(field);
    EXPECT_FALSE(thick[0].contains(field));
  }
  // At a frequency without --tand and --t: no loss, but the lengths.
  auto bare = Json::parse(
      tracecalc({"microstrip", "--w", "1", "--h", "1", "--er", "10", "--f", "1", "--json"}).out);
  EXPECT_TRUE(bare[0].contains("lambda_g_mm"));
  for (const char* field : {"alpha_c_dB_per_m", "alpha_d_dB_per_m", "alpha_dB_per_m", "R_ohm_per_m", "G_mS_per_m", "note"}) {
    SCOPED_TRACE(field);
    EXPECT_FALSE(bare[0].contains(field));
  }
  auto pair = Json::parse(
      tracecalc({"stripline", "--wa", "1", "--wb", "1", "--h", "2", "--s", "1", "--er", "2", "--json"}).out);
  EXPECT_TRUE(pair[0].contains("Zoo_ohm"));
  EXPECT_FALSE(pair[0].contains("Zooa_ohm"));
}

TEST(TracecalcCommandLine, TableShowsNamesUnitsAndSixDigits) {
  auto run = tracecalc({"stripline", "--w", "1,12", "--h", "2", "--er", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            " W   H  er       Zo       Yo  model    error\n"
            "mm  mm         ohms    mmhos\n"
            " 1   2   1  100.501  9.95011  classic\n"
            "12   2   1                             error: stripline: W/H = 6 is beyond what the model computes in "
            "32 bits (up to about 5.74)\n");
  auto mm = tracecalc({"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--f", "10G"});
  EXPECT_EQ(mm.status, 0);
  EXPECT_EQ(mm.out.substr(0, mm.out.find('\n', mm.out.find('\n') + 1) + 1),
            "   W    H   er    f       Zo       Yo      eff    eff_f   Zo_f  lambda_g     delta        L        C  model\n"
            "  mm   mm       GHz     ohms    mmhos                     ohms        mm        um     nH/m     pF/m\n");
}

TEST(TracecalcCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string first_line;
  };
  const UsageCase kUsage[] = {
      {{"microstrip", "--w", "1", "--h", "1"},
       "tracecalc microstrip: a single microstrip needs --er (--w --h --er [--model] [line options]); the "
       "forms are:"},
      {{"microstrip", "--wa", "1", "--wb", "1", "--h", "1", "--s", "1", "--er", "4", "--t", "0.1"},
       "tracecalc microstrip: --t does not go with --wa --wb --h --s --er [--model] [--substrate] "
       "[--substrates] (a coupled microstrip pair); the forms are:"},
      // The newcomer's 1.6m: a metre and a half or a slip for mm, so refused.
      {{"microstrip", "--w", "3", "--h", "1.6m", "--er", "4.4"},
       "tracecalc microstrip: --h '1.6m' would be 1.6 metres; write 1.6mm for millimetres, or 1.6 m if you "
       "mean metres"},
      // Inputs that are no line.
      {{"microstrip", "--w", "1", "--h", "1", "--er", "0.5"},
       "tracecalc microstrip: --er 0.5 is out of range: it must be 1 or more"},
      {{"microstrip", "--w", "0", "--h", "1", "--er", "4"},
       "tracecalc microstrip: --w 0 is out of range: it must be above 0 mm"},
      {{"stripline", "--w", "-1", "--h", "1", "--er", "4"},
       "tracecalc stripline: --w -1 is out of range: it must be above 0 mm"},
      {{"microstrip", "--w", "1", "--h", "0", "--er", "4"},
       "tracecalc microstrip: --h 0 is out of range: it must be above 0 mm"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--t", "0"},
       "tracecalc microstrip: --t 0 is out of range: it must be above 0 mm"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--t", "1"},
       "tracecalc microstrip: --t 1 is out of range: it must be below --h, 1 mm"},
      {{"cpw", "--w", "1", "--s", "0", "--h", "1", "--er", "4"},
       "tracecalc cpw: --s 0 is out of range: it must be above 0 mm"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--f", "0"},
       "tracecalc microstrip: --f 0 is out of range: it must be above 0 GHz"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--tand", "-0.01"},
       "tracecalc microstrip: --tand -0.01 is out of range: it must be 0 or more"},
      {{"microstrip", "--zo", "0", "--h", "1", "--er", "4"},
       "tracecalc microstrip: --zo 0 is out of range: it must be above 0 ohms"},
      // Options that do not go together.
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--deg", "90"},
       "tracecalc microstrip: --deg needs --f: an electrical length is at a frequency"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--f", "1", "--deg", "90", "--len", "10"},
       "tracecalc microstrip: --len and --deg do not go together: give one"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--model", "wheeler"},
       "tracecalc microstrip: --model 'wheeler' is not a microstrip model: hammerstad-jensen (the default) "
       "or classic"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--model", "classic", "--t", "0.1"},
       "tracecalc microstrip: --model classic is the dialogue's model, without --t; leave --model out for "
       "Hammerstad-Jensen"},
      {{"microstrip", "--wa", "1", "--wb", "1", "--s", "1", "--h", "1", "--er", "4", "--model",
        "hammerstad-jensen"},
       "tracecalc microstrip: a coupled microstrip pair has the classic model only; leave --model out"},
      {{"microstrip", "--w", "1", "--h", "1", "--er", "4", "--rough", "1um", "--rough-model", "huray"},
       "tracecalc microstrip: --rough-model 'huray' is not a model: hammerstad or groiss"},
      {{"microstrip", "--w", "1", "--h", "1", "--substrate", "FR5"},
       "tracecalc microstrip: --substrate 'FR5' is not in the table; the laminates are FR4, IS370HR, "
       "RO4003C, RO4350B, RO3003, RO3010, RT5880, RT5870, RT6002, RT6010, TLY5, ALUMINA996, ALUMINA96, QUARTZ"},
      {{"microstrip", "--w", "1", "--h", "1", "--substrate", "FR4", "--substrates", "/nonexistent.csv"},
       "tracecalc microstrip: /nonexistent.csv: cannot be opened"},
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
                                 "microstrip, cpw, solve"},
  };
  for (const UsageCase& c : kUsage) {
    cli::testing::expect_usage_error_first_line(PROGRAM_PATH, c.arguments, c.first_line + "\n");
  }
}

// The published loss row: microstrip W 3 mm, h 3 mm, t 35.56 um, er 4.8,
// tan d 0.001, copper, 1 um RMS (Hammerstad) at 1.8 GHz: Zo_f 67.98 ohms,
// eeff(f) 3.4654, delta 1.55578 um, alpha_c 0.35646 dB/m, alpha_d 0.27408.
const RowCase kLossRow = {
    {"microstrip", "--w", "3", "--h", "3", "--t", "35.56um", "--er", "4.8", "--tand", "0.001", "--rough",
     "1um", "--rough-model", "hammerstad", "--f", "1.8"},
    {{{"t_mm", 0.03556}, {"rough_mm", 0.001}, {"Zo_f_ohm", 67.98, 1e-4}, {"eff_f", 3.4654, 1e-4},
      {"delta_um", 1.55578, 1e-5}, {"alpha_c_dB_per_m", 0.35646, 1e-3}, {"alpha_d_dB_per_m", 0.27408, 1e-3},
      {"alpha_dB_per_m", 0.35646 + 0.27408, 1e-3}, {"model", "hammerstad-jensen"}}},
    0};

TEST(TracecalcLoss, PublishedRowInCsvAndJson) { cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, kLossRow); }

TEST(TracecalcLoss, PerMetreFiguresAgreeWithTheLine) {
  // R = 2 Zo alpha_c, G = 2 alpha_d/Zo (alpha in Np/m), L = Zo sqrt(ef)/c,
  // C = sqrt(ef)/(c Zo), and the total loss of --len is alpha times it.
  std::vector<std::string> arguments = kLossRow.arguments;
  for (const char* extra : {"--len", "250", "--json"}) arguments.push_back(extra);
  auto run = tracecalc(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out)[0];
  const double Zo = row["Zo_f_ohm"], ef = row["eff_f"], c = 299792458.0, dB = 20 / std::log(10.0);
  EXPECT_NEAR(row["R_ohm_per_m"].get<double>(), 2 * Zo * row["alpha_c_dB_per_m"].get<double>() / dB, 1e-9);
  EXPECT_NEAR(row["G_mS_per_m"].get<double>() * 1e-3, 2 * row["alpha_d_dB_per_m"].get<double>() / dB / Zo, 1e-12);
  EXPECT_NEAR(row["L_nH_per_m"].get<double>() * 1e-9, Zo * std::sqrt(ef) / c, 1e-15);
  EXPECT_NEAR(row["C_pF_per_m"].get<double>() * 1e-12, std::sqrt(ef) / (c * Zo), 1e-18);
  EXPECT_NEAR(row["loss_dB"].get<double>(), row["alpha_dB_per_m"].get<double>() * 0.25, 1e-12);
  // 250 mm at 1.8 GHz: 360 * 250/lambda_g degrees, and sqrt(ef) * 250 mm/c.
  EXPECT_NEAR(row["elec_len_deg"].get<double>(), 360 * 250 / row["lambda_g_mm"].get<double>(), 1e-9);
  EXPECT_NEAR(row["delay_ps"].get<double>(), std::sqrt(ef) * 0.25 / c * 1e12, 1e-9);
}

TEST(TracecalcLoss, ThinMetalAndRoughness) {
  // 2 um of copper at 1 GHz (delta 2.0873 um): the current fills the strip,
  // so the DC resistance 1.72e-8/(1 mm * 2 um) = 8.6 ohm/m gives the loss.
  auto thin = tracecalc({"microstrip", "--w", "1", "--h", "0.5", "--er", "3.66", "--t", "2um", "--f", "1",
                         "--json"});
  ASSERT_EQ(thin.status, 0) << thin.err;
  const Json dc = Json::parse(thin.out)[0];
  EXPECT_NEAR(dc["R_ohm_per_m"].get<double>(), 8.6, 1e-9);
  EXPECT_EQ(dc["note"], "the skin depth exceeds t: conductor loss from the strip's DC resistance");
  // 5 um is 2.4 skin depths: a note says the figure is between the two.
  auto between = tracecalc({"microstrip", "--w", "1", "--h", "0.5", "--er", "3.66", "--t", "5um", "--f", "1",
                            "--json"});
  EXPECT_EQ(Json::parse(between.out)[0]["note"],
            "t is only 2.4 skin depths: the conductor loss lies between the skin-effect and the DC figure");
  // Roughness raises the conductor loss by its factor: at 1 GHz and 1 um RMS
  // Hammerstad's 1.1979 and Groiss' 1.3428.
  auto loss_with = [&](const std::vector<std::string>& more) {
    std::vector<std::string> arguments = {"microstrip", "--w", "1", "--h", "0.5", "--er", "3.66",
                                          "--t", "35um", "--f", "1", "--json"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    auto run = tracecalc(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out)[0]["alpha_c_dB_per_m"].get<double>();
  };
  const double smooth = loss_with({});
  EXPECT_NEAR(loss_with({"--rough", "1um"}) / smooth, 1.1979, 1e-4);
  EXPECT_NEAR(loss_with({"--rough", "1um", "--rough-model", "groiss"}) / smooth, 1.3428, 1e-4);
  // A poorer conductor: alpha_c grows with sqrt(rho), to first order in the
  // skin depth (6.88e-8 is four times copper's).
  EXPECT_NEAR(loss_with({"--rho", "6.88e-8"}) / smooth, 2.0, 1e-2);
}

TEST(TracecalcLoss, StriplineAndCpwDielectricLoss) {
  const double c = 299792458.0, dB = 20 / std::log(10.0), pi = 3.14159265358979;
  // Stripline is filled: alpha_d = pi f sqrt(er) tan d/c, lambda_g = c/(f sqrt(er)).
  auto strip = tracecalc({"stripline", "--w", "1", "--h", "2", "--t", "35um", "--er", "2.2", "--tand", "0.001",
                          "--f", "10", "--json"});
  ASSERT_EQ(strip.status, 0) << strip.err;
  const Json s = Json::parse(strip.out)[0];
  EXPECT_NEAR(s["alpha_d_dB_per_m"].get<double>(), pi * 10e9 * std::sqrt(2.2) * 0.001 / c * dB, 1e-9);
  EXPECT_NEAR(s["lambda_g_mm"].get<double>(), c / (10e9 * std::sqrt(2.2)) * 1e3, 1e-9);
  EXPECT_EQ(s["model"], "wheeler");
  EXPECT_TRUE(s.contains("alpha_c_dB_per_m"));
  // A thin stripline has no thickness for the conductor loss.
  auto thin = tracecalc({"stripline", "--w", "1", "--h", "2", "--er", "2.2", "--tand", "0.001", "--rough",
                         "1um", "--f", "10", "--json"});
  const Json t = Json::parse(thin.out)[0];
  EXPECT_EQ(t["model"], "classic");
  EXPECT_FALSE(t.contains("alpha_c_dB_per_m"));
  EXPECT_EQ(t["note"], "no conductor loss without --t (strip thickness)");
  // CPW: the filling factor from its printed eff.
  auto cpw = tracecalc({"cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4", "--tand", "0.02", "--f",
                        "5", "--json"});
  ASSERT_EQ(cpw.status, 0) << cpw.err;
  const Json w = Json::parse(cpw.out)[0];
  const double ef = w["eff"];
  EXPECT_NEAR(w["alpha_d_dB_per_m"].get<double>(),
              pi * 5e9 / c * 4.4 / std::sqrt(ef) * (ef - 1) / (4.4 - 1) * 0.02 * dB, 1e-9);
  EXPECT_GT(w["alpha_c_dB_per_m"].get<double>(), 0.0);
}

TEST(TracecalcLengths, QuarterWaveOnFr4) {
  // 50 ohms on 1.6 mm FR-4 at 2.4 GHz: --deg 90 gives lambda_g/4, with
  // lambda_g = c/(f sqrt(eff_f)) from the printed eff_f.
  auto run = tracecalc({"microstrip", "--zo", "50", "--h", "1.6", "--substrate", "FR4", "--f", "2.4", "--deg",
                        "90", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out)[0];
  const double lambda = 299792458.0 / (2.4e9 * std::sqrt(row["eff_f"].get<double>())) * 1e3;
  EXPECT_NEAR(row["lambda_g_mm"].get<double>(), lambda, 1e-9);
  EXPECT_NEAR(row["len_mm"].get<double>(), lambda / 4, 1e-9);
  // And that length gives 90 degrees back.
  char length[32];
  std::snprintf(length, sizeof length, "%.17g", row["len_mm"].get<double>());
  auto back = tracecalc({"microstrip", "--w", std::to_string(row["W_mm"].get<double>()), "--h", "1.6", "--er",
                         "4.4", "--f", "2.4", "--len", length, "--json"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_NEAR(Json::parse(back.out)[0]["elec_len_deg"].get<double>(), 90.0, 1e-3);
}

TEST(TracecalcLengths, DelayWithoutFrequency) {
  // 1 m of stripline in er 4: twice the 3335.64 ps of free space.
  auto run = tracecalc({"stripline", "--w", "1", "--h", "2", "--er", "4", "--len", "1000", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out)[0];
  EXPECT_NEAR(row["delay_ps"].get<double>(), 6671.28190, 1e-4);
  EXPECT_FALSE(row.contains("elec_len_deg"));
}

class TracecalcSubstrates : public test_support::TemporaryFolderTest {};

TEST_F(TracecalcSubstrates, ByNameFromTheShippedAndAnOwnTable) {
  // FR4 is er 4.4 and tan d 0.02: the check row's 50.0207 ohms.
  auto fr4 = tracecalc({"microstrip", "--w", "3.06", "--h", "1.6", "--substrate", "fr-4", "--json"});
  ASSERT_EQ(fr4.status, 0) << fr4.err;
  Json row = Json::parse(fr4.out)[0];
  EXPECT_EQ(row["substrate"], "FR4");
  EXPECT_EQ(row["er"], 4.4);
  EXPECT_EQ(row["tand"], 0.02);
  EXPECT_NEAR(row["Zo_ohm"].get<double>(), 50.0207, 1e-4 * 50.0207);
  // An explicit --er or --tand wins.
  auto own_er = tracecalc({"microstrip", "--w", "0.6", "--h", "0.635", "--substrate", "FR4", "--er", "9.8",
                           "--tand", "0.001", "--json"});
  row = Json::parse(own_er.out)[0];
  EXPECT_NEAR(row["Zo_ohm"].get<double>(), 50.6637, 1e-4 * 50.6637);
  EXPECT_EQ(row["tand"], 0.001);
  // A user's table is searched first and extends the shipped one.
  const std::string path = (folder_ / "own.csv").string();
  std::ofstream(path) << "name,er,tand,f_GHz,heights_mm,description\nMYLAM,9.8,0.0005,10,0.635,own\n"
                         "FR4,4.6,0.018,1,1.6,own FR-4\n";
  auto own = tracecalc({"cpw", "--w", "0.3", "--s", "0.15", "--h", "0.5", "--substrate", "mylam",
                        "--substrates", path, "--json"});
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(Json::parse(own.out)[0]["er"], 9.8);
  auto shadowed = tracecalc({"microstrip", "--w", "3", "--h", "1.6", "--substrate", "FR4", "--substrates", path,
                             "--json"});
  EXPECT_EQ(Json::parse(shadowed.out)[0]["er"], 4.6);
  auto shipped = tracecalc({"microstrip", "--w", "3", "--h", "0.508", "--substrate", "RO4003C", "--substrates",
                            path, "--json"});
  EXPECT_EQ(Json::parse(shipped.out)[0]["er"], 3.55);
  // A broken table is a usage error naming the file and the line.
  const std::string broken = (folder_ / "broken.csv").string();
  std::ofstream(broken) << "name,er,tand,f_GHz,heights_mm,description\nX,0.5,0,1,1,x\n";
  auto bad = tracecalc({"microstrip", "--w", "3", "--h", "1.6", "--substrate", "X", "--substrates", broken});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')),
            "tracecalc microstrip: " + broken + ":2: er '0.5' must be a number of 1 or more");
}

TEST_F(TracecalcSubstrates, ABatchFileGivesOneRowPerLine) {
  // The sheet's check rows, a laminate by name, and two rows that are no
  // line: each failing row names its line and stays a row of its own.
  const std::string path = (folder_ / "lines.csv").string();
  std::ofstream(path) << "w,h,er,t,f,substrate\n3.06,1.6,4.4,,,\n0.3,0.508,3.66,0.035,,\n3.06,1.6,,,10,FR4\n"
                         "1,1,4,1,,\n1,1,0.5,,,\n";
  auto run = tracecalc({"microstrip", "--input", path, "--json"});
  EXPECT_EQ(run.status, 1);
  const Json rows = Json::parse(run.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]["line"], 2);
  EXPECT_NEAR(rows[0]["Zo_ohm"].get<double>(), 50.0207, 1e-4 * 50.0207);
  EXPECT_NEAR(rows[1]["Zo_ohm"].get<double>(), 92.2423, 1e-4 * 92.2423);
  EXPECT_EQ(rows[2]["er"], 4.4);
  EXPECT_NEAR(rows[2]["eff_f"].get<double>(), 3.63019, 1e-4 * 3.63019);
  EXPECT_EQ(rows[3]["error"], "line 5: --t 1 is out of range: it must be below --h, 1 mm");
  EXPECT_EQ(rows[4]["error"], "line 6: --er 0.5 is out of range: it must be 1 or more");
  // Stripline and cpw read their own columns.
  const std::string cpw = (folder_ / "cpw.csv").string();
  std::ofstream(cpw) << "w,s,h,er\n1,0.2,1.6,4.4\n0.3,0.15,0.5,3\n";
  auto lines = tracecalc({"cpw", "--input", cpw, "--csv"});
  ASSERT_EQ(lines.status, 0) << lines.err;
  const auto table = cli::testing::read_csv_objects(lines.out);
  ASSERT_TRUE(table.has_value()) << lines.out;
  ASSERT_EQ(table->size(), 2u);
  EXPECT_NEAR(std::stod(table->at(0).at("Zo_ohm")), 57.4300, 1e-4 * 57.43);
  EXPECT_NEAR(std::stod(table->at(1).at("Zo_ohm")), 86.5007, 1e-4 * 86.5007);
}

TEST(TracecalcCommandLine, EveryRowNamesItsModel) {
  const std::vector<std::string> kForms[] = {
      {"coplanar", "--wa", "1", "--wb", "1", "--s", "1", "--er", "4"},
      {"coplanar", "--zo", "100", "--wa", "1", "--er", "4"},
      {"stripline", "--w", "1", "--h", "2", "--er", "2.2"},
      {"stripline", "--w", "1", "--h", "2", "--er", "2.2", "--t", "0.035"},
      {"stripline", "--wa", "1", "--wb", "1", "--h", "2", "--s", "1", "--er", "2.2"},
      {"stripline", "--zo", "50", "--h", "2", "--er", "2.2"},
      {"stripline", "--zo", "50", "--h", "2", "--er", "2.2", "--t", "0.035"},
      {"stripline", "--zoe", "60", "--zoo", "40", "--h", "2", "--er", "2.2"},
      {"microstrip", "--w", "1", "--h", "1", "--er", "4"},
      {"microstrip", "--w", "1", "--h", "1", "--er", "4", "--model", "classic"},
      {"microstrip", "--wa", "1", "--wb", "2", "--h", "1", "--s", "1", "--er", "4"},
      {"microstrip", "--zo", "50", "--h", "1", "--er", "4"},
      {"microstrip", "--zoe", "60", "--zoo", "40", "--h", "1.6", "--er", "4.4"},
      {"cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4"},
      {"cpw", "--zo", "50", "--w", "1", "--h", "1.6", "--er", "4.4", "--grounded"},
  };
  for (const auto& arguments : kForms) {
    SCOPED_TRACE(command_line_text(arguments));
    std::vector<std::string> json = arguments;
    json.push_back("--json");
    auto run = tracecalc(json);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json row = Json::parse(run.out)[0];
    ASSERT_TRUE(row.contains("model")) << row.dump();
    EXPECT_FALSE(row["model"].get<std::string>().empty());
  }
}

TEST(TracecalcCommandLine, ClassicModelsSayWhereTheyAreFitted) {
  auto narrow = tracecalc({"microstrip", "--w", "0.04", "--h", "1", "--er", "20", "--model", "classic", "--json"});
  ASSERT_EQ(narrow.status, 0) << narrow.err;
  EXPECT_EQ(Json::parse(narrow.out)[0]["note"],
            "W/H outside 0.05 to 20, where the classic microstrip model is fitted; er above 16, where the "
            "classic microstrip model is fitted");
  auto pair = tracecalc({"microstrip", "--wa", "0.04", "--wb", "1", "--h", "1", "--s", "1", "--er", "4", "--json"});
  ASSERT_EQ(pair.status, 0) << pair.err;
  EXPECT_EQ(Json::parse(pair.out)[0]["note"], "W/H outside 0.05 to 20, where the classic microstrip model is fitted");
}

TEST(TracecalcCommandLine, HelpAndVersion) {
  auto help = tracecalc({"microstrip", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--zoe VALUE", "tracecalc microstrip --zo 50 --h 1.6 --er 4.4",
                           "A bare length is in mm and a bare frequency in GHz", "strip width (mm; above 0)",
                           "Hammerstad and Jensen", "Kirschning", "--model classic", "alpha_c (dB/m",
                           "RO4003C (Rogers RO4003C): er 3.55, tand 0.0027 at 10 GHz"}) {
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
