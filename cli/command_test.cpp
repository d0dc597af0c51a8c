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

// Builds the calculator that run passes to the runner, with four commands that fail in different
// ways. divide throws the arithmetic's own text, pick refuses a wrong set of options in its check,
// steps can fail after it has already added rows, and ranged covers value ranges, overflow and
// faults worded for the user. Many tests compare whole outputs, so changing a name, field, default
// or the order of options here changes expected text further down. Tests that need a command with
// its own output, or one that refuses sweeps, build a Program of their own.
Program divider() {
  Command divide;
  divide.name = "divide";
  divide.summary = "a divided by b";
  divide.examples = {"calc divide --a 1 --b 2"};
  divide.options = {number("a", "A", quantity::ohms(), "dividend").needed(),
                    number("b", "B", quantity::plain(), "divisor").or_else("1")};
  divide.compute = [](const Case& c, Row& row) {
    // Float division by zero does not throw by itself under IEEE arithmetic; it gives an infinity.
    // This explicit throw is what gives the row its "REAL divide by zero" text.
    if (c.real("b") == 0) throw std::domain_error("REAL divide by zero");
    // The unit given as "ohms" shows as such in the table's unit line, while CSV and JSON carry it
    // in the field name, as Q_ohm.
    row.set("Q", c.real("a") / c.real("b"), "ohms");
  };
  Command pick;
  pick.name = "pick";
  pick.summary = "two of x, y, z";
  pick.options = {number("x", "X", quantity::plain(), "x"), number("y", "Y", quantity::plain(), "y"),
                  number("z", "Z", quantity::plain(), "z"), flag("twice", "double it")};
  pick.check = [](const Case& c) {
    // Each has adds 0 or 1, so the count runs from 0 to 3; one option is refused just as three
    // are.
    int given = c.has("x") + c.has("y") + c.has("z");
    if (given != 2) throw UsageError("give two of --x, --y and --z");
  };
  pick.compute = [](const Case& c, Row& row) {
    // x, y and z have no default, so each read is guarded by has and an option not given adds 0.
    // After check has passed, exactly two terms come from the user.
    float sum = (c.has("x") ? c.real("x") : 0) + (c.has("y") ? c.real("y") : 0) +
                (c.has("z") ? c.real("z") : 0);
    row.set("S", c.flag("twice") ? 2 * sum : sum);
  };
  Command steps;
  steps.name = "steps";
  steps.summary = "n, n/2 and n/(n-2) as three rows";
  steps.options = {number("n", "N", quantity::plain(), "n").needed()};
  // Rows go out one at a time, so those added before a fault stand. For n = 4 the values are 4, 2
  // and 4/2 = 2; for n = 6 they are 6, 3 and 6/4 = 1.5.
  steps.compute_rows = [](const Case& c, CaseRows& rows) {
    float n = c.real("n");
    rows.add().set("value", n);
    rows.add().set("value", n / 2);
    // The test comes before the third add, so the fault belongs to the row holding n / 2. Adding
    // the row first would move the error to a row of its own and change the expected CSV.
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
  // The three throws come before any field is set, and "done" is set last, so tests can take its
  // presence as proof that the routine ran to its end.
  ranged.compute = [](const Case& c, Row& row) {
    if (c.has("er") && c.real("er") > 5) throw std::domain_error("SQRT of negative argument");
    if (c.has("x") && c.real("x") == 0) throw Impossible("no current flows: X is 0");
    if (c.has("k") && c.real("k") > 9) throw ModelFault("k above 9 is beyond the model", "ATAN overflow");
    // The product is kept in 32 bits on purpose: 100 x 1e38 = 1e40 passes the largest float, about
    // 3.4e38, and becomes infinite, while 1e-30 x 1e38 = 1e8 is an ordinary number.
    if (c.has("l")) row.set("Y", c.real("l") * 1e38f, "nH");
    // real64 keeps this product in double, so that it overflows at the 64-bit limit of about
    // 1.8e308 instead: 1 x 1e306 fits, 1000 x 1e306 = 1e309 does not.
    if (c.has("x")) row.set("P", c.real64("x") * 1e306, "W");
    row.set("done", std::string("yes"));
  };
  // Rewords the plain std::domain_error thrown for er above 5. It reads er without asking has,
  // which holds because that throw happens only when er was given.
  ranged.explain_fault = [](const Case& c, const std::string& fault) {
    return "er = " + shortest_text(c.real("er")) + " is beyond the model (" + fault + ")";
  };
  // The order of this list is the order in which the usage messages name the commands.
  return Program{"calc", "a test calculator", {divide, pick, steps, ranged}};
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs one command line on a freshly built program and catches both streams as strings. The
// arguments start at the subcommand, since this overload takes them without the program name.
Outcome run(std::vector<std::string> arguments) {
  std::ostringstream out, err;
  int status = run_command_line(divider(), arguments, out, err);
  return {status, out.str(), err.str()};
}

// --b is typed first here, yet A changes slowest: the order of the command's option list decides,
// not the order of typing. The range 1k:3k:1k includes its end, so 3 values of a times 2 of b give
// 6 rows.
TEST(RunCommandLine, SweepsGiveEveryCombinationFirstOptionSlowest) {
  Outcome o = run({"divide", "--b", "1,2", "--a", "1k:3k:1k", "--csv"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "A_ohm,B,Q_ohm\n1000,1,1000\n1000,2,500\n2000,1,2000\n2000,2,1000\n"
            "3000,1,3000\n3000,2,1500\n");
}

// divide has no explain_fault, so error and error_code hold the same text. The failed row keeps
// its inputs but has no Q_ohm, and the row after it is still computed.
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

// The default shows up as an input in the row, B = 1, just as if it had been typed. B is a plain
// number, so its place in the unit line stays blank.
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
  // The prefix tells how far parsing got: "calc" while no command is known, "calc divide" after
  // that, and the help hint names the same level. A token with two dashes is not taken as a value,
  // so "--a --b 2" leaves --a without one. In the last case 10,000 x 100 values make 1,000,000
  // cases, above the limit of 100,000.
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
    // A usage error must leave standard output empty, so that a script reading it never takes part
    // of a result for the whole.
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

// An option given once per item: every occurrence kept in order, one word
// each, and a last one without its word named as such.
TEST(RunCommandLine, ARepeatedOptionKeepsEveryWordInOrder) {
  // The command has no name, so messages begin with "join:" alone. The number option is there to
  // be mixed in between the words and to give a run in which no word is given.
  Command join;
  join.options = {texts("word", "one word; give it once per word"), number("n", "N", quantity::plain(), "n")};
  join.run = [](const Invocation& run) {
    const Case& c = run.cases.front();
    // A bool streams as 0 or 1, which makes the "0:" and "1:" at the start of the expected output.
    // front needs at least one case, and a command line without a sweep makes one.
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
  // The words must come through unread: "-3" is a word and not an option, and "a:1,2" is neither
  // split at its comma nor expanded as a range. A second word after one --word is not collected
  // but refused.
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
  // The "at" part appears where the typed text does not show the value in the option's unit: -100n
  // is reported at -100 nH, a bare -100 is not. For the sweep 1:3:1,-1 it tells which value broke
  // the rule. Both kinds of end are tried: 0 is refused for --l and --v, whose lower end is open,
  // while 1 passes for --v and --er.
  const RangeCase kCases[] = {
      {{"--l", "-100n"}, "--l -100n is out of range at -100 nH: it must be above 0 nH"},
      {{"--l", "-100"}, "--l -100 is out of range: it must be above 0 nH"},
      {{"--l", "0"}, "--l 0 is out of range: it must be above 0 nH"},
      {{"--l", "1e-9"}, ""},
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
    // An accepted value need not give a good row: --x 0 is in range, yet the routine throws
    // Impossible and the exit status is 1. For that reason only standard error is checked here.
    if (c.message.empty()) {
      EXPECT_EQ(o.err, "");
      continue;
    }
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "calc ranged: " + c.message + "\nRun 'calc ranged --help' for the options and an example.\n");
  }
}

// The sentence on bare numbers lists units in the order the options first use them. ranged has its
// inductance before its reactance, so nH leads; in the program's help divide comes first, so ohms
// leads.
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

  // A ModelFault already speaks in the user's terms, so its message is kept as it is and
  // explain_fault's "er = ..." wording must not appear. Its code supplies error_code.
  Outcome fault = run({"ranged", "--k", "9.5", "--json"});
  EXPECT_EQ(fault.status, 1);
  Json row = Json::parse(fault.out)[0];
  EXPECT_EQ(row["error"], "k above 9 is beyond the model");
  EXPECT_EQ(row["error_code"], "ATAN overflow");
}

// An Impossible result puts one message in both note and error. There is no arithmetic text behind
// it, so error_code is absent rather than empty.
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
  Outcome o = run({"ranged", "--l", "1e-30,100", "--json"});
  EXPECT_EQ(o.status, 1);
  // JSON has no number for infinity, so the raw text is searched before parsing: the field has to
  // be missing, not written as a null or as a word.
  EXPECT_EQ(o.out.find("Infinity"), std::string::npos);
  EXPECT_EQ(o.out.find("null"), std::string::npos);
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].contains("error"));
  EXPECT_FALSE(rows[1].contains("Y_nH"));
  EXPECT_EQ(rows[1]["error"], "Y came out beyond what a 32-bit real holds for these inputs");
  EXPECT_EQ(rows[1]["error_code"], "not finite");
  // Searching the whole CSV works because the row's own error texts, "not finite" among them, do
  // not contain the letters "inf" in that order.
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

