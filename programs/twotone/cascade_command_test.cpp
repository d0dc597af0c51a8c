// `twotone cascade` run as a user runs it: the receiver chain's published
// check values (gain 35.5 dB, NF 3.235 dB, IIP3 -7.644 dBm, OIP3 27.856 dBm),
// NF 1 dB as 75.09 K, the noise floor of kT0B by hand, stage files, and
// the usage errors that name the option, or the file and its line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"

namespace {

using cli::testing::ExpectedField;
using cli::testing::RowCase;
using cli::testing::within;
using Json = nlohmann::ordered_json;

const cli::testing::ProgramUnderTest twotone{PROGRAM_PATH};

std::vector<std::string> receiver(std::vector<std::string> more) {
  std::vector<std::string> arguments = {"cascade",
                                        "--stage", "filter,-1.5,1.5",
                                        "--stage", "LNA,18,1.2,5",
                                        "--stage", "mixer,-1,10,10",
                                        "--stage", "IF amplifier,20,4,15"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// kT0 = -173.975 dBm in 1 Hz; in 1 MHz with NF 3.235 dB the floor is
// -110.740 dBm, the sensitivity for 10 dB SNR -100.740 dBm, and the SFDR
// 2/3·(-7.644 + 110.740) = 68.731 dB.
const std::vector<ExpectedField> kTotal = {
    {"stage", "IF amplifier"},           {"G_dB", 20},
    {"G_total_dB", 35.5},                within("NF_total_dB", 3.235, 1e-3),
    within("IIP3_total_dBm", -7.644, 1e-3), within("OIP3_total_dBm", 27.856, 1e-3),
    {"OIP3_dBm", 35},                    {"model", "friis, coherent ip3"}};

const RowCase kCases[] = {
    {receiver({}),
     {{{"stage", "filter"}, {"G_dB", -1.5}, {"NF_dB", 1.5}, {"NF_total_dB", 1.5}},
      {{"stage", "LNA"}, within("NF_total_dB", 2.7, 1e-9), {"IIP3_total_dBm", 6.5},
       {"OIP3_total_dBm", 23}},
      {{"stage", "mixer"}, {"OIP3_dBm", 9}},
      kTotal},
     0},
    {receiver({"--bandwidth", "1M", "--snr", "10"}),
     {{}, {}, {},
      {{"B_Hz", 1e6}, {"SNR_dB", 10}, within("floor_dBm", -110.740, 1e-3),
       within("sensitivity_dBm", -100.740, 1e-3), within("SFDR_dB", 68.731, 1e-3)}},
     0},
    // A bare bandwidth is in hertz; 200k is 200 kHz: 53.010 dB above 1 Hz.
    {{"cascade", "--stage", "a,1,1", "--bandwidth", "200k"},
     {{{"B_Hz", 200e3}, within("floor_dBm", -173.975 + 53.010 + 1, 1e-3)}}, 0},
    {{"cascade", "--stage", "a,1,1", "--bandwidth", "1000"},
     {{{"B_Hz", 1000}, within("floor_dBm", -173.975 + 30 + 1, 1e-3)}}, 0},
    // NF 1 dB is 75.09 K; a passive stage given only its loss has NF = loss.
    {{"cascade", "--stage", "amp,10,1", "--stage", "cable,-3"},
     {{within("T_K", 75.09, 0.01), within("T_total_K", 75.09, 0.01)},
      {{"NF_dB", 3}, {"note", "passive: noise figure = loss"},
       // F = 10^0.1 + (10^0.3 - 1)/10
       {"NF_total_dB", 10 * std::log10(std::pow(10, 0.1) + (std::pow(10, 0.3) - 1) / 10)}}},
     0},
    // Compression: 0 dBm at each input, behind 10 dB: 1/P = 1 + 10 per mW.
    {{"cascade", "--stage", "a,10,3,,0", "--stage", "b,10,3,,0"},
     {{{"IP1dB_dBm", 0}, {"IP1dB_total_dBm", 0}},
      {{"IP1dB_total_dBm", -10 * std::log10(11.0)}}},
     0},
};

TEST(TwotoneCascadeCommandLine, CsvAndJsonCarryTheFigures) {
  for (const RowCase& c : kCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// The table: names and units in two header lines, 6 significant digits.
// T = 290·(10^0.15 − 1) = 119.636 K and 290·(10^0.12 − 1) = 92.2945 K; the
// pair's F = 1.862087 is 2.7 dB and 250.005 K; IIP3 = 5 + 1.5 dBm.
TEST(TwotoneCascadeCommandLine, Table) {
  auto run = twotone({"cascade", "--stage", "filter,-1.5", "--stage", "LNA,18,1.2,5"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "stage      G   NF        T  IIP3  OIP3  G_total  NF_total  T_total  IIP3_total  "
            "OIP3_total  IIP3_rss  OIP3_rss  model                note\n"
            "          dB   dB        K   dBm   dBm       dB        dB        K         dBm  "
            "       dBm       dBm       dBm\n"
            "filter  -1.5  1.5  119.636                 -1.5       1.5  119.636              "
            "                                friis, coherent ip3  passive: noise figure = loss\n"
            "LNA       18  1.2  92.2945     5    23     16.5       2.7  250.005         6.5  "
            "        23       6.5        23  friis, coherent ip3\n");
}

// 3300 dB of loss before a noisy stage leaves double precision: the row
// fails and names the stage; it is no usage error, each figure being valid.
TEST(TwotoneCascadeCommandLine, AChainBeyondDoublePrecisionFailsItsRow) {
  std::vector<std::string> arguments = {"cascade"};
  for (int i = 0; i < 11; ++i) {
    arguments.push_back("--stage");
    arguments.push_back("pad" + std::to_string(i) + ",-300,0");
  }
  arguments.insert(arguments.end(), {"--stage", "amp,20,3", "--json"});
  auto run = twotone(arguments);
  EXPECT_EQ(run.status, 1);
  Json rows = Json::parse(run.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["error"],
            "the chain's noise figure through stage 'amp' is beyond what double precision holds");
  EXPECT_FALSE(rows[0].contains("error_code"));
}

TEST(TwotoneCascadeCommandLine, FiguresLeftOutAreAbsent) {
  auto run = twotone(receiver({"--json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  Json rows = Json::parse(run.out);
  ASSERT_EQ(rows.size(), 4u);
  // The filter has no intercept, no stage a compression point, and no
  // bandwidth was given.
  EXPECT_FALSE(rows[0].contains("IIP3_dBm"));
  EXPECT_FALSE(rows[0].contains("IIP3_total_dBm"));
  EXPECT_FALSE(rows[3].contains("IP1dB_total_dBm"));
  EXPECT_FALSE(rows[3].contains("floor_dBm"));
  EXPECT_TRUE(rows[3].contains("IIP3_rss_dBm"));
}

class TwotoneStagesFile : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/twotone-cascade-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/chain.csv";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  void write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string folder_;
  std::string path_;
};

TEST_F(TwotoneStagesFile, AFileGivesTheSameChain) {
  write("name,gain,nf,iip3,p1db\nfilter,-1.5,1.5\nLNA,18,1.2,5\nmixer,-1,10,10\n"
        "\"IF amplifier\",20,4,15\n");
  cli::testing::expect_rows_in_csv_and_json(
      PROGRAM_PATH, RowCase{{"cascade", "--stages", path_}, {{}, {}, {}, kTotal}, 0});
}

// A batch of bandwidths and SNRs for one chain from a file: one case a
// row, each stage's row with the input's line.
TEST_F(TwotoneStagesFile, BatchInputOfBandwidths) {
  write("bandwidth,snr\n1M,10\n1000,\n");
  cli::testing::expect_rows_in_csv_and_json(
      PROGRAM_PATH,
      RowCase{{"cascade", "--stage", "a,1,1", "--input", path_},
              {{{"line", 2}, {"B_Hz", 1e6}, within("floor_dBm", -173.975 + 60 + 1, 1e-3),
                within("sensitivity_dBm", -173.975 + 70 + 1, 1e-3)},
               {{"line", 3}, {"B_Hz", 1000}, within("floor_dBm", -173.975 + 30 + 1, 1e-3)}},
              0});
}

TEST_F(TwotoneStagesFile, FileErrorsNameTheFileAndLine) {
  struct Case {
    std::string content;
    std::string message;  // after "twotone cascade: " and the path
  };
  const Case kCases[] = {
      {"filter,-1.5\nLNA,18,x\n", ":2: the noise figure 'x' is not a number\n"},
      {"LNA,eighteen,1\n", ":1: the gain 'eighteen' is not a number\n"},
      {"a,1,1\nb,1,1,1,1,1\n",
       ":2: a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; this has 6\n"},
      {"# nothing\n", ": no stages in the file\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    write(c.content);
    cli::testing::expect_usage_error(PROGRAM_PATH, {"cascade", "--stages", path_},
                                     "twotone cascade: " + path_ + c.message);
  }
}

TEST(TwotoneCascadeCommandLine, UsageErrorsExitTwoWithAHint) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  const UsageCase kUsage[] = {
      {{"cascade"},
       "twotone cascade: no stages: give each stage as --stage \"name,gain,nf[,iip3[,p1db]]\", or "
       "a file of them with --stages FILE\n"},
      {{"cascade", "--stage", "LNA"},
       "twotone cascade: --stage 'LNA': a stage has 2 to 5 fields, name,gain,nf[,iip3[,p1db]]; "
       "this has 1\n"},
      {{"cascade", "--stage", "LNA,18,1.2,5,5,5"},
       "twotone cascade: --stage 'LNA,18,1.2,5,5,5': a stage has 2 to 5 fields, "
       "name,gain,nf[,iip3[,p1db]]; this has 6\n"},
      {{"cascade", "--stage=LNA,x,1"},
       "twotone cascade: --stage 'LNA,x,1': the gain 'x' is not a number\n"},
      {{"cascade", "--stage", "LNA,18,low"},
       "twotone cascade: --stage 'LNA,18,low': the noise figure 'low' is not a number\n"},
      {{"cascade", "--stage", "LNA,18,-1"},
       "twotone cascade: --stage 'LNA,18,-1': the noise figure -1 is out of range: it must be "
       "0 dB or more\n"},
      {{"cascade", "--stage", "LNA,18"},
       "twotone cascade: --stage 'LNA,18': a stage with gain (18 dB) needs its noise figure; "
       "only a passive stage may leave it out\n"},
      {{"cascade", "--stage"}, "twotone cascade: --stage needs a value\n"},
      {{"cascade", "--stage", "a,1,1", "--stages", "x.csv"},
       "twotone cascade: --stage excludes --stages: give the stages one way\n"},
      {{"cascade", "--stage", "a,1,1", "--snr", "10"},
       "twotone cascade: --snr needs --bandwidth, the noise bandwidth the sensitivity is for\n"},
      {{"cascade", "--stages", "/nonexistent/chain.csv"},
       "twotone cascade: /nonexistent/chain.csv: cannot be read (No such file or directory)\n"},
      {{"cascade", "--stage", "a,1,1", "--gain", "3"}, "twotone cascade: unknown option --gain\n"},
      {{"cascade", "--stage", "a,1,1", "--bandwidth", "0"},
       "twotone cascade: --bandwidth 0 is out of range: it must be above 0 Hz\n"},
      {{"cascade", "--stage", "a,1,1", "--bandwidth", "-1k"},
       "twotone cascade: --bandwidth -1k is out of range at -1000 Hz: it must be above 0 Hz\n"},
  };
  for (const UsageCase& c : kUsage) cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message);
}

TEST(TwotoneCascadeCommandLine, Help) {
  auto help = twotone({"cascade", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--stage TEXT"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("friis, coherent ip3"), std::string::npos) << help.out;
  auto top = twotone({"--help"});
  EXPECT_NE(top.out.find("twotone cascade --help"), std::string::npos) << top.out;
}

}  // namespace
