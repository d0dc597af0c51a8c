// matchchart fit as a user runs it, for what a fit reports about itself:
// loads no passive network matches refused as input, notes and a failing
// exit status for a fit that does not help, the figures before and after
// against hand values, Touchstone out read back and held against a cascade
// of chain matrices worked here, and the chart's grids.
//
// Hand values: 25 + j15 ohms against 50 has |G| = sqrt(850/5850) =
// 0.381181, VSWR 2.23196 and return loss 8.37737 dB; matched with E24 parts
// (3.6 nH, 7.5 pF, VSWR 1.026033) |G| = 0.0128492, return loss 37.8224 dB,
// mismatch loss 0.000717093 dB. 20 ohms has VSWR 2.5.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/testing/csv_reader.hpp"
#include "cli/testing/program_run.hpp"
#include "programs/matchchart/fit/touchstone.hpp"
#include "programs/matchchart/fit/touchstone_rows_for_tests.hpp"
#include "tests/temporary_folder.hpp"

using matchchart::test_support::data_rows;

namespace {

using Json = nlohmann::ordered_json;
using C = std::complex<double>;

const cli::testing::ProgramUnderTest matchchart{PROGRAM_PATH};

/// Each test writes its files into a fresh folder of its own.
class FitCommandLine : public test_support::TemporaryFolderTest {
 protected:
  std::string scratch(const std::string& name) const { return (folder_ / name).string(); }
  std::string write_file(const std::string& name, const std::string& text) const {
    std::string path = scratch(name);
    std::ofstream(path) << text;
    return path;
  }
};

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST_F(FitCommandLine, LoadsWithoutAPassiveMatchAreRefused) {
  // |S11| = 1.2 on line 3, a frequency of 0 on line 2 of the other file.
  const std::string active = write_file("active.s1p", "# MHz S MA R 50\n400 0.5 10\n435 1.2 30\n470 0.5 20\n");
  const std::string dc = write_file("dc.s1p", "# MHz Z RI R 50\n0 0.5 0\n100 0.6 0.1\n200 0.7 0.2\n");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } kCases[] = {
      {{"--point", "-435:25,15"}, "--point -435:25,15: frequency -435.0 MHz: the fit needs frequencies above 0"},
      {{"--point", "0:25,15"}, "--point 0:25,15: frequency 0.0 MHz: the fit needs frequencies above 0"},
      {{"--point", "435:-25,15"}, "--point 435:-25,15: R = -25 ohms is negative: an active load has no passive match"},
      {{"--point", "435:0,15"},
       "--point 435:0,15: the load at 435.0 MHz has R = 0 ohms (|reflection| 1): a lossless load has no passive match"},
      {{"--point", "400:25,0", "--point", "435:-1,15"},
       "--point 435:-1,15: R = -1 ohms is negative: an active load has no passive match"},
      // R = 50 (1 - |G|^2)/|1 - G|^2 < 0 for |G| = 1.2.
      {{"--load", active, "--at", "420"},
       active + ":3: the load at 435.0 MHz has R = -60.85 ohms (|reflection| 1.2 against 50 ohms): an active load "
                "has no passive match"},
      {{"--load", active, "--at", "435"},
       active + ":3: the load at 435.0 MHz has R = -60.85 ohms (|reflection| 1.2 against 50 ohms): an active load "
                "has no passive match"},
      {{"--load", dc, "--points", "3"}, dc + ":2: frequency 0.0 MHz: the fit needs frequencies above 0"},
      {{"--point", "435:25,15", "--z0", "0"}, "--z0 0 is out of range: it must be above 0 ohms"},
      {{"--point", "435:25,15", "--grid", "w"}, "--grid takes z, y or zy, not 'w'"},
      {{"--point", "435:25,15", "--touchstone-format", "DB"}, "--touchstone-format takes RI or MA, not 'DB'"},
      {{"--point", "435:25,15", "--write-s2p", "net.txt"}, "--write-s2p writes FILE.s2p, not 'net.txt'"},
      {{"--point", "435:25,15", "--write-s1p", "in.s2p"}, "--write-s1p writes FILE.s1p, not 'in.s2p'"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> arguments{"fit", "--network", "series-L,shunt-C"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto run = matchchart(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(first_line(run.err), "matchchart fit: " + c.message + "\n");
  }
  // The samples either side of the active one are passive: a point at one of
  // them comes from it alone and is fitted.
  auto beside = matchchart({"fit", "--network", "series-L,shunt-C", "--load", active, "--at", "400"});
  EXPECT_NE(beside.status, 2) << beside.err;
}

const std::vector<std::string> kNoMatch = {"fit", "--point", "100:20,0", "--network", "shunt-C,series-L"};
const std::string kNoMatchNotes[] = {
    "section 2 (series-L): L at its lower bound 1 nH: this topology may not suit this load",
};

TEST_F(FitCommandLine, AFitNoBetterThanTheLoadFails) {
  // A shunt part across 20 ohms cannot raise its resistance toward 50: the
  // best this topology does is to leave the load nearly alone, the series
  // inductor at the end of its range that makes it vanish (and a small
  // shunt capacitor taking its reactance away).
  auto table = matchchart(kNoMatch);
  EXPECT_EQ(table.status, 1);
  for (const std::string& note : kNoMatchNotes)
    EXPECT_NE(table.out.find("note: " + note + "\n"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("is no better than the load's own 2.5: this topology does not match this load within "
                           "the bounds\n"),
            std::string::npos)
      << table.out;

  auto json = matchchart({"fit", "--point", "100:20,0", "--network", "shunt-C,series-L", "--json"});
  EXPECT_EQ(json.status, 1);
  Json answer = Json::parse(json.out);
  ASSERT_EQ(answer["notes"].size(), 2u);
  EXPECT_EQ(answer["notes"][0], kNoMatchNotes[0]);
  EXPECT_EQ(answer["error"], answer["notes"][1]);
  EXPECT_GE(answer["worst_vswr"].get<double>(), 2.5);

  auto csv = matchchart({"fit", "--point", "100:20,0", "--network", "shunt-C,series-L", "--csv"});
  EXPECT_EQ(csv.status, 1);
  auto objects = cli::testing::read_csv_objects(csv.out);
  ASSERT_TRUE(objects);
  const auto& rows = *objects;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("note").substr(0, kNoMatchNotes[0].size()), kNoMatchNotes[0]);
  EXPECT_NE(rows[0].at("error").find("no better than the load's own 2.5"), std::string::npos);

  // Nothing is written for a fit that failed, and the user is told.
  const std::string s2p = scratch("failed.s2p");
  std::filesystem::remove(s2p);
  auto written = matchchart({"fit", "--point", "100:20,0", "--network", "shunt-C,series-L", "--write-s2p", s2p});
  EXPECT_EQ(written.status, 1);
  EXPECT_FALSE(std::filesystem::exists(s2p));
  EXPECT_EQ(written.err, "matchchart fit: " + s2p + " not written: the fit failed\n");
}

TEST_F(FitCommandLine, ASoundFitHasNoNotes) {
  auto json = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_FALSE(Json::parse(json.out).contains("notes"));
}

TEST_F(FitCommandLine, FiguresBeforeAndAfter) {
  auto run = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C", "--series", "E24", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  Json answer = Json::parse(run.out);
  for (const Json* side : {&answer, &answer["standard"]}) {
    const Json& point = (*side)["points"][0];
    EXPECT_NEAR(point["load_G"].get<double>(), 0.3811812, 1e-6);
    EXPECT_NEAR(point["load_VSWR"].get<double>(), 2.231964, 1e-5);
    EXPECT_NEAR(point["load_RL_dB"].get<double>(), 8.377369, 1e-5);
    const Json& worst = (*side)["worst"];
    EXPECT_EQ(worst["load"]["F_MHz"], 435);
    EXPECT_NEAR(worst["load"]["VSWR"].get<double>(), 2.231964, 1e-5);
    EXPECT_NEAR(worst["load"]["RL_dB"].get<double>(), 8.377369, 1e-5);
  }
  const Json& built = answer["standard"]["worst"]["matched"];
  EXPECT_NEAR(built["G"].get<double>(), 0.01284925, 1e-6);
  EXPECT_NEAR(built["VSWR"].get<double>(), 1.026033, 2e-5);
  EXPECT_NEAR(built["RL_dB"].get<double>(), 37.82245, 2e-3);
  EXPECT_NEAR(built["ML_dB"].get<double>(), 0.000717093, 3e-6);
  const Json& ideal = answer["points"][0];
  EXPECT_LT(ideal["G"].get<double>(), 5e-4);
  EXPECT_GT(ideal["RL_dB"].get<double>(), 66);
  EXPECT_LT(ideal["ML_dB"].get<double>(), 1e-6);

  // Each network says which arithmetic gave its figures.
  EXPECT_EQ(answer["model"], "section arithmetic, 32-bit");
  EXPECT_EQ(answer["standard"]["model"], "section arithmetic, 32-bit");
  auto lossy = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C", "--q-l", "50", "--json"});
  ASSERT_EQ(lossy.status, 0) << lossy.err;
  EXPECT_EQ(Json::parse(lossy.out)["lossy"]["model"], "parts of finite Q, double precision");

  auto csv = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C", "--series", "E24", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  auto objects = cli::testing::read_csv_objects(csv.out);
  ASSERT_TRUE(objects);
  const auto& rows = *objects;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(std::stod(rows[0].at("load_VSWR")), 2.231964, 1e-5);
  EXPECT_NEAR(std::stod(rows[0].at("load_RL_dB")), 8.377369, 1e-5);
  EXPECT_NEAR(std::stod(rows[0].at("E24 RL_dB")), 37.82245, 2e-3);
  EXPECT_NEAR(std::stod(rows[0].at("E24 ML_dB")), 0.000717093, 3e-6);

  auto table = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C"});
  EXPECT_NE(table.out.find("before, the load's worst:  |G| 0.381181, VSWR 2.23196, return loss 8.37737 dB at 435 MHz\n"),
            std::string::npos)
      << table.out;
}

/// A chain matrix, row by row.
struct Chain {
  C a, b, c, d;
  Chain then(const Chain& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
  }
};

/// The network from the source: shunt C (pF) then series L (uH), with the
/// program's pi.
Chain shunt_c_then_series_l(double C_pF, double L_uH, double F) {
  const double w = 2 * 3.141593 * F * 1e6;
  return Chain{1, 0, C(0, w * C_pF * 1e-12), 1}.then(Chain{1, C(0, w * L_uH * 1e-6), 0, 1});
}

TEST_F(FitCommandLine, TouchstoneOutOverTheWholeFile) {
  // Five reflections of an antenna-like load; the fit uses two of them.
  const double kF[] = {400, 420, 440, 460, 480};
  const C kS11[] = {{-0.2, 0.35}, {-0.25, 0.25}, {-0.28, 0.15}, {-0.3, 0.05}, {-0.3, -0.05}};
  std::string file = "# MHz S RI R 50\n";
  for (int i = 0; i < 5; ++i)
    file += std::to_string(kF[i]) + " " + std::to_string(kS11[i].real()) + " " + std::to_string(kS11[i].imag()) + "\n";
  const std::string load = write_file("antenna.s1p", file);
  for (const char* numbers : {"RI", "MA"}) {
    SCOPED_TRACE(numbers);
    const std::string s2p = scratch(std::string("net-") + numbers + ".s2p");
    const std::string s1p = scratch(std::string("in-") + numbers + ".s1p");
    auto run = matchchart({"fit", "--load", load, "--at", "420,440", "--network", "series-L,shunt-C", "--series",
                           "E24", "--json", "--write-s2p", s2p, "--write-s1p", s1p, "--touchstone-format", numbers});
    ASSERT_EQ(run.status, 0) << run.err;
    Json answer = Json::parse(run.out);
    const double L = answer["standard"]["network"][0]["L_uH"].get<double>();
    const double Cp = answer["standard"]["network"][1]["C_pF"].get<double>();

    // The two-port: S against 50 ohms from the hand cascade (Pozar's table).
    auto rows = data_rows(read_file(s2p));
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(kF[i]);
      ASSERT_EQ(rows[i].size(), 9u);
      EXPECT_EQ(rows[i][0], kF[i]);
      Chain m = shunt_c_then_series_l(Cp, L, kF[i]);
      const double Z0 = 50;
      C d = m.a + m.b / Z0 + m.c * Z0 + m.d;
      C S[4] = {(m.a + m.b / Z0 - m.c * Z0 - m.d) / d, 2.0 / d, 2.0 * (m.a * m.d - m.b * m.c) / d,
                (-m.a + m.b / Z0 - m.c * Z0 + m.d) / d};
      for (int k = 0; k < 4; ++k) {
        C written = std::string(numbers) == "RI" ? C(rows[i][1 + 2 * k], rows[i][2 + 2 * k])
                                                 : std::polar(rows[i][1 + 2 * k], rows[i][2 + 2 * k] * M_PI / 180);
        EXPECT_NEAR(std::abs(written - S[k]), 0, 1e-6) << "S parameter " << k;
      }
    }

    // The one-port, read back by the program's own reader: the load's
    // reflection through the network, at every frequency of the file.
    matchchart::TouchstoneData back = matchchart::read_touchstone(s1p);
    ASSERT_EQ(back.samples.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      C Zload = 50.0 * (1.0 + kS11[i]) / (1.0 - kS11[i]);
      Chain m = shunt_c_then_series_l(Cp, L, kF[i]);
      C Zin = (m.a * Zload + m.b) / (m.c * Zload + m.d);
      EXPECT_EQ(back.samples[i].F, kF[i]);
      EXPECT_NEAR(std::abs(C(back.samples[i].value.real(), back.samples[i].value.imag()) - (Zin - 50.0) / (Zin + 50.0)), 0, 1e-6) << kF[i];
    }
  }
}

TEST_F(FitCommandLine, LossyPartsInTheTwoPort) {
  // Parts of finite Q: the two-port takes power, |S11|^2 + |S21|^2 < 1.
  const std::string s2p = scratch("lossy.s2p");
  auto run = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C", "--q-l", "30", "--q-c",
                         "100", "--write-s2p", s2p});
  ASSERT_EQ(run.status, 0) << run.err;
  auto rows = data_rows(read_file(s2p));
  ASSERT_EQ(rows.size(), 1u);
  double power = rows[0][1] * rows[0][1] + rows[0][2] * rows[0][2] + rows[0][3] * rows[0][3] + rows[0][4] * rows[0][4];
  EXPECT_LT(power, 0.99);
  EXPECT_NE(read_file(s2p).find("! fitted values, parts of finite Q (series loss |X|/Q), QL = 30, QC = 100\n"),
            std::string::npos);
}