// Writes a file for --input and returns its path. Binary mode keeps each \n as one byte on every
// platform, and the temporary stream closes at the end of its statement, so the file is complete
// before the path is used. Opening truncates, so a name used again replaces the earlier contents.
std::string batch_file(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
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
  // The same bad value typed on the command line would be a usage error with exit 2. In a batch
  // file it fails its own row, names the line, and lets the later rows run.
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
    // Puts the real path where the expected message has a lone F, meaning one at the start or
    // after a space and followed by a colon or a space. The loop ends at the first F of another
    // shape or when none is left; the message about --b has none and stays as it is.
    for (std::size_t at; (at = message.find('F')) != std::string::npos && (at == 0 || message[at - 1] == ' ') &&
                         (message[at + 1] == ':' || message[at + 1] == ' ');) {
      message.replace(at, 1, path);
    }
    EXPECT_EQ(o.err, "calc divide: " + message + "\nRun 'calc divide --help' for the options and an example.\n");
  }
  Outcome folder = run({"divide", "--input", ::testing::TempDir()});
  EXPECT_EQ(folder.status, 2);
  // Only the first line is compared, without the help hint after it.
  EXPECT_EQ(folder.err.substr(0, folder.err.find('\n')),
            "calc divide: " + ::testing::TempDir() + ": is a folder: name a CSV file, or - for standard input");
  Outcome missing = run({"divide", "--input", "/nonexistent/rows.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')),
            "calc divide: /nonexistent/rows.csv: cannot be read: No such file or directory");
}

// needed is satisfied by a column as well as by an option on the command line. Without either, the
// row fails with exit 1 instead of the whole run with exit 2, and A does not appear as a column
// because no row holds it.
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
  // The lambda counts its calls through a reference to the local computed, so the program must not
  // be run after this test's scope ends.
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
  // The same program with one value per option still computes, so the refusal above came from the
  // sweep and not from the command.
  EXPECT_EQ(run_command_line(program, {"--x", "1", "--y", "2", "--csv"}, out2, err2), 0);
  EXPECT_EQ(out2.str(), "X,Y,S\n1,2,3\n");
}

TEST(RunCommandLine, NegativeValuesAndFlags) {
  // Both ways of giving a negative value are tried, after a space and after an equals sign. The
  // result is 2 x (-2 - 3) = -10, and the flag gets no column of its own.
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
  // The expected text is built from project_version, so a new version needs no change here. The
  // check that it is not empty is needed because an empty version would match itself.
  EXPECT_EQ(version.out, "calc (rfkit) " + std::string(project_version()) + "\n");
  EXPECT_FALSE(project_version().empty());
}

}  // namespace
}  // namespace cli
