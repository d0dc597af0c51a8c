// tracecalc solve and --verify run as a user runs them. The expected figures
// are exact results where the line has one (Cohn's stripline forms, written
// out here) and the published Hammerstad-Jensen check row otherwise, each
// within the solver's 0.1 %.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/testing/command_line_checks.hpp"
#include "cli/testing/expected_fields.hpp"
#include "cli/testing/program_run.hpp"
#include "programs/tracecalc/solver/testing/exact_lines_for_tests.hpp"

namespace {

using cli::testing::ExpectedField;
using cli::testing::RowCase;
using Json = nlohmann::ordered_json;

// Calling this object runs the program at PROGRAM_PATH, a macro the build has to define, with the
// given arguments. An optional second argument is the text for its standard input, as the batch
// test uses it. The result carries status, out and err, and the tests check status before they
// parse out as JSON.
const cli::testing::ProgramUnderTest tracecalc{PROGRAM_PATH};

constexpr double kPi = 3.14159265358979323846;
using tracecalc::solver::cohn_even;
using tracecalc::solver::cohn_odd;
using tracecalc::solver::cohn_stripline;
using tracecalc::solver::half_space_strips;
using tracecalc::solver::kEta0;

// As a bound in EXPECT_NEAR this fits only a ratio compared with 1, which is why the tests divide
// by the exact value first. On a raw impedance of 50 ohms it would demand 0.001 ohm, not 0.1 %.
const double kTenth = 1e-3;  // the solver's default accuracy, relative

// The rows below ask for --accuracy 0.3: the error estimate runs several
// times above the true error, which stays well inside kTenth.

const RowCase kSolveCases[] = {
    {{"solve", "stripline", "--w", "1", "--h", "2", "--er", "2.2", "--accuracy", "0.3"},
     {{{"W_mm", 1}, {"H_mm", 2}, {"er", 2.2}, {"Zo_ohm", cohn_stripline(1, 2, 2.2), kTenth}, {"eff", 2.2, 1e-9},
       {"model", "field-solver"}}},
     0},
    {{"solve", "stripline", "--wa", "0.5", "--wb", "0.5", "--s", "0.1", "--h", "1", "--er", "3", "--accuracy", "0.3"},
     {{{"Zoe_ohm", cohn_even(0.5, 0.1, 1, 3), kTenth}, {"Zoo_ohm", cohn_odd(0.5, 0.1, 1, 3), kTenth},
       {"efe", 3, 1e-9}, {"efo", 3, 1e-9}}},
     0},
    // The sheet's Hammerstad-Jensen row with thickness: 49.5807 ohms, eff
    // 3.30671; the model holds about 0.1 % here.
    {{"solve", "microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "35um", "--accuracy", "0.3"},
     {{{"t_mm", 0.035}, {"Zo_ohm", 49.5807, 2e-3}, {"eff", 3.30671, 2e-3}}},
     0},
    // A sweep gives a row per value; coplanar strips on a half-space have
    // eff = (er + 1)/2 exactly.
    {{"solve", "coplanar", "--wa", "1", "--wb", "1", "--s", "0.3", "--er", "4,10", "--accuracy", "0.3"},
     {{{"er", 4}, {"eff", 2.5, kTenth}, {"Zo_ohm", half_space_strips(1, 0.3, 4), kTenth}},
      {{"er", 10}, {"eff", 5.5, kTenth}, {"Zo_ohm", half_space_strips(1, 0.3, 10), kTenth}}},
     0},
};

// Each case holds the arguments, the expected rows in order and the exit status. The sweep --er
// 4,10 therefore needs two rows, er 4 first, with eff (4 + 1)/2 = 2.5 and then (10 + 1)/2 = 5.5.
TEST(TracecalcSolve, CsvAndJsonCarryTheSolvedFigures) {
  for (const RowCase& c : kSolveCases) cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, c);
}

// Zo, eff, C and L describe one lossless line, so two of them fix the other two. The test needs no
// exact value for a grounded CPW with finite grounds: it checks that the four printed figures
// agree with each other.
TEST(TracecalcSolve, RowsHoldPerMetreFiguresAndTheirErrorEstimate) {
  const auto run = tracecalc({"solve", "cpw", "--w", "1", "--s", "0.2", "--h", "1.6", "--er", "4.4", "--grounded",
                              "--ground-width", "3", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out).at(0);
  const double Zo = row.at("Zo_ohm"), eff = row.at("eff");
  // The row prints pF/m and nH/m; the factors bring both to SI units, so that sqrt(L/C) comes out
  // in ohms and 1/sqrt(L*C) in metres per second.
  const double C = row.at("C_pF_per_m").get<double>() * 1e-12, L = row.at("L_nH_per_m").get<double>() * 1e-9;
  // The 1e-9 bound tests consistency and not the solver's accuracy: an error of the solve moves
  // both sides together. It also needs the JSON to print its numbers with more than nine
  // significant digits.
  EXPECT_NEAR(std::sqrt(L / C) / Zo, 1.0, 1e-9);
  // The wave's velocity must be c/sqrt(eff): an eff of 4, for example, means half the speed of
  // light, about 1.499e8 m/s.
  EXPECT_NEAR(1.0 / std::sqrt(L * C) / (299792458.0 / std::sqrt(eff)), 1.0, 1e-9);
  EXPECT_GT(row.at("Zo_error_pct").get<double>(), 0.0);
  // No --accuracy is given here, so the estimate has to meet the default of 0.1 %. The check above
  // it asks for a figure over zero, so a row that merely printed 0 as its error would fail.
  EXPECT_LE(row.at("Zo_error_pct").get<double>(), 0.1);
  EXPECT_EQ(row.at("G_mm"), 3.0);
  EXPECT_GT(row.at("nodes").get<double>(), 1000.0);
}

// The options decide the columns: --offset is given here and has a column of its own between H and
// er. A column added to or moved in the table has to be changed in both lists below.
TEST(TracecalcSolve, TableNamesEachFigureAndItsUnit) {
  const auto run = tracecalc({"solve", "stripline", "--w", "1", "--h", "2", "--er", "2.2", "--offset", "0.2"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string names, units;
  std::getline(lines, names);
  std::getline(lines, units);
  // Splitting at white space drops empty cells. The columns er, eff, nodes and model have no unit,
  // so eleven names stand over only seven units. The test thus checks the order of the units, not
  // which column each one stands under.
  auto words = [](const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    return w;
  };
  EXPECT_EQ(words(names), (std::vector<std::string>{"W", "H", "offset", "er", "Zo", "eff", "C", "L", "Zo_error",
                                                     "nodes", "model"}));
  EXPECT_EQ(words(units), (std::vector<std::string>{"mm", "mm", "mm", "ohms", "pF/m", "nH/m", "%"}));
}

TEST(TracecalcSolve, VerifyPutsTheSolvedFiguresBesideTheClosedForm) {
  // The dialogue's stripline is Cohn's form with 30·pi for eta0/4, so its
  // model error is that constant's: +0.069 %.
  const auto run = tracecalc({"stripline", "--w", "1", "--h", "2", "--er", "2.2", "--model", "classic", "--verify", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out).at(0);
  const double exact = cohn_stripline(1, 2, 2.2);
  EXPECT_NEAR(row.at("Zo_solved_ohm").get<double>() / exact, 1.0, kTenth);
  EXPECT_NEAR(row.at("eff_solved").get<double>(), 2.2, 1e-9);
  // model_error_pct is the closed form's Zo against the solved one, while the right side uses the
  // exact Zo. The two differ by the solve's own error, so 0.02 points hold the solved Zo to about
  // 0.02 %, tighter than the kTenth check above.
  EXPECT_NEAR(row.at("model_error_pct").get<double>(), (row.at("Zo_ohm").get<double>() / exact - 1.0) * 100.0, 0.02);
  // Worked out: 30·pi is 94.248 and eta0/4 is 94.183, a ratio of 1.00069 or +0.069 %. The width
  // and er cancel, since both forms share the rest of the expression.
  EXPECT_NEAR(row.at("model_error_pct").get<double>(), (30.0 * kPi / (kEta0 / 4.0) - 1.0) * 100.0, 0.02);

  // In CSV and the table too, and for pairs each mode.
  RowCase pair{{"stripline", "--wa", "0.5", "--wb", "0.5", "--s", "0.1", "--h", "1", "--er", "3", "--verify"},
               {{{"Zoe_solved_ohm", cohn_even(0.5, 0.1, 1, 3), kTenth},
                 {"Zoo_solved_ohm", cohn_odd(0.5, 0.1, 1, 3), kTenth},
                 {"efe_solved", 3, 1e-9}, {"efo_solved", 3, 1e-9}}},
               0};
  cli::testing::expect_rows_in_csv_and_json(PROGRAM_PATH, pair);
  const auto table = tracecalc({"microstrip", "--w", "3.06", "--h", "1.6", "--er", "4.4", "--t", "0.035", "--verify"});
  ASSERT_EQ(table.status, 0) << table.err;
  // The match includes the two spaces between the headings. A change of column order, or a cell
  // wide enough to push its neighbour along, fails here too.
  EXPECT_NE(table.out.find("Zo_solved  eff_solved  model_error"), std::string::npos) << table.out;
}

TEST(TracecalcSolve, VerifyChecksASynthesizedWidth) {
  // The width found for 50 ohms by the CPW conformal form, solved: the
  // form's error on a finite substrate is a few tenths of a per cent.
  const auto run = tracecalc({"cpw", "--zo", "50", "--s", "0.2", "--h", "1.6", "--er", "4.4", "--verify", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out).at(0);
  // The solver gets the width that the closed form found, not one given by the user, so 50 ohms
  // comes back only as well as that form holds: the bound of 0.5 ohm is 1 %.
  EXPECT_NEAR(row.at("Zo_solved_ohm").get<double>(), 50.0, 0.5);
  // The target 50 stands in for the row's own Zo, so this also checks the synthesis. A bound of
  // 1e-6 per cent leaves the found width's closed-form Zo only about 5e-7 ohm away from 50.
  EXPECT_NEAR(row.at("model_error_pct").get<double>(), (50.0 / row.at("Zo_solved_ohm").get<double>() - 1.0) * 100.0,
              1e-6);
}

// Every case is compared with its full message, so rewording an error means editing its entry
// here. The cases cover geometries that do not fit, missing options, values out of range, and
// options that exclude or need one another.
TEST(TracecalcSolve, GeometriesTheSolverCannotMeshAreUsageErrors) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Some cases sit exactly on a limit, to show that equality is refused. Offset 1 with t 0 and H 2
  // gives 0 + 1 < 1, which is false; the broadside pair gives 1/2 + 0.5 + 0 < 1, false as well.
  // The CPW gap is well past its limit: 1e-7/1.6 is about 6e-8, under a millionth.
  const UsageCase kUsage[] = {
      {{"solve", "microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--t", "2"},
       "tracecalc solve microstrip: --t 2 is not less than --h 1.6: the strip must be thinner than its substrate"},
      {{"solve", "microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--cover", "0.01", "--t", "0.035"},
       "tracecalc solve microstrip: --cover 0.01 must lie above the strip and the dielectric over it (--t, --above)"},
      {{"solve", "stripline", "--w", "1", "--h", "2", "--er", "2.2", "--offset", "1"},
       "tracecalc solve stripline: the strip (--t 0, --offset 1) does not fit between the ground planes --h 2 "
       "apart: it needs t/2 + |offset| < H/2"},
      {{"solve", "stripline", "--wa", "1", "--wb", "2", "--s", "1", "--h", "2", "--er", "2.2", "--t", "0.5", "--broadside"},
       "tracecalc solve stripline: the broadside strips (--s 1, --t 0.5, --offset 0) do not fit between the ground "
       "planes --h 2 apart: they need S/2 + t + |offset| < H/2"},
      {{"solve", "stripline", "--w", "1", "--h", "2", "--er", "2.2", "--shift", "0.5"},
       "tracecalc solve stripline: --shift moves the upper strip of a --broadside pair"},
      {{"solve", "cpw", "--w", "1", "--s", "1e-7mm", "--h", "1.6", "--er", "4.4"},
       "tracecalc solve cpw: --s 1e-07 is narrower than the mesh can resolve beside a feature of 1.6 (at least a "
       "millionth of it)"},
      {{"solve", "microstrip", "--h", "1.6", "--er", "4.4"},
       "tracecalc solve microstrip: give --w for a single line, or --wa --wb --s for a pair"},
      {{"solve", "microstrip", "--w", "0", "--h", "1.6", "--er", "4.4"},
       "tracecalc solve microstrip: --w 0 is out of range: it must be above 0 mm"},
      {{"solve", "microstrip", "--w", "1", "--h", "1.6", "--er", "4.4", "--accuracy", "0"},
       "tracecalc solve microstrip: --accuracy 0 is out of range: it must be from 0.001 to 10 %"},
      {{"solve", "microstrip", "--w", "1", "--h", "1.6"},
       "tracecalc solve microstrip: needs --er, the relative permittivity of the dielectric"},
      {{"solve", "coplanar", "--wa", "1", "--wb", "1", "--s", "0.3"},
       "tracecalc solve coplanar: needs --er, the relative permittivity of the dielectric"},
      {{"solve", "microstrip", "--w", "1", "--er", "4.4"},
       "tracecalc solve microstrip: needs --h, or the layers of --layers"},
      {{"solve", "microstrip", "--w", "1", "--layers", "0.8:4.4,0.8"},
       "tracecalc solve microstrip: --layers '0.8:4.4,0.8': each layer is HEIGHT:ER, such as 0.2:4.4,0.1:3.9 from "
       "the bottom up"},
      {{"solve", "microstrip", "--w", "1", "--layers", "0.8:4.4,0.8:0.5"},
       "tracecalc solve microstrip: --layers: a layer's er 0.5 must be at least 1"},
      {{"solve", "microstrip", "--w", "1", "--layers", "0.8:4.4", "--h", "1"},
       "tracecalc solve microstrip: --layers gives every layer's height and er: leave out --h and --er"},
      {{"solve", "microstrip", "--w", "1", "--layers", "1nH:4.4"},
       "tracecalc solve microstrip: --layers '1nH:4.4': '1nH' takes a length (m), not H"},
      {{"solve", "microstrip", "--w", "1", "--h", "1.6", "--er", "4.4", "--mask", "20um"},
       "tracecalc solve microstrip: --mask '20um' is THICKNESS:ER, such as 20um:3.5"},
      {{"solve", "microstrip", "--w", "1", "--h", "1.6", "--er", "4.4", "--mask", "20um:3.5", "--above", "0.1"},
       "tracecalc solve microstrip: --mask and --above: a strip buried under a dielectric has no mask on it"},
      {{"solve", "microstrip", "--w", "1", "--h", "1.6", "--er", "4.4", "--above-er", "3"},
       "tracecalc solve microstrip: --above-er is the er of --above's dielectric: give --above too"},
  };
  for (const UsageCase& c : kUsage) {
    // The trace prints the command line of a failing case; without it a failure in this loop would
    // not show which entry caused it.
    SCOPED_TRACE(cli::testing::command_line_text(c.arguments));
    // The table leaves out the newline that ends the message, and it is added here.
    cli::testing::expect_usage_error(PROGRAM_PATH, c.arguments, c.message + "\n");
  }
}

TEST(TracecalcSolve, HelpNamesTheStructuresAndNoDialogue) {
  const auto help = tracecalc({"solve", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* structure : {"microstrip", "stripline", "cpw", "coplanar"})
    EXPECT_NE(help.out.find(structure), std::string::npos) << structure;
  EXPECT_NE(help.out.find("Run 'tracecalc solve COMMAND --help'"), std::string::npos) << help.out;
  // The help of solve is that of a program of its own, so it must not pick up text about the
  // dialogue, which solve does not have.
  EXPECT_EQ(help.out.find("dialogue"), std::string::npos) << help.out;
  // A bare solve is a usage error, while solve --help above exits with 0. The message lists the
  // structures in a fixed order, so adding one changes this text.
  cli::testing::expect_usage_error(PROGRAM_PATH, {"solve"},
                                   "tracecalc solve: a command comes first, one of microstrip, stripline, cpw, "
                                   "coplanar\n");
  // The program's own help lists the solve command.
  EXPECT_NE(tracecalc({"--help"}).out.find("solve "), std::string::npos);
}

// 0.001 % is the finest accuracy the option accepts, and 0.01 s is far too short to reach it, so
// the time limit is what ends the solve. A much faster solver would need a harder case here.
TEST(TracecalcSolve, ASolveOutOfTimeFailsItsRowWithTheReason) {
  const auto run = tracecalc({"solve", "microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--t", "0.035",
                              "--accuracy", "0.001", "--time-limit", "0.01", "--json"});
  // Running out of time fails the row, not the command line: the status is 1, yet standard output
  // still holds a JSON array whose row has an error field in place of the figures.
  EXPECT_EQ(run.status, 1);
  const Json row = Json::parse(run.out).at(0);
  EXPECT_FALSE(row.contains("Zo_ohm"));
  EXPECT_NE(row.at("error").get<std::string>().find("the field solve ran out of time"), std::string::npos)
      << row.dump();
}

TEST(TracecalcSolve, ABatchRowWithoutErFailsThatRowOnly) {
  // The second data row ends in a comma, so its er is empty. On the command line a missing --er
  // stops the run as a usage error; in a batch the same message goes into that row, and the rows
  // before and after it are still solved.
  const auto run = tracecalc({"solve", "microstrip", "--input", "-", "--accuracy", "1", "--json"},
                             "w,h,er\n3,1.6,4.4\n3,1.6,\n1,0.5,2.2\n");
  EXPECT_EQ(run.status, 1) << run.err;
  const Json rows = Json::parse(run.out);
  // The count is asserted first because at(2) below would throw on a shorter array and hide the
  // output that explains the failure.
  ASSERT_EQ(rows.size(), 3u) << run.out;
  EXPECT_TRUE(rows.at(0).contains("Zo_ohm")) << rows.at(0).dump();
  EXPECT_NE(rows.at(1).at("error").get<std::string>().find("needs --er"), std::string::npos) << rows.at(1).dump();
  EXPECT_TRUE(rows.at(2).contains("Zo_ohm")) << rows.at(2).dump();
}

// 1e10 s is 1e19 ns, more than the 9.22e18 a signed 64-bit count can hold. A deadline computed
// from it without care could wrap into the past and fail the solve at once, so the row must come
// back solved.
TEST(TracecalcSolve, ATimeLimitBeyondTheClocksRangeIsNoLimit) {
  const auto run = tracecalc({"solve", "microstrip", "--w", "3", "--h", "1.6", "--er", "4.4", "--accuracy", "1",
                              "--time-limit", "1e10", "--json"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const Json row = Json::parse(run.out).at(0);
  EXPECT_TRUE(row.contains("Zo_ohm")) << row.dump();
}

TEST(TracecalcSolve, AStackIsSolvedAsItsLayers) {
  // A thin strip midway between the ground planes of a core and a prepreg:
  // the midplane beside the strip carries no normal field, so C is the mean
  // of the two fillings, eff = (2.2 + 4.4)/2 and Zo is Cohn's at that er.
  const auto run = tracecalc({"solve", "stripline", "--w", "1", "--layers", "1mm:2.2,1:4.4", "--accuracy", "0.2",
                              "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out).at(0);
  // The row repeats the stack as it was typed, with the unit on the first layer and none on the
  // second. Both heights mean 1 mm, which gives the H of 2 used for Cohn's form below.
  EXPECT_EQ(row.at("layers"), "1mm:2.2,1:4.4");
  // The bound 2e-3 matches the --accuracy 0.2 asked for above; change the two together.
  EXPECT_NEAR(row.at("eff").get<double>() / 3.3, 1.0, 2e-3);
  EXPECT_NEAR(row.at("Zo_ohm").get<double>() / cohn_stripline(1.0, 2.0, 3.3), 1.0, 2e-3);

  // The same microstrip with and without a mask of air.
  const auto plain = tracecalc({"solve", "microstrip", "--w", "1", "--h", "0.5", "--er", "3.5", "--t", "35um", "--json"});
  const auto air = tracecalc({"solve", "microstrip", "--w", "1", "--h", "0.5", "--er", "3.5", "--t", "35um",
                              "--mask", "25um:1", "--json"});
  const auto mask = tracecalc({"solve", "microstrip", "--w", "1", "--h", "0.5", "--er", "3.5", "--t", "35um",
                               "--mask", "25um:3.8", "--json"});
  ASSERT_EQ(plain.status + air.status + mask.status, 0) << plain.err << air.err << mask.err;
  const double Zo = Json::parse(plain.out).at(0).at("Zo_ohm").get<double>();
  // A mask of er 1 is electrically nothing, but its outline is still part of the geometry. The two
  // solves may differ only by their numerical errors, 0.1 % each, hence 2e-3.
  EXPECT_NEAR(Json::parse(air.out).at(0).at("Zo_ohm").get<double>() / Zo, 1.0, 2e-3);
  // A real mask raises C and leaves L alone, so Zo falls. The drop must exceed 0.4 %, twice the
  // scatter allowed above, so that numerical error cannot pass for the effect of the mask.
  EXPECT_LT(Json::parse(mask.out).at(0).at("Zo_ohm").get<double>(), Zo * (1.0 - 4e-3));
}

}  // namespace

namespace {

TEST(TracecalcSolve, UnequalAndBroadsidePairsGiveTheirModes) {
  // Unequal strips in one dielectric: both modes at eff = er, and the
  // modes' orthogonality, Zc1/Zc2 = Zpi1/Zpi2 = -1/(Rc*Rpi).
  const auto unequal = tracecalc({"solve", "stripline", "--wa", "0.4", "--wb", "1.2", "--s", "0.2", "--h", "1.6",
                                  "--er", "3.66", "--accuracy", "0.3", "--json"});
  ASSERT_EQ(unequal.status, 0) << unequal.err;
  const Json u = Json::parse(unequal.out).at(0);
  EXPECT_NEAR(u.at("eff_c").get<double>(), 3.66, 1e-9);
  EXPECT_NEAR(u.at("eff_pi").get<double>(), 3.66, 1e-9);
  // The even and odd names belong to alike strips only; an unequal pair reports its c and pi modes
  // instead.
  EXPECT_FALSE(u.contains("Zoe_ohm"));
  const auto microstrip = tracecalc({"solve", "microstrip", "--wa", "0.5", "--wb", "1.5", "--s", "0.2", "--h", "0.8",
                                     "--er", "4.4", "--accuracy", "0.3", "--json"});
  ASSERT_EQ(microstrip.status, 0) << microstrip.err;
  const Json m = Json::parse(microstrip.out).at(0);
  // Rc and Rpi have opposite signs, so the ratio is positive. For alike strips, Rc = 1 and Rpi =
  // -1 give 1, meaning both strips have the same impedance.
  const double ratio = -1.0 / (m.at("Rc").get<double>() * m.at("Rpi").get<double>());
  EXPECT_NEAR(m.at("Zc1_ohm").get<double>() / m.at("Zc2_ohm").get<double>() / ratio, 1.0, 1e-9);
  EXPECT_NEAR(m.at("Zpi1_ohm").get<double>() / m.at("Zpi2_ohm").get<double>() / ratio, 1.0, 1e-9);
  EXPECT_GT(m.at("eff_c").get<double>(), m.at("eff_pi").get<double>());
  // Equal broadside strips centred between the planes: even and odd modes.
  const auto broadside = tracecalc({"solve", "stripline", "--wa", "0.5", "--wb", "0.5", "--s", "0.2", "--h", "1.2",
                                    "--er", "3.66", "--broadside", "--accuracy", "0.3", "--json"});
  ASSERT_EQ(broadside.status, 0) << broadside.err;
  const Json b = Json::parse(broadside.out).at(0);
  EXPECT_EQ(b.at("layout"), "broadside");
  // These comparisons are exact on purpose: for alike strips the voltage ratios must be 1 and -1
  // themselves, not values rounded near them, and Zoe must be the same number as Zc1.
  EXPECT_EQ(b.at("Rc").get<double>(), 1.0);
  EXPECT_EQ(b.at("Rpi").get<double>(), -1.0);
  EXPECT_EQ(b.at("Zoe_ohm").get<double>(), b.at("Zc1_ohm").get<double>());
  EXPECT_GT(b.at("Zoe_ohm").get<double>(), 2.0 * b.at("Zoo_ohm").get<double>());  // strips a fifth of H apart
}

}  // namespace

namespace {

TEST(TracecalcSolve, TheClosedFormLossAgreesWithTheSolvedOne) {
  // Hammerstad-Jensen with Wheeler's rule and the filling factor against
  // the rule on the solved line and each dielectric's energy share, at
  // 1 GHz: within 2.5 % (measured: alpha_c 1.1-2.2 % above with the closed
  // form's passage to the DC resistance, alpha_d 0.7-1.5 % above, the
  // filling factor's linearity and the closed form's dispersion both
  // counted).
  const std::vector<std::string> kLines[] = {{"--w", "3", "--h", "1.6", "--t", "35um", "--er", "4.4"},
                                             {"--w", "0.3", "--h", "0.2", "--t", "18um", "--er", "3.66"},
                                             {"--w", "1", "--h", "0.508", "--t", "35um", "--er", "2.2"},
                                             {"--w", "0.6", "--h", "0.254", "--t", "17um", "--er", "10.2"}};
  for (const std::vector<std::string>& line : kLines) {
    SCOPED_TRACE(cli::testing::command_line_text(line));
    std::vector<std::string> closed{"microstrip"}, solved{"solve", "microstrip"};
    // Both argument lists get the same line and the same loss options, so the two runs differ only
    // in the leading solve. An option added for one of them alone would make the comparison
    // meaningless.
    for (std::vector<std::string>* run : {&closed, &solved}) {
      run->insert(run->end(), line.begin(), line.end());
      for (const char* extra : {"--tand", "0.002", "--f", "1", "--rough", "0.5um", "--json"}) run->push_back(extra);
    }
    const auto a = tracecalc(closed), b = tracecalc(solved);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const Json form = Json::parse(a.out).at(0), solve = Json::parse(b.out).at(0);
    for (const char* figure : {"alpha_c_dB_per_m", "alpha_d_dB_per_m", "delta_um"}) {
      SCOPED_TRACE(figure);
      // The bound works both ways although the measured differences all lie above 1. It leaves
      // little room over the 2.2 % seen for alpha_c, so a small change in either loss model can
      // trip it.
      EXPECT_NEAR(form.at(figure).get<double>() / solve.at(figure).get<double>(), 1.0, 2.5e-2);
    }
    // The solver's own estimate for the conductor loss has to stay well below the 2.5 % above, or
    // the comparison would say little about the closed form.
    EXPECT_LE(solve.at("alpha_c_error_pct").get<double>(), 0.5);
  }
}

TEST(TracecalcSolve, LossOptionsNeedAFrequencyAndThickness) {
  cli::testing::expect_usage_error(PROGRAM_PATH, {"solve", "microstrip", "--w", "1", "--h", "1.6", "--er", "4.4", "--tand", "0.02"},
                                   "tracecalc solve microstrip: the loss options need --f, the frequency\n");
  // A tangent can come from --tand or from a layer's third field, not from both. The --f is given
  // so that the missing-frequency error checked above cannot come first.
  cli::testing::expect_usage_error(
      PROGRAM_PATH, {"solve", "microstrip", "--w", "1", "--layers", "0.8:4.4:0.02", "--tand", "0.02", "--f", "1"},
      "tracecalc solve microstrip: --layers give each layer's loss tangent as HEIGHT:ER:TAND: leave out --tand\n");
  // Without --t no conductor loss; the layers' own tangents give alpha_d.
  const auto run = tracecalc({"solve", "stripline", "--w", "1", "--layers", "1:2.2:0.002,1:2.2:0", "--f", "1",
                              "--accuracy", "0.3", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Json row = Json::parse(run.out).at(0);
  EXPECT_FALSE(row.contains("alpha_c_dB_per_m"));
  // Both layers have er 2.2 and equal height around a centred strip, so each holds half the
  // energy: (0.002 + 0)/2 = 0.001. With that, the formula below gives 0.01554 Np/m, and 20/ln 10 =
  // 8.686 dB per neper turns it into about 0.135 dB/m.
  EXPECT_NEAR(row.at("tand_eff").get<double>(), 0.001, 1e-9);
  // alpha_d = pi·f·sqrt(er)·tand/c in one medium.
  EXPECT_NEAR(row.at("alpha_d_dB_per_m").get<double>(),
              kPi * 1e9 * std::sqrt(2.2) * 0.001 / 299792458.0 * 20.0 / std::log(10.0), 1e-9);
  // A skin as deep as the strip is thick is refused for the row.
  const auto thin = tracecalc({"solve", "microstrip", "--w", "1", "--h", "1.6", "--er", "4.4", "--t", "2um", "--f",
                               "0.1", "--accuracy", "0.3", "--json"});
  // At 0.1 GHz even copper's skin is about 6.6 µm deep, more than the 2 µm strip. The options
  // themselves are valid, so this is a failed row with status 1, and its reason is looked for in
  // the JSON on standard output.
  EXPECT_EQ(thin.status, 1);
  EXPECT_NE(thin.out.find("incremental-inductance rule holds only"), std::string::npos) << thin.out;
}

}  // namespace
