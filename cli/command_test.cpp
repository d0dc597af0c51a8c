// The runner on a small program of its own: subcommands, inputs in every
// row, sweeps in option order, a routine's fault failing one row, checks of
// which options were given, and the exit statuses.
#include "cli/command.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace cli {
namespace {

Program divider() {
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
  return Program{"calc", "a test calculator", {divide, pick, steps}};
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(std::vector<std::string> arguments) {
  std::ostringstream out, err;
  int status = run_command_line(divider(), arguments, out, err);
  return {status, out.str(), err.str()};
}

TEST(RunCommandLine, SweepsGiveEveryCombinationFirstOptionSlowest) {
  Outcome o = run({"divide", "--b", "1,2", "--a", "1k:3k:1k", "--csv"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "A,B,Q\r\n1000,1,1000\r\n1000,2,500\r\n2000,1,2000\r\n2000,2,1000\r\n"
            "3000,1,3000\r\n3000,2,1500\r\n");
}

TEST(RunCommandLine, AFaultFailsItsRowOnly) {
  Outcome o = run({"divide", "--a", "6", "--b", "2,0,3", "--json"});
  EXPECT_EQ(o.status, 1);
  Json rows = Json::parse(o.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["Q"], 3.0);
  EXPECT_EQ(rows[1]["error"], "REAL divide by zero");
  EXPECT_EQ(rows[1]["B"], 0.0);
  EXPECT_FALSE(rows[1].contains("Q"));
  EXPECT_EQ(rows[2]["Q"], 2.0);
}

TEST(RunCommandLine, SeveralRowsPerCaseEachWithTheInputs) {
  Outcome o = run({"steps", "--n", "4,2,6", "--csv"});
  EXPECT_EQ(o.status, 1);
  // The fault fails the last row the case added; the next case still runs.
  EXPECT_EQ(o.out,
            "N,value,error\r\n4,4,\r\n4,2,\r\n4,2,\r\n"
            "2,2,\r\n2,1,REAL divide by zero\r\n"
            "6,6,\r\n6,3,\r\n6,1.5,\r\n");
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
       "calc: 'multiply' is not a command; the commands are divide, pick, steps\n"
       "Run 'calc --help' for the options and an example.\n"},
      {{"--csv"},
       "calc: a command comes first, one of divide, pick, steps\n"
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

TEST(RunCommandLine, NegativeValuesAndFlags) {
  Outcome o = run({"pick", "--x", "-2", "--z=-3", "--twice", "--csv"});
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, "X,Z,S\r\n-2,-3,-10\r\n");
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