TEST_F(FitCommandLine, TheChartsGrids) {
  // The g = 1 circle of the admittance grid has its centre at -1/2 and
  // radius 1/2: 600 - 234 = 366 pixels on the 1200-pixel chart of radius
  // 468; the r = 1 circle of the impedance grid is its mirror at 834.
  const std::string kConductance = "<circle cx=\"366.00\" cy=\"600.00\" r=\"234.00\"";
  const std::string kResistance = "<circle cx=\"834.00\" cy=\"600.00\" r=\"234.00\"";
  const struct {
    const char* grid;
    bool conductance, resistance;
  } kCases[] = {{"z", false, true}, {"y", true, false}, {"zy", true, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.grid);
    const std::string svg = scratch(std::string("grid-") + c.grid + ".svg");
    auto run = matchchart({"fit", "--point", "435:25,15", "--network", "series-L,shunt-C", "--plot", svg, "--grid", c.grid});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = read_file(svg);
    EXPECT_EQ(text.find(kConductance) != std::string::npos, c.conductance);
    EXPECT_EQ(text.find(kResistance) != std::string::npos, c.resistance);
    EXPECT_NE(text.find("the path of each section at 435 MHz"), std::string::npos);
  }
}

}  // namespace

namespace {

TEST_F(FitCommandLine, ATargetIsMetOrTheExitStatusSaysSo) {
  // A series C alone brings 25 + j15 to 25 ohms at best (C = 1/(2 pi 435 MHz 15 ohms)): |G| 1/3, VSWR 2,
  // return loss 20 log10(3) = 9.5424 dB.
  struct Case {
    std::vector<std::string> goal;
    bool met;
    double target;
  };
  const Case kCases[] = {
      {{"--target", "2.01"}, true, 2.01},
      {{"--target", "1.5"}, false, 1.5},
      {{"--target-rl", "9.5"}, true, (1 + std::pow(10, -9.5 / 20)) / (1 - std::pow(10, -9.5 / 20))},
      {{"--target-rl", "9.6"}, false, (1 + std::pow(10, -9.6 / 20)) / (1 - std::pow(10, -9.6 / 20))},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.goal[0] + " " + c.goal[1]);
    std::vector<std::string> arguments{"fit", "--point", "435:25,15", "--network", "series-C", "--json"};
    arguments.insert(arguments.end(), c.goal.begin(), c.goal.end());
    auto run = matchchart(arguments);
    EXPECT_EQ(run.status, c.met ? 0 : 1) << run.out << run.err;
    Json answer = Json::parse(run.out);
    EXPECT_EQ(answer["target_met"], c.met);
    EXPECT_NEAR(answer["target_vswr"].get<double>(), c.target, 1e-12);
    EXPECT_NEAR(answer["worst_vswr"].get<double>(), 2, 1e-5);
    if (!c.met) {
      ASSERT_TRUE(answer.contains("notes"));
      EXPECT_EQ(answer["notes"].back().get<std::string>().substr(0, 16), "the target VSWR ");
      EXPECT_NE(answer["notes"].back().get<std::string>().find("reaches VSWR 2"), std::string::npos);
    }
  }
  auto both = matchchart({"fit", "--point", "435:25,15", "--network", "series-C", "--target", "2", "--target-rl", "9"});
  EXPECT_EQ(both.status, 2);
  auto below_one = matchchart({"fit", "--point", "435:25,15", "--network", "series-C", "--target", "0.9"});
  EXPECT_EQ(below_one.status, 2);
}

