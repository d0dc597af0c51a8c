// The runner on a small program of its own: subcommands, inputs in every
// row, sweeps in option order, a routine's fault failing one row, checks of
// which options were given, and the exit statuses.
#include "cli/command.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace cli {
namespace {

Program divider_with_wave();
Program divider_without_wave();
Program divider() { return divider_without_wave(); }

Program divider_with_wave() {
  Command divide;
  divide.name = "divide";
  divide.summary = "a divided by b";
  divide.examples = {"calc divide --a 1 --b 2"};
  divide.options = {number("a", "A", quantity::ohms(), "dividend").needed(),
                    number("b", "B", quantity::plain(), "divisor").or_else("1")};
  divide.compute = [](const Case& c, Row& row) {
    if (c.real("b") == 0) throw std::domain_error("REAL divide by zero");
    row.set("Q", c.real("a") / c.real("b"), "ohms");
  };
  Command pick;
  pick.name = "pick";
  pick.summary = "two of x, y, z";
  pick.options = {number("x", "X", quantity::plain(), "x"), number("y", "Y", quantity::plain(), "y"),
                  number("z", "Z", quantity::plain(), "z"), flag("twice", "double it")};
  pick.check = [](const Case& c) {
    int given = c.has("x") + c.has("y") + c.has("z");
    if (given != 2) throw UsageError("give two of --x, --y and --z");
  };
  pick.compute = [](const Case& c, Row& row) {
    float sum = (c.has("x") ? c.real("x") : 0) + (c.has("y") ? c.real("y") : 0) +
                (c.has("z") ? c.real("z") : 0);
    row.set("S", c.flag("twice") ? 2 * sum : sum);
  };
  Command steps;
  steps.name = "steps";
  steps.summary = "n, n/2 and n/(n-2) as three rows";
  steps.options = {number("n", "N", quantity::plain(), "n").needed()};
  steps.compute_rows = [](const Case& c, CaseRows& rows) {
    float n = c.real("n");
    rows.add().set("value", n);
    rows.add().set("value", n / 2);
    if (n == 2) throw std::domain_error("REAL divide by zero");
    rows.add().set("value", n / (n - 2));
  };
  Command ranged;
  ranged.name = "ranged";
  ranged.summary = "values with ranges, a model fault and an impossible result";
  ranged.options = {number("l", "L", quantity::nanohenry(), "inductance").positive(),
                    number("v", "v", quantity::plain(), "velocity factor").above(0).at_most(1),
                    number("er", "er", quantity::plain(), "permittivity").at_least(1),
                    number("x", "X", quantity::ohms(), "reactance").non_negative(),
                    number("k", "k", quantity::plain(), "ratio").range(0, 10),
                    number("n", "n", quantity::whole_number(), "count").at_least(1).below(100)};
  ranged.compute = [](const Case& c, Row& row) {
    if (c.has("er") && c.real("er") > 5) throw std::domain_error("SQRT of negative argument");
    if (c.has("x") && c.real("x") == 0) throw Impossible("no current flows: X is 0");
    if (c.has("k") && c.real("k") > 9) throw ModelFault("k above 9 is beyond the model", "ATAN overflow");
    if (c.has("l")) row.set("Y", c.real("l") * 1e38f, "nH");
    if (c.has("x")) row.set("P", c.real64("x") * 1e306, "W");
    row.set("done", std::string("yes"));
  };
  ranged.explain_fault = [](const Case& c, const std::string& fault) {
    return "er = " + shortest_text(c.real("er")) + " is beyond the model (" + fault + ")";
  };
  Command wave;
  wave.name = "wave";
  wave.summary = "a wavelength in double precision";
  wave.options = {number("f", "F", quantity::megahertz(), "frequency").positive(),
                  number("len", "Len", quantity::millimetres(), "a length").positive(),
                  number("z", "Z", quantity::ohms(), "impedance").non_negative()};
  // The routine checks its own inputs: a batch row is checked there once.
  wave.compute_checks = true;
  wave.check = [](const Case& c) {
    if (!c.has("f")) throw UsageError("--f is needed");
  };
  wave.inputs_in_double = always_in_double;
  wave.compute = [check = wave.check](const Case& c, Row& row) {
    check(c);
    row.set("lambda", 299792458.0 / c.real64("f"), "um");
    if (c.has("len")) row.set("Len", c.real64("len") * 2, "mm");  // restated: left as put
    if (c.has("z") && c.real64("z") > 100) row.set("note", std::string("a high impedance"));
  };
  return Program{"calc", "a test calculator", {divide, pick, steps, ranged, wave}};
}

/// The calculator with only the commands whose help other tests hold.
Program divider_without_wave() {
  Program program = divider_with_wave();
  program.commands.pop_back();
  return program;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(std::vector<std::string> arguments) {
  std::ostringstream out, err;
  const bool wave = !arguments.empty() && arguments.front() == "wave";
  int status = run_command_line(wave ? divider_with_wave() : divider(), arguments, out, err);
  return {status, out.str(), err.str()};
}

TEST(RunCommandLine, SweepsGiveEveryCombinationFirstOptionSlowest) {
  Outcome o = run({"divide", "--b", "1,2", "--a", "1k:3k:1k", "--csv"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "A_ohm,B,Q_ohm\n1000,1,1000\n1000,2,500\n2000,1,2000\n2000,2,1000\n"
            "3000,1,3000\n3000,2,1500\n");
}

TEST(RunCommandLine, AFaultFailsItsRowOnly) {
  Outcome o = run({"divide", "--a", "6", "--b", "2,0,3", "--json"});
  EXPECT_EQ(o.status, 1);
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["Q_ohm"], 3.0);
  EXPECT_EQ(rows[1]["error"], "REAL divide by zero");
  EXPECT_EQ(rows[1]["error_code"], "REAL divide by zero");
  EXPECT_EQ(rows[1]["B"], 0.0);
  EXPECT_FALSE(rows[1].contains("Q_ohm"));
  EXPECT_EQ(rows[2]["Q_ohm"], 2.0);
}

TEST(RunCommandLine, SeveralRowsPerCaseEachWithTheInputs) {
  Outcome o = run({"steps", "--n", "4,2,6", "--csv"});
  EXPECT_EQ(o.status, 1);
  // The fault fails the last row the case added; the next case still runs.
  EXPECT_EQ(o.out,
            "N,value,error,error_code\n4,4,,\n4,2,,\n4,2,,\n"
            "2,2,,\n2,1,REAL divide by zero,REAL divide by zero\n"
            "6,6,,\n6,3,,\n6,1.5,,\n");
}

TEST(RunCommandLine, DefaultsFillUngivenOptions) {
  Outcome o = run({"divide", "--a", "5"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "   A  B     Q\nohms     ohms\n   5  1     5\n");
}

TEST(RunCommandLine, UsageErrorsGoToStandardErrorWithExitTwo) {
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string err;
  };
  const UsageCase kCases[] = {
      {{"pick", "--x", "1"},
       "calc pick: give two of --x, --y and --z\n"
       "Run 'calc pick --help' for the options and an example.\n"},
      {{"divide", "--a", "1F"},
       "calc divide: --a takes a resistance (ohm), not F\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"multiply"},
       "calc: 'multiply' is not a command; the commands are divide, pick, steps, ranged\n"
       "Run 'calc --help' for the options and an example.\n"},
      {{"--csv"},
       "calc: a command comes first, one of divide, pick, steps, ranged\n"
       "Run 'calc --help' for the options and an example.\n"},
      {{"divide", "--a", "1", "--c", "2"},
       "calc divide: unknown option --c\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a", "1", "7"},
       "calc divide: unexpected argument '7'\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a", "1", "--a", "2"},
       "calc divide: --a is given more than once\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a"},
       "calc divide: --a needs a value\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a", "--b", "2"},
       "calc divide: --a needs a value\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      // One dash would make grouped short flags of a long option (-h among them).
      {{"pick", "-twice", "--x", "1", "--y", "2"},
       "calc pick: unknown option -twice; did you mean --twice?\n"
       "Run 'calc pick --help' for the options and an example.\n"},
      {{"divide", "-a", "1"},
       "calc divide: unknown option -a; did you mean --a?\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a", "1", "-csv"},
       "calc divide: unknown option -csv; did you mean --csv?\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a", "1", "-hits"},
       "calc divide: unknown option -hits; options start with two dashes\n"
       "Run 'calc divide --help' for the options and an example.\n"},
      {{"divide", "--a", "1:1e4:1", "--b", "1:100:1"},
       "calc divide: the sweeps give more than 100000 cases together\n"
       "Run 'calc divide --help' for the options and an example.\n"},
  };
  for (const UsageCase& c : kCases) {
    SCOPED_TRACE(c.err);
    Outcome o = run(c.arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

// An option given once per item: every occurrence kept in order, one word
// each, and a last one without its word named as such.
TEST(RunCommandLine, ARepeatedOptionKeepsEveryWordInOrder) {
  Command join;
  join.options = {texts("word", "one word; give it once per word"), number("n", "N", quantity::plain(), "n")};
  join.run = [](const Invocation& run) {
    const Case& c = run.cases.front();
    run.out << c.has("word") << ":";
    for (const std::string& word : c.texts("word")) run.out << "[" << word << "]";
    run.out << "\n";
    return 0;
  };
  Program program{"join", "joins words", {join}};
  struct RepeatCase {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  };
  const RepeatCase kCases[] = {
      {{"--n", "1"}, 0, "0:\n", ""},
      {{"--word", "b", "--n", "1", "--word=a", "--word", "-3"}, 0, "1:[b][a][-3]\n", ""},
      {{"--word", "a:1,2", "--word", "a;b"}, 0, "1:[a:1,2][a;b]\n", ""},
      {{"--word", "a", "b"}, 2, "",
       "join: unexpected argument 'b'\nRun 'join --help' for the options and an example.\n"},
      {{"--word", "a", "--word"}, 2, "",
       "join: --word needs a value\nRun 'join --help' for the options and an example.\n"},
  };
  for (const RepeatCase& c : kCases) {
    SCOPED_TRACE(c.arguments.back());
    std::ostringstream out, err;
    EXPECT_EQ(run_command_line(program, c.arguments, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(RunCommandLine, ValuesOutsideTheirRangeAreUsageErrors) {
  struct RangeCase {
    std::vector<std::string> arguments;
    std::string message;  // empty: accepted
  };
  const RangeCase kCases[] = {
      {{"--l", "-100n"}, "--l -100n is out of range at -100 nH: it must be above 0 nH"},
      {{"--l", "-100"}, "--l -100 is out of range: it must be above 0 nH"},
      {{"--l", "0"}, "--l 0 is out of range: it must be above 0 nH"},
      {{"--l", "1e-9nH"}, ""},
      {{"--l", "1:3:1,-1"}, "--l 1:3:1,-1 is out of range at -1 nH: it must be above 0 nH"},
      {{"--v", "0"}, "--v 0 is out of range: it must be above 0 and at most 1"},
      {{"--v", "1"}, ""},
      {{"--v", "1.01"}, "--v 1.01 is out of range: it must be above 0 and at most 1"},
      {{"--er", "0.99"}, "--er 0.99 is out of range: it must be 1 or more"},
      {{"--er", "1"}, ""},
      {{"--x", "0"}, ""},
      {{"--x", "-1m"}, "--x -1m is out of range at -0.001 ohms: it must be 0 or more ohms"},
      {{"--k", "10"}, ""},
      {{"--k", "10.5"}, "--k 10.5 is out of range: it must be from 0 to 10"},
      {{"--k", "-0.5"}, "--k -0.5 is out of range: it must be from 0 to 10"},
      {{"--n", "0"}, "--n 0 is out of range: it must be 1 or more and below 100"},
      {{"--n", "100"}, "--n 100 is out of range: it must be 1 or more and below 100"},
      {{"--n", "99"}, ""},
  };
  for (const RangeCase& c : kCases) {
    std::vector<std::string> arguments{"ranged"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    Outcome o = run(arguments);
    if (c.message.empty()) {
      EXPECT_EQ(o.err, "");
      continue;
    }
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "calc ranged: " + c.message + "\nRun 'calc ranged --help' for the options and an example.\n");
  }
}

TEST(RunCommandLine, HelpStatesUnitsAndRanges) {
  Outcome help = run({"ranged", "--help"});
  EXPECT_NE(help.out.find("inductance (nH; above 0)"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("velocity factor (above 0 and at most 1)"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("count (a whole number; 1 or more and below 100)"), std::string::npos);
  EXPECT_NE(help.out.find("A bare number is in the unit its option names: nH for inductances, ohms for\n"
                          "resistances and impedances."),
            std::string::npos)
      << help.out;
  Outcome top = run({"--help"});
  EXPECT_NE(top.out.find("A bare number is in the unit its option names: ohms for resistances and\n"
                         "impedances, nH for inductances."),
            std::string::npos)
      << top.out;
}

TEST(RunCommandLine, FaultsInTheUsersTermsKeepTheArithmeticsCode) {
  Outcome o = run({"ranged", "--er", "2,6", "--json"});
  EXPECT_EQ(o.status, 1);
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["done"], "yes");
  EXPECT_FALSE(rows[0].contains("error"));
  EXPECT_EQ(rows[1]["error"], "er = 6 is beyond the model (SQRT of negative argument)");
  EXPECT_EQ(rows[1]["error_code"], "SQRT of negative argument");

  Outcome fault = run({"ranged", "--k", "9.5", "--json"});
  EXPECT_EQ(fault.status, 1);
  Json row = Json::parse(fault.out)[0];
  EXPECT_EQ(row["error"], "k above 9 is beyond the model");
  EXPECT_EQ(row["error_code"], "ATAN overflow");
}

TEST(RunCommandLine, AnImpossibleResultIsANoteAndAFailedRow) {
  Outcome o = run({"ranged", "--x", "0,1", "--json"});
  EXPECT_EQ(o.status, 1);
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["note"], "no current flows: X is 0");
  EXPECT_EQ(rows[0]["error"], "no current flows: X is 0");
  EXPECT_FALSE(rows[0].contains("done"));
  EXPECT_FALSE(rows[0].contains("error_code"));
  EXPECT_EQ(rows[1]["done"], "yes");
}

TEST(RunCommandLine, AFigureBeyondFloatFailsItsRowAndIsAbsent) {
  // 100 nH x 1e38 is beyond the largest float.
  Outcome o = run({"ranged", "--l", "1e-30nH,100", "--json"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out.find("Infinity"), std::string::npos);
  EXPECT_EQ(o.out.find("null"), std::string::npos);
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].contains("error"));
  EXPECT_FALSE(rows[1].contains("Y_nH"));
  EXPECT_EQ(rows[1]["error"], "Y came out beyond what a 32-bit real holds for these inputs");
  EXPECT_EQ(rows[1]["error_code"], "not finite");
  Outcome csv = run({"ranged", "--l", "100", "--csv"});
  EXPECT_EQ(csv.out.find("inf"), std::string::npos) << csv.out;
  // 1 kilohm x 1e306 is beyond the largest double: the message names that arithmetic.
  Outcome wide = run({"ranged", "--x", "1,1k", "--json"});
  EXPECT_EQ(wide.status, 1);
  Json wide_rows = Json::parse(wide.out);
  ASSERT_EQ(wide_rows.size(), 2u);
  EXPECT_FALSE(wide_rows[0].contains("error"));
  EXPECT_FALSE(wide_rows[1].contains("P_W"));
  EXPECT_EQ(wide_rows[1]["error"], "P came out beyond what a 64-bit real holds for these inputs");
}

std::string batch_file(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(RunCommandLine, ABareNumberOutsideItsMeantRangeIsRefusedWithTheReadingMeant) {
  struct RefusalCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  const RefusalCase kCases[] = {
      {{"--f", "435e6"}, "--f 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz"},
      {{"--f", "1,435e6"}, "--f 435000000 is 435 THz in MHz; for 435 MHz write 435000000Hz or 435MHz"},
      {{"--f", "100", "--len", "1e-9"}, "--len 1e-9 is 1 pm in mm; for 1 nm write 1e-9 m or 1nm"},
      {{"--f", "100", "--z", "1e13"},
       "--z 1e13 is 10 Tohm in ohms, beyond the 1 uohm to 1 Tohm these programs are meant for; write it with "
       "its unit (1e13ohms) to compute it anyway"},
  };
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> arguments{"wave"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Outcome o = run(arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "calc wave: " + c.message + "\nRun 'calc wave --help' for the options and an example.\n");
  }
  // The same slip in a batch file fails its row.
  std::string path = batch_file("meant.csv", "f\n435e6\n435\n");
  Outcome batch = run({"wave", "--input", path, "--json"});
  EXPECT_EQ(batch.status, 1);
  Json rows = Json::parse(batch.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["error"], "line 2: --f 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz");
  EXPECT_FALSE(rows[1].contains("error"));
}

TEST(RunCommandLine, AValueWithItsUnitOutsideItsMeantRangeIsComputedWithANote) {
  Outcome o = run({"wave", "--f", "2THz,1", "--z", "200", "--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["F_MHz"], 2e6);
  EXPECT_EQ(rows[0]["lambda_um"], 299792458.0 / 2e6);
  // After the routine's own note.
  EXPECT_EQ(rows[0]["note"], "a high impedance; --f is 2 THz, beyond the 1 Hz to 1 THz these programs are meant for");
  EXPECT_EQ(rows[1]["note"], "a high impedance");
  Outcome alone = run({"wave", "--f", "0.5Hz", "--json"});
  EXPECT_EQ(Json::parse(alone.out)[0]["note"], "--f is 500 mHz, beyond the 1 Hz to 1 THz these programs are meant for");
}

TEST(RunCommandLine, InputsAreEchoedAsTheRoutineTookThem) {
  // A double-precision routine: the double's digits; one computing in
  // 32 bits: the float it took.
  Outcome wave = run({"wave", "--f", "100.0000001234", "--len", "3.0000001234", "--csv"});
  EXPECT_EQ(wave.status, 0);
  const std::size_t second = wave.out.find('\n') + 1;
  EXPECT_EQ(wave.out.substr(second, wave.out.find(',', second) - second), "100.0000001234");
  Json row = Json::parse(run({"wave", "--f", "100.0000001234", "--len", "3.0000001234", "--json"}).out)[0];
  EXPECT_EQ(row["F_MHz"], 100.0000001234);
  EXPECT_EQ(row["Len_mm"], 3.0000001234 * 2);  // the routine's restatement stands
  Outcome divide = run({"divide", "--a", "3.0000001234", "--csv"});
  EXPECT_EQ(divide.out.substr(0, divide.out.find(',', divide.out.find('\n'))), "A_ohm,B,Q_ohm\n3.0000002");
}

TEST(RunCommandLine, ABatchFileOfTheSweepsPrintedInputsGivesItsRowsBitForBit) {
  Outcome sweep = run({"wave", "--f", "0.1:5:0.1", "--len", "0.01:0.5:0.01", "--csv"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  // The printed inputs as a batch file, then the rows compared as text.
  std::istringstream printed(sweep.out);
  std::string line;
  std::getline(printed, line);
  ASSERT_EQ(line, "F_MHz,Len_mm,lambda_um");
  std::string file = "f\n";
  std::vector<std::string> expected;
  while (std::getline(printed, line)) {
    file += line.substr(0, line.find(',')) + "\n";
    expected.push_back(line.substr(0, line.find(',')) + line.substr(line.rfind(',')));
  }
  ASSERT_EQ(expected.size(), 50u * 50u);
  // The lengths are restated by the routine, so only f goes through the file.
  Outcome batch = run({"wave", "--input", batch_file("printed.csv", file), "--csv"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  std::istringstream rows(batch.out);
  std::getline(rows, line);
  EXPECT_EQ(line, "line,F_MHz,lambda_um");
  std::size_t at = 0;
  while (std::getline(rows, line)) {
    ASSERT_LT(at, expected.size());
    EXPECT_EQ(line.substr(line.find(',') + 1), expected[at]) << "row " << at;
    ++at;
  }
  EXPECT_EQ(at, expected.size());
}

TEST(RunCommandLine, ACommandThatChecksInItsRoutineFailsABatchRowNamingItsLine) {
  std::string path = batch_file("checked.csv", "len,f\n2,\n2,3\n");
  Outcome o = run({"wave", "--input", path, "--csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "line,Len_mm,F_MHz,lambda_um,error\n2,2,,,line 2: --f is needed\n3,4,3,99930819.33333333,\n");
  // On the command line the same is a usage error.
  Outcome typed = run({"wave", "--len", "2"});
  EXPECT_EQ(typed.status, 2);
  EXPECT_EQ(typed.err.substr(0, typed.err.find('\n')), "calc wave: --f is needed");
}

TEST(RunCommandLine, APlotDrawsEachOutputAgainstTheSweptInput) {
  const std::string path = ::testing::TempDir() + "wave_plot.svg";
  std::remove(path.c_str());
  Outcome one = run({"wave", "--f", "1:5:1", "--plot", path, "--csv"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out.substr(0, one.out.find('\n')), "F_MHz,lambda_um");  // the rows still come
  std::ifstream in(path);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<g class=\"panel\""), 1u);  // lambda; F is the input
  EXPECT_EQ(count("<polyline"), 1u);
  EXPECT_EQ(count("<circle"), 5u);
  EXPECT_NE(svg.find(">F (MHz)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">lambda (um)</text>"), std::string::npos);

  // Two swept: the one of the most values is the x axis, a line per value
  // of the other, whichever comes first.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"wave", "--f", "1,2", "--z", "50:150:50", "--plot", path},
        std::vector<std::string>{"wave", "--z", "50:150:50", "--f", "1,2", "--plot", path}}) {
    Outcome two = run(arguments);
    ASSERT_EQ(two.status, 0) << two.err;
    std::ifstream again(path);
    const std::string lines((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_NE(lines.find(">Z (ohms)</text>"), std::string::npos);
    EXPECT_EQ(lines.find(">F (MHz)</text>"), std::string::npos);
    for (const char* label : {">F 1 MHz</text>", ">F 2 MHz</text>"}) EXPECT_NE(lines.find(label), std::string::npos) << label;
  }
  std::remove(path.c_str());

  struct RefusalCase {
    std::vector<std::string> arguments;
    std::string message;
  };
  const RefusalCase kRefusals[] = {
      {{"--f", "1:3:1", "--plot", "wave.png"}, "--plot draws SVG: name a FILE.svg, not wave.png"},
      {{"--f", "1", "--plot", "wave.svg"}, "--plot draws a sweep: give an option a list or a range"},
      {{"--input", batch_file("plotted.csv", "f\n1\n2\n"), "--plot", "wave.svg"},
       "--plot draws a sweep; with --input give the cases as a list or range instead"},
  };
  for (const RefusalCase& c : kRefusals) {
    std::vector<std::string> arguments{"wave"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Outcome o = run(arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "calc wave: " + c.message);
  }
  Outcome nowhere = run({"wave", "--f", "1:3:1", "--plot", "/nonexistent/wave.svg", "--csv"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err, "calc wave: cannot write the plot /nonexistent/wave.svg: No such file or directory\n");
  EXPECT_NE(nowhere.out, "");
}

TEST(RunCommandLine, ABatchFileGivesOneRowPerLineInOrder) {
  // Row 3 has no divisor (the default 1), row 4 a bad value, row 5 a zero.
  std::string path = batch_file("divide.csv", "a,b\n6,2\n\"1k\",\n2,x\n6,0\n\n9,3\n");
  Outcome o = run({"divide", "--input", path, "--json"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "");
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 5u);
  const int kLines[] = {2, 3, 4, 5, 7};
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r]["line"], kLines[r]);
  EXPECT_EQ(rows[0]["Q_ohm"], 3.0);
  EXPECT_EQ(rows[1]["Q_ohm"], 1000.0);
  EXPECT_EQ(rows[1]["B"], 1.0);
  EXPECT_EQ(rows[2]["error"],
            "line 4: --b 'x' is not a number: write digits with an optional SI prefix and unit, such "
            "as 50, 100n or 3.3pF");
  EXPECT_EQ(rows[3]["error"], "REAL divide by zero");
  EXPECT_EQ(rows[4]["Q_ohm"], 3.0);
}

TEST(RunCommandLine, MillionsOfBlankLinesAreSkippedAsFew) {
  std::string path = batch_file("blank.csv", "a,b\n" + std::string(3'000'000, '\n') + "6,2\n");
  Outcome o = run({"divide", "--input", path, "--csv"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "line,A_ohm,B,Q_ohm\n3000002,6,2,3\n");
  std::remove(path.c_str());
}

TEST(RunCommandLine, ABatchFileTakesOptionsFromTheCommandLineAndChecksEachRow) {
  std::string path = batch_file("pick.csv", "x,z\n1,2\n1,\n,\n3,4,5\n");
  Outcome o = run({"pick", "--input", path, "--twice", "--csv"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out,
            "line,X,Z,S,error\n"
            "2,1,2,6,\n"
            "3,1,,,\"line 3: give two of --x, --y and --z\"\n"
            "4,,,,\"line 4: give two of --x, --y and --z\"\n"
            "5,,,,\"line 5: 3 fields, where the header names 2\"\n");
}

TEST(RunCommandLine, ABrokenBatchFileIsAUsageErrorNamingFileAndLine) {
  struct BatchCase {
    std::string text;
    std::vector<std::string> more;
    std::string message;
  };
  const BatchCase kCases[] = {
      {"a,c\n1,2\n", {}, "F:1: column 'c' is no option here; the columns are named as the options: a, b"},
      {"a,a\n1,2\n", {}, "F:1: column 'a' comes twice"},
      {"", {}, "F: is empty: its first line names the columns"},
      {"a\n1\n\"2\n", {}, "F:3: a quoted field is not closed"},
      {"a\n1\n", {"--b", "1,2"}, "with --input each row is a case: give the options on the command line one value each"},
  };
  for (const BatchCase& c : kCases) {
    SCOPED_TRACE(c.message);
    std::string path = batch_file("broken.csv", c.text);
    std::vector<std::string> arguments{"divide", "--input", path};
    arguments.insert(arguments.end(), c.more.begin(), c.more.end());
    Outcome o = run(arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    std::string message = c.message;
    for (std::size_t at; (at = message.find('F')) != std::string::npos && (at == 0 || message[at - 1] == ' ') &&
                         (message[at + 1] == ':' || message[at + 1] == ' ');) {
      message.replace(at, 1, path);
    }
    EXPECT_EQ(o.err, "calc divide: " + message + "\nRun 'calc divide --help' for the options and an example.\n");
  }
  Outcome folder = run({"divide", "--input", ::testing::TempDir()});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err.substr(0, folder.err.find('\n')),
            "calc divide: " + ::testing::TempDir() + ": is a folder: name a CSV file, or - for standard input");
  Outcome missing = run({"divide", "--input", "/nonexistent/rows.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')),
            "calc divide: /nonexistent/rows.csv: cannot be read: No such file or directory");
}

TEST(RunCommandLine, ARequiredOptionMayComeFromTheBatchFile) {
  std::string path = batch_file("required.csv", "a\n4\n\n");
  Outcome o = run({"divide", "--input", path, "--b", "2", "--csv"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "line,A_ohm,B,Q_ohm\n2,4,2,2\n");
  std::string without = batch_file("without.csv", "b\n4\n");
  Outcome failed = run({"divide", "--input", without, "--csv"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "line,B,error\n2,4,line 2: --a is required\n");
}

TEST(RunCommandLine, ACommandOfOneCaseRefusesASweepBeforeMakingCases) {
  Command once;
  once.sweeps = false;
  once.options = {number("x", "X", quantity::plain(), "x"), number("y", "Y", quantity::plain(), "y")};
  int computed = 0;
  once.compute = [&](const Case& c, Row& row) {
    ++computed;
    row.set("S", c.real("x") + c.real("y"));
  };
  Program program{"one", "one case", {once}};
  std::ostringstream out, err;
  // 100,000 values of each would be 10^10 cases; the refusal comes first.
  EXPECT_EQ(run_command_line(program, {"--x", "1:100000:1", "--y", "1:100000:1"}, out, err), 2);
  EXPECT_EQ(err.str(), "one: --x takes one value here, not a list or range\n"
                       "Run 'one --help' for the options and an example.\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(computed, 0);
  std::ostringstream out2, err2;
  EXPECT_EQ(run_command_line(program, {"--x", "1", "--y", "2", "--csv"}, out2, err2), 0);
  EXPECT_EQ(out2.str(), "X,Y,S\n1,2,3\n");
}

TEST(RunCommandLine, NegativeValuesAndFlags) {
  Outcome o = run({"pick", "--x", "-2", "--z=-3", "--twice", "--csv"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "X,Z,S\n-2,-3,-10\n");
}

TEST(RunCommandLine, HelpOfACommandShowsItsExampleAndVersionTheProject) {
  Outcome help = run({"divide", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("calc divide --a 1 --b 2"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--a VALUE"), std::string::npos) << help.out;
  Outcome top = run({"--help"});
  EXPECT_NE(top.out.find("divide"), std::string::npos);
  EXPECT_NE(top.out.find("pick"), std::string::npos);
  EXPECT_NE(top.out.find("steps"), std::string::npos);
  Outcome version = run({"--version"});
  EXPECT_EQ(version.out, "calc (rfkit) " + std::string(project_version()) + "\n");
  EXPECT_FALSE(project_version().empty());
}

}  // namespace
}  // namespace cli