TEST_F(FitCommandLine, EveryPointOfALongFile) {
  // 201 points of 30 ohms + j(f - 435) from 400 to 480 MHz.
  std::string text = "# MHz Z RI R 1\n";
  for (int k = 0; k <= 200; ++k) {
    const double F = 400 + 0.4 * k;
    text += std::to_string(F) + " 30 " + std::to_string(F - 435) + "\n";
  }
  const std::string file = write_file("long.s1p", text);
  struct Case {
    std::vector<std::string> choice;
    std::size_t points;
    double first, last;
  };
  const Case kCases[] = {
      {{"--all"}, 201, 400, 480},
      {{"--all", "--band", "420:450"}, 76, 420, 450},
      {{"--band", "420:450"}, 76, 420, 450},
      {{"--points", "50"}, 50, 400, 480},
      {{"--points", "11", "--band", "430:440"}, 11, 430, 440},
      {{"--at", "410:470:2"}, 31, 410, 470},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.choice[0]);
    std::vector<std::string> arguments{"fit", "--load", file, "--network", "series-C,shunt-L", "--json"};
    arguments.insert(arguments.end(), c.choice.begin(), c.choice.end());
    auto run = matchchart(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    Json answer = Json::parse(run.out);
    ASSERT_EQ(answer["points"].size(), c.points);
    EXPECT_NEAR(answer["points"].front()["F_MHz"].get<double>(), c.first, 1e-4);
    EXPECT_NEAR(answer["points"].back()["F_MHz"].get<double>(), c.last, 1e-4);
    // The answer holds at every point, not only at the ones searched through.
    double worst = 0;
    for (const Json& p : answer["points"]) worst = std::max(worst, p["VSWR"].get<double>());
    EXPECT_EQ(worst, answer["worst_vswr"].get<double>());
  }
  auto table = matchchart({"fit", "--load", file, "--network", "series-C,shunt-L", "--all"});
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.out.find("Z0 = 50 ohms, 201 points"), std::string::npos);
  EXPECT_NE(table.out.find("\n  480  "), std::string::npos);  // the table prints every point
  const std::pair<std::vector<std::string>, std::string> kRefused[] = {
      {{"--points", "202"}, "matchchart fit: --points asks for 202 frequencies; " + file + " has 201, so up to 201 are taken\n"},
      {{"--all", "--points", "5"}, "matchchart fit: --at, --points and --all choose the frequencies in different ways; give one\n"},
      {{"--band", "500:600"}, "matchchart fit: --band 500:600 holds none of " + file + "'s frequencies (400 to 480 MHz)\n"},
      {{"--band", "450:420"}, "matchchart fit: --band 450:420: F1 must be above 0 and F2 above F1\n"},
  };
  for (const auto& [choice, message] : kRefused) {
    SCOPED_TRACE(choice[0]);
    std::vector<std::string> arguments{"fit", "--load", file, "--network", "series-C,shunt-L"};
    arguments.insert(arguments.end(), choice.begin(), choice.end());
    auto run = matchchart(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(first_line(run.err), message);
  }
  // A sweep longer than a fit takes in seconds is refused before any work.
  std::string huge = "# MHz Z RI R 1\n";
  for (int k = 0; k < 20002; ++k) huge += std::to_string(100 + 0.01 * k) + " 30 5\n";
  const std::string long_file = write_file("huge.s1p", huge);
  auto refused = matchchart({"fit", "--load", long_file, "--network", "series-C", "--all"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(first_line(refused.err), "matchchart fit: 20002 frequencies of " + long_file +
                                         " are chosen; a fit takes up to 20001: narrow --band or give --points N\n");
}

}  // namespace

namespace {

TEST_F(FitCommandLine, LineLengthsFromTheExactSpeedOfLight) {
  // 25 - j25 ohms at 100 MHz is matched by a 45 degree shorted stub of 50
  // ohms: an eighth of 299.792458 m, 0.374741 m = 14.75357 in (with c =
  // 3e8 m/s it would be 14.76378 in, 0.069 % longer).
  auto json = matchchart({"fit", "--point", "100:25,-25", "--network", "shunt-line", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const double length = Json::parse(json.out)["network"][0]["len_in"].get<double>();
  EXPECT_NEAR(length, 299.792458 / 100 / 8 / 0.0254, 2e-4);
  // --len-max is a length of that kind too: a bound just under the stub's
  // length leaves the fit against it.
  auto bounded = matchchart({"fit", "--point", "100:25,-25", "--network", "shunt-line", "--len-max", "14.75", "--json"});
  ASSERT_EQ(bounded.status, 0) << bounded.err;
  EXPECT_NEAR(Json::parse(bounded.out)["network"][0]["len_in"].get<double>(), 14.75, 1e-5);
}

}  // namespace

namespace {

TEST_F(FitCommandLine, AutoFindsALadderAsGoodAsTheBestFittedOneByOne) {
  // Two sections of L and C: 4 ladders of one section and 8 of two; the
  // ranking's best against each fitted by its own command line.
  const std::vector<std::vector<std::string>> kLoads = {
      {"--point", "435:25,15"},
      {"--point", "100:200,-40", "--point", "110:190,-20", "--point", "120:180,0"},
      {"--point", "400:12,-30", "--point", "430:14,-20", "--point", "460:16,-10"},
  };
  const std::vector<std::string> kLadders = {
      "series-L", "series-C", "shunt-L", "shunt-C", "series-L,shunt-L", "series-L,shunt-C", "series-C,shunt-L",
      "series-C,shunt-C", "shunt-L,series-L", "shunt-L,series-C", "shunt-C,series-L", "shunt-C,series-C"};
  for (const auto& load : kLoads) {
    SCOPED_TRACE(load[1]);
    std::vector<std::string> arguments{"fit", "--network", "auto", "--sections", "2", "--kinds", "L,C", "--series",
                                       "E24", "--json"};
    arguments.insert(arguments.end(), load.begin(), load.end());
    auto automatic = matchchart(arguments);
    ASSERT_EQ(automatic.status, 0) << automatic.err;
    Json answer = Json::parse(automatic.out);
    const Json& ranking = answer["ranking"];
    ASSERT_EQ(ranking.size(), kLadders.size());
    for (std::size_t k = 1; k < ranking.size(); ++k)
      EXPECT_LE(ranking[k - 1]["built_worst_vswr"].get<double>(), ranking[k]["built_worst_vswr"].get<double>() * (1 + 1e-6));
    double best = INFINITY;
    for (const std::string& ladder : kLadders) {
      std::vector<std::string> one{"fit", "--network", ladder, "--series", "E24", "--json"};
      one.insert(one.end(), load.begin(), load.end());
      auto run = matchchart(one);
      Json fitted = Json::parse(run.out);
      best = std::min(best, fitted["standard"]["worst_vswr"].get<double>());
    }
    EXPECT_LE(ranking[0]["built_worst_vswr"].get<double>(), best);
    EXPECT_EQ(answer["standard"]["worst_vswr"].get<double>(), ranking[0]["built_worst_vswr"].get<double>());
  }
  auto bad = matchchart({"fit", "--point", "435:25,15", "--network", "auto", "--kinds", "L,R"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(first_line(bad.err), "matchchart fit: --kinds takes L, C, line and stub, comma-separated, not 'R'\n");
}

}  // namespace

namespace {

TEST_F(FitCommandLine, OneFitARowOfAnInputFile) {
  // Row 1: the hand match of 25 + j15 (VSWR 1); row 2: a shunt part across
  // 20 ohms, which fails (exit status 1 for the whole run).
  const std::string rows = write_file("fits.csv",
                                      "point,network\n"
                                      "\"435:25,15\",\"series-L,shunt-C\"\n"
                                      "\"100:20,0\",\"shunt-C,series-L\"\n");
  auto json = matchchart({"fit", "--input", rows, "--json"});
  EXPECT_EQ(json.status, 1);
  Json answer = Json::parse(json.out);
  ASSERT_TRUE(answer.is_array());
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_LT(answer[0]["worst_vswr"].get<double>(), 1.001);
  EXPECT_TRUE(answer[1].contains("error"));
  auto table = matchchart({"fit", "--input", rows});
  EXPECT_NE(table.out.find("fit 1 of 2:\n"), std::string::npos);
  EXPECT_NE(table.out.find("fit 2 of 2:\n"), std::string::npos);
  auto csv = matchchart({"fit", "--input", rows, "--csv"});
  auto objects = cli::testing::read_csv_objects(csv.out);
  ASSERT_TRUE(objects);
  ASSERT_EQ(objects->size(), 2u);
  EXPECT_EQ((*objects)[0].at("fit"), "1");
  EXPECT_EQ((*objects)[1].at("fit"), "2");
  // Two rows may not write the same file.
  auto same = matchchart({"fit", "--input", rows, "--plot", scratch("both.svg")});
  EXPECT_EQ(same.status, 2);
  EXPECT_NE(first_line(same.err).find("fit 2: --plot"), std::string::npos) << same.err;
}

}  // namespace

namespace {

TEST_F(FitCommandLine, TheShippedAntennaReachesTheNetworkFoundByHand) {
  // Four sections over ten points of examples/antenna.s1p: 27.828 pF,
  // 14.305 nH, 17.236 pF, 24.045 nH (inside the default box) give 1.36423,
  // and the dialogue shows 1.36424 for them; the fit must do as well.
  const std::filesystem::path file =
      std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "examples" / "antenna.s1p";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not beside the sources";
  auto run = matchchart({"fit", "--load", file.string(), "--points", "10", "--network",
                         "shunt-C,series-L,shunt-C,series-L", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_LE(Json::parse(run.out)["worst_vswr"].get<double>(), 1.36424);
}

}  // namespace
