// The console layer driven as programs drive it: a dialogue run by
// run_program on typed input, compared byte for byte with what it writes.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <string>

#include "console/expect_failure.hpp"

namespace console {
namespace {

/// Runs the dialogue; the exit status must be 1 exactly when it ended in a
/// failure report.
std::string run(const std::function<void()>& dialogue, const std::string& typed = "") {
  // Both streams live in memory, so the dialogue reads exactly the typed text, and the string
  // returned holds all that was written, end of run included.
  std::istringstream in(typed);
  std::ostringstream out;
  int status = run_program(dialogue, in, out);
  // The expected status is worked out from the output itself, so a dialogue used here must not
  // write this marker as ordinary text. On a mismatch the whole output is printed with the check.
  bool reported = out.str().find("? Error: ") != std::string::npos;
  EXPECT_EQ(status, reported ? 1 : 0) << out.str();
  return out.str();
}

// It has to run inside the dialogue, before the first statement on either unit. The tests read on
// unit 5 and write on unit 6, and both go by the name "CON" in reports.
void open_console() {
  open_unit(5, "CON", OpenMode::Console);
  open_unit(6, "CON", OpenMode::Console);
}

// One row of the table below. The statements run after open_console in the same dialogue, so they
// need not connect the unit themselves.
struct RecordCase {
  const char* what;
  std::function<void()> statements;  // on unit 6, connected to "CON"
  const char* bytes;                 // everything written, end of run included
};

// The first character of a record is line control and is not printed: a blank there becomes the
// "\r\n" in front of the text. The last "\r\n" of a row comes from the end of the run. So "(/)"
// makes two empty records and gives three line ends, two for the records and one for the end.
TEST(WriteFormatted, RecordsOnAConsoleUnit) {
  // When items are left at the end of the template, a new record starts at the last top-level
  // group. With "(' h',2(I3),' t')" and 1 to 5, the first record is "h  1  2 t"; the second starts
  // at 2(I3), where the first blank of "  3" is used up as line control, leaving " 3  4 t". A half
  // is rounded away from zero: -3.25 in F4.1 gives -3.3.
  const RecordCase kCases[] = {
      {"banner",
       [] { write_formatted(6, "(/,' * Pad Attenuator with Different Zs in & out *',/)"); },
       "\r\n\r\n* Pad Attenuator with Different Zs in & out *\r\n\r\n"},
      {"(/) writes two empty records", [] { write_formatted(6, "(/)"); }, "\r\n\r\n\r\n"},
      {"(///) writes four", [] { write_formatted(6, "(///)"); }, "\r\n\r\n\r\n\r\n\r\n"},
      {"slashes without commas", [] { write_formatted(6, "(' a'/' b'//' c')"); }, "\r\na\r\nb\r\n\r\nc\r\n"},
      {"the literal after the last item",
       [] { write_formatted(6, "(/,'  Minimum-loss pad = ',F8.1,'(db)')", {5.720475f}); },
       "\r\n\r\n Minimum-loss pad =      5.7(db)\r\n"},
      {"items run out: the walk stops at the next descriptor",
       [] { write_formatted(6, "(' a',F5.1,' b',F5.1,' c')", {1.0f}); }, "\r\na  1.0 b\r\n"},
      {"no items at all", [] { write_formatted(6, "(F5.1,' x')"); }, "\r\n\r\n"},
      {"no items, literal first", [] { write_formatted(6, "(' Minimum-loss pad = ',F8.1)"); },
       "\r\nMinimum-loss pad = \r\n"},
      {"a group's next pass up to its descriptor",
       [] { write_formatted(6, "(' ',3(2X,F4.1))", {1.5f}); }, "\r\n   1.5  \r\n"},
      {"a group used up", [] { write_formatted(6, "(' ',3(2X,F4.1))", {1.5f, 2.0f, -3.25f}); },
       "\r\n   1.5   2.0  -3.3\r\n"},
      {"a table row: fields after fields",
       [] {
         // No literal supplies the control character here; the first blank of 2X does. That leaves
         // one blank before the five characters of " 75.0", hence two blanks at the start of the
         // line.
         write_formatted(6, "(2X,F5.1,3(2X,F8.1),2X,F5.1,2X,F8.3)",
                         {75.0f, 207.4f, 87.1f, 77.1f, 50.0f, Real(10.0f)});
       },
       "\r\n  75.0     207.4      87.1      77.1   50.0    10.000\r\n"},
      {"nested groups", [] { write_formatted(6, "(' ',2(I2,2('-')))", {1, 2}); }, "\r\n 1-- 2--\r\n"},
      {"repeated descriptor", [] { write_formatted(6, "(' ',3I3)", {1, 22, 333}); }, "\r\n  1 22333\r\n"},
      {"slash between items", [] { write_formatted(6, "(' a',I2/' b',I2)", {3, 4}); }, "\r\na 3\r\nb 4\r\n"},
      {"reversion to the start", [] { write_formatted(6, "(' ',I2)", {1, 2, 3}); }, "\r\n 1\r\n 2\r\n 3\r\n"},
      {"reversion to the last top-level group",
       [] { write_formatted(6, "(' h',2(I3),' t')", {1, 2, 3, 4, 5}); }, "\r\nh  1  2 t\r\n 3  4 t\r\n 5\r\n"},
      {"reversion to a group holding a nested one",
       [] { write_formatted(6, "(' h',2(' ',2(I2)))", {1, 2, 3, 4, 5}); }, "\r\nh  1 2  3 4\r\n 5\r\n"},
      {"nX at the end of a record", [] { write_formatted(6, "(' a',3X)"); }, "\r\na   \r\n"},
      {"character items", [] { write_formatted(6, "(' ',A,A3,A1)", {"xy", "z", "pq"}); }, "\r\nxy  zp\r\n"},
      {"a double in an F field",
       [] { write_formatted(6, "(' ',F14.3)", {123456789.125}); }, "\r\n 123456789.125\r\n"},
      {"checked reals", [] { write_formatted(6, "(' ',F5.1,F6.1)", {Real(2.5f), Real64(-1.25)}); },
       "\r\n  2.5  -1.3\r\n"},
      {"each statement starts a record", [] {
         // The second statement's control blank is what ends the first line. A record leaves its
         // line open until something follows it.
         write_formatted(6, "(' a')");
         write_formatted(6, "(' b')");
       },
       "\r\na\r\nb\r\n"},
      {"an empty record is one blank", [] { write_formatted(6, "()"); }, "\r\n\r\n"},
      // Line control.
      {"+ overwrites the line", [] {
         // The "+" sends a bare "\r", so "de" goes over the start of "abc" on the same line.
         write_formatted(6, "(' abc')");
         write_formatted(6, "('+de')");
       },
       "\r\nabc\rde\r\n"},
      {"0 advances two lines", [] { write_formatted(6, "('0abc')"); }, "\r\n\nabc\r\n"},
      {"1 starts a page", [] { write_formatted(6, "('1abc')"); }, "\r\n\f\b \rabc\r\n"},
      {"another character advances one line", [] { write_formatted(6, "('xabc')"); }, "\r\nabc\r\n"},
      {"the control character of a record after a slash", [] { write_formatted(6, "(' a'/'+b'/'0c')"); },
       "\r\na\rb\r\n\nc\r\n"},
  };
  for (const RecordCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each case is a run of its own that opens the units afresh, so the expected bytes cover a
    // complete run and not just the statement.
    EXPECT_EQ(run([&] {
                open_console();
                c.statements();
              }),
              c.bytes);
  }
}

TEST(WriteFormatted, PromptKeepsTheCursorOnConsoleUnits) {
  std::string out = run(
      [] {
        open_console();
        float z1 = 0;
        // The prompt leaves its line open, with the underscore written as it stands. The "\r\n"
        // before "Z1 =" in the expected bytes comes from the control blank of the next record, not
        // from the read.
        write_formatted(6, "('  Enter Z1 (ohms) = _')");
        read_free(5, {z1});
        write_formatted(6, "(' Z1 =',F6.1)", {z1});
      },
      "75\n");
  // Reading on unit 5 writes nothing: the typed line end moves the cursor.
  EXPECT_EQ(out, "\r\n Enter Z1 (ohms) = _\r\nZ1 =  75.0\r\n");
}

// Code 1241 means a descriptor that does not fit its item, 1240 a template that cannot be parsed
// or cannot take the items left over. Both carry status 14, shown in hexadecimal as 000E.
TEST(WriteFormatted, TemplateFaultsAreDataFormatFailures) {
  struct Case {
    const char* what;
    std::function<void()> statement;
    const char* report;
  };
  // A failing statement leaves nothing of its record behind: " abc" and " a" are missing from the
  // expected bytes. With no line pending on unit 6, the end of the run adds no line end after the
  // report either.
  const Case kCases[] = {
      {"I for a real", [] { write_formatted(6, "(' ',I2)", {1.5f}); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1241, Status  000E\r\n"},
      {"F for an integer", [] { write_formatted(6, "(F5.1)", {std::int32_t{3}}); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1241, Status  000E\r\n"},
      {"A for a real", [] { write_formatted(6, "(A)", {1.0f}); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1241, Status  000E\r\n"},
      {"unbalanced", [] { write_formatted(6, "(' a'"); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1240, Status  000E\r\n"},
      {"no element", [] { write_formatted(6, "(' a',Q)"); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1240, Status  000E\r\n"},
      // Items left over with no descriptor to take them would loop forever.
      {"items but no descriptor", [] { write_formatted(6, "(' abc')", {1.0f}); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1240, Status  000E\r\n"},
      {"a last group without descriptors", [] { write_formatted(6, "(' ',F4.1,2('a'))", {1.0f, 2.0f}); },
       "\r\n? Error: Data format error in file CON\r\n  Error Code 1240, Status  000E\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run([&] {
                open_console();
                c.statement();
              }),
              c.report);
  }
}

// A unit that was never connected has no name, so the report gives its number instead. Status 000D
// is 13, the same number that the recovery label hands back below.
TEST(WriteFormatted, UnconnectedUnitIsNotOpen) {
  EXPECT_EQ(run([] { write_formatted(6, "(' a')"); }),
            "\r\n? Error: File not open error in file 6\r\n  Error Code 1210, Status  000D\r\n");
  float x = 0;
  // Starts at a value that is neither success nor a failure kind, so the check proves that the
  // read did set it.
  Status status = -1;
  // With the recovery label the failure becomes a return value. The helper still checks that no
  // report was written and that the exit status is 0.
  run([&] { status = read_free(5, {x}, recovery); });
  EXPECT_EQ(status, 13);
}

// Unit 0 is used without being opened. Its first record advances one line less than on a console
// unit: none for a blank, one for "0". The "+" and "1" controls give the same bytes as there.
TEST(TerminalChannel, FirstRecordOfTheRun) {
  struct Case {
    const char* format;
    const char* bytes;
  };
  const Case kCases[] = {
      {"(' Hello')", "Hello\r\n"},           // no line advance
      {"('0Hello')", "\r\nHello\r\n"},       // a single one
      {"('+Hello')", "\rHello\r\n"},         // as on any console
      {"('1Hello')", "\r\n\f\b \rHello\r\n"},
      {"(' a',/,' b')", "a\r\nb\r\n"},       // later records as usual
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(run([&] { write_formatted(0, c.format); }), c.bytes);
  }
}

// Unlike a read on unit 5, a read on unit 0 writes the line end for the pending prompt. The next
// record then leaves out its own advance, so one "\r\n" separates "_" and "x is", while "next"
// advances as usual.
TEST(TerminalChannel, ReadEndsThePendingLine) {
  std::string out = run(
      [] {
        float x = 0;
        write_formatted(0, "(' Enter x = _')");
        read_free(0, {x});
        write_formatted(0, "(' x is',F4.1)", {x});
        write_formatted(0, "(' next')");
      },
      "5\n");
  EXPECT_EQ(out, "Enter x = _\r\nx is 5.0\r\nnext\r\n");
}

// Traced through: "a" is the first record and has no advance, "b" gets "\r\n", and the first read
// after it writes "\r\n". The "0" of "0c" then needs one "\r\n" more instead of two, but "0d",
// which follows a record and not a read, gets the full "\r\n\n".
TEST(TerminalChannel, RulesAfterEveryRead) {
  std::string out = run(
      [] {
        float x = 0;
        char answer[1];
        read_free(0, {x});  // nothing written before: no line to end
        write_formatted(0, "(' a')");
        write_formatted(0, "(' b')");
        read_formatted(0, "(A1)", {CharItem(answer)});
        read_formatted(0, "(A1)", {CharItem(answer)});  // a second read: nothing more
        write_formatted(0, "('0c',/,'0d')");
      },
      "1\ny\nn\n");
  EXPECT_EQ(out, "a\r\nb\r\n\r\nc\r\n\nd\r\n");
}

TEST(TerminalChannel, FailureReadingFromIt) {
  std::string out = run(
      [] {
        float x = 0;
        write_formatted(0, "(' x = _')");
        // The blank line before the report is made of two line ends: the one this read writes for
        // the prompt, and the one that failure_report puts first.
        read_free(0, {x});
      },
      "abc\n");
  // The pending line was ended before the read; the report adds nothing after it.
  EXPECT_EQ(out, "x = _\r\n\r\n? Error: Data format error in file USER\r\n  Error Code 1236, Status  000E\r\n");
}

TEST(FailureReport, InputFailuresOnAConsoleUnit) {
  struct Case {
    const char* typed;
    const char* report;
  };
  // Text that is no number and a number too large for a float (1e39) share code 1236. The last two
  // rows show that list-directed reading skips empty lines while looking for a value: "\n\n" ends
  // in the same end-of-input failure as no input at all.
  const Case kCases[] = {
      {"12a\n", "\r\n? Error: Data format error in file CON\r\n  Error Code 1236, Status  000E\r\n"},
      {"1e39\n", "\r\n? Error: Data format error in file CON\r\n  Error Code 1236, Status  000E\r\n"},
      {"'5'\n", "\r\n? Error: List directed error in file CON\r\n  Error Code 1283, Status  0011\r\n"},
      {"2*3*4\n", "\r\n? Error: List directed error in file CON\r\n  Error Code 1282, Status  0011\r\n"},
      {"'*'\n", "\r\n? Error: List directed error in file CON\r\n  Error Code 1281, Status  0011\r\n"},
      {"", "\r\n? Error: Operation error in file CON\r\n  Error Code 1298, Status  0003\r\n"},
      {"\n\n", "\r\n? Error: Operation error in file CON\r\n  Error Code 1298, Status  0003\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    std::string out = run(
        [] {
          open_console();
          float x = 0;
          write_formatted(6, "(' Z = _')");
          read_free(5, {x});
          write_formatted(6, "(' not reached')");
        },
        c.typed);
    // The prompt, the report, then the end of the run ends the prompt's line.
    EXPECT_EQ(out, std::string("\r\nZ = _") + c.report + "\r\n");
  }
}

TEST(FailureReport, NamesTheUnitAsConnected) {
  std::string out = run(
      [] {
        // The lower-case name is accepted as the console, and the report repeats it as it was
        // given here. Nothing is written on a unit in this run, so no line end follows the report.
        open_unit(5, "con", OpenMode::Console);
        std::int32_t n = 0;
        read_free(5, {n});
      },
      "2.5\n");
  EXPECT_EQ(out, "\r\n? Error: Data format error in file con\r\n  Error Code 1274, Status  000E\r\n");
}

TEST(FailureReport, ArithmeticFailureEndsTheRun) {
  std::string out = run([] {
    open_console();
    write_formatted(6, "(' a')");
    Real zero(0.0f);
    // The division raises while the item list is still being built, so write_formatted is never
    // entered and no second record appears. An arithmetic failure has status 0, and the report
    // then shows no Status part.
    write_formatted(6, "(' ',F5.1)", {Real(1.0f) / zero});
  });
  EXPECT_EQ(out, "\r\na\r\n? Error: REAL divide by zero\r\n  Error Code 2100\r\n\r\n");
}

TEST(FailureReport, EverythingBeforeComesFirst) {
  // More output than any buffer holds, then a failure: all of it, in order.
  std::string out = run([] {
    open_console();
    // Each record is seven bytes, "\r\n" and five columns, so the loop writes 140000 bytes before
    // the square root fails.
    for (int i = 0; i < 20000; ++i) write_formatted(6, "(' ',I5)", {i});
    (void)sqrt(Real(-1.0f));
  });
  std::string expected;
  // Rebuilds I5 by hand, padding on the left to five columns. The largest number, 19999, has five
  // digits, so the count of blanks never drops below zero.
  for (int i = 0; i < 20000; ++i) expected += "\r\n" + std::string(5 - std::to_string(i).size(), ' ') + std::to_string(i);
  expected += "\r\n? Error: SQRT of negative argument\r\n  Error Code 2104\r\n\r\n";
  EXPECT_EQ(out, expected);
}

TEST(StopRun, OnConsoleUnits) {
  std::string out = run(
      [] {
        open_console();
        char answer[2];
        write_formatted(6, "(' Choice = _')");
        // What was typed does not matter. The read is here to show that it leaves the unit-6 line
        // pending, so the stop message has to start with a line end of its own.
        read_formatted(5, "(A2)", {CharItem(answer)});
        stop_run();
      },
      "EX\n");
  // The pending unit-6 line still gets the end of the run's line end.
  EXPECT_EQ(out, "\r\nChoice = _\r\nStop - Program terminated.\r\n\r\n");
}

// The read on unit 0 has already ended the prompt's line. The stop message therefore starts at
// once, and the end of the run has no pending line to end.
TEST(StopRun, AfterATerminalRead) {
  std::string out = run(
      [] {
        char answer[2];
        write_formatted(0, "(' Choice = _')");
        read_formatted(0, "(A2)", {CharItem(answer)});
        stop_run();
      },
      "EX\n");
  EXPECT_EQ(out, "Choice = _\r\nStop - Program terminated.\r\n");
}

// Without a read in between, the line of "a" is still pending: the stop message starts with
// "\r\n", and the end of the run adds another.
TEST(StopRun, AfterTerminalOutput) {
  EXPECT_EQ(run([] {
              write_formatted(0, "(' a')");
              stop_run();
            }),
            "a\r\nStop - Program terminated.\r\n\r\n");
}

// Calls run_program directly, because the run helper derives the status it expects from the
// output. Here the status is stated for each case: a stop message and a failure taken by a
// recovery label both count as a normal end.
TEST(EndRun, ExitStatusTellsAFailureReportFromANormalEnd) {
  struct Case {
    const char* what;
    std::function<void()> dialogue;
    const char* typed;
    int status;
  };
  const Case kCases[] = {
      {"normal end", [] { open_console(); write_formatted(6, "(' a')"); }, "", 0},
      {"stop message", [] { stop_run(); }, "", 0},
      {"a failure caught by its recovery label",
       [] {
         open_console();
         float x = 0;
         (void)read_free(5, {x}, recovery);
       },
       "", 0},
      {"letters for a number",
       [] {
         open_console();
         float x = 0;
         read_free(5, {x});
       },
       "abc\n", 1},
      {"end of input", [] { open_console(); float x = 0; read_free(5, {x}); }, "", 1},
      {"arithmetic failure", [] { (void)sqrt(Real(-1.0f)); }, "", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.typed);
    std::ostringstream out;
    EXPECT_EQ(run_program(c.dialogue, in, out), c.status);
  }
}

// A run that writes nothing ends with nothing. In the second run unit 6 and unit 0 each have a
// pending line, which gives two line ends; "b" follows "a" directly because it is the first record
// on unit 0.
TEST(EndRun, EndsEachPendingLineOnce) {
  EXPECT_EQ(run([] {}), "");
  EXPECT_EQ(run([] {
              open_console();
              write_formatted(6, "(' a')");
              write_formatted(0, "(' b')");
            }),
            "\r\nab\r\n\r\n");
}

TEST(Recovery, StatusAndStoredItems) {
  float a = 0;
  float b = 0;
  // Holds a value that the input does not contain, so the check below shows that the item whose
  // text failed was left alone.
  float c = 9;
  float d = 0;
  Status bad = -1;
  Status good = -1;
  Status end = -1;
  std::string out = run(
      [&] {
        open_console();
        // The third item fails on "x", after the first two were stored. The failed line is used up
        // all the same, so the next read starts at "7".
        bad = read_free(5, {a, b, c}, recovery);
        good = read_free(5, {d}, recovery);
        // No line is left, so this gives 3, the Operation kind, and d keeps the 7 from the read
        // before.
        end = read_free(5, {d}, recovery);
        write_formatted(6, "(' go on')");
      },
      "1,2,x\n7\n");
  EXPECT_EQ(bad, 14);
  EXPECT_EQ(a, 1.0f);  // stored before the failure: kept
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c, 9.0f);
  EXPECT_EQ(good, 0);
  EXPECT_EQ(d, 7.0f);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(out, "\r\ngo on\r\n");  // no report, the run goes on
}

TEST(Recovery, FormattedInput) {
  char answer[1] = {'#'};
  Status status = -1;
  Status broken = -1;
  run([&] {
    open_console();
    status = read_formatted(5, "(A1)", {CharItem(answer)}, recovery);
    // The closing parenthesis is missing. The input is at its end here too, yet the status is 14
    // and not 3: a broken template takes precedence over a missing line.
    broken = read_formatted(5, "(A1", {CharItem(answer)}, recovery);
  });
  EXPECT_EQ(status, 3);
  EXPECT_EQ(broken, 14);
  EXPECT_EQ(answer[0], '#');
}

TEST(Recovery, CoversOnlyItsStatement) {
  float x = 0;
  std::string out = run(
      [&] {
        open_console();
        (void)read_free(5, {x}, recovery);
        // The label on the read before does not carry over. That read used up line "a" quietly;
        // this one fails on "b" and ends the run with a report.
        read_free(5, {x});
      },
      "a\nb\n");
  EXPECT_EQ(out, "\r\n? Error: Data format error in file CON\r\n  Error Code 1236, Status  000E\r\n");
}

TEST(Input, LineEnds) {
  float a = 0;
  float b = 0;
  char c[1] = {'#'};
  char d[1] = {'#'};
  char e[1] = {'#'};
  // The typed text mixes the line ends: a lone CR after "1", CR LF after "2", LF after "z", then
  // an empty line and a last line without an end.
  run(
      [&] {
        open_console();
        read_free(5, {a});
        read_free(5, {b});
        // A CR LF pair is one line end: the next line is "z", not empty.
        read_formatted(5, "(A1)", {CharItem(c)});
        // A formatted read takes the empty line as a record and fills the item with a blank,
        // whereas read_free would skip such a line.
        read_formatted(5, "(A1)", {CharItem(d)});
        read_formatted(5, "(A1)", {CharItem(e)});
      },
      "1\r2\r\nz\n\nq");
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(c[0], 'z');
  EXPECT_EQ(d[0], ' ');  // an empty line
  EXPECT_EQ(e[0], 'q');  // the last line needs no line end
}

TEST(Input, EachStatementStartsOnANewLine) {
  float a = 0;
  float b = 0;
  char answer[2] = {'#', '#'};
  run(
      [&] {
        open_console();
        read_free(5, {a});
        // Starts at "yes", since the unread "2 3" of the first line was dropped with its
        // statement. A2 takes two characters, and the "s" is dropped in turn.
        read_formatted(5, "(A2)", {CharItem(answer)});
        // The line has 2^20 - 1 blanks and the digit, exactly 1 MiB, which is the longest length
        // still accepted.
        read_free(5, {b});
      },
      "1 2 3\nyes\n" + std::string((1 << 20) - 1, ' ') + "4\n");
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(std::string(answer, 2), "ye");
  EXPECT_EQ(b, 4.0f);
}

/// Input that notes what had been written out each time it is asked for
/// more characters.
class ProbeInput final : public std::streambuf {
 public:
  // Keeps a reference to the output stream, so that stream must outlive the probe. The tests
  // declare it first.
  ProbeInput(std::string text, const std::ostringstream& out) : text_(std::move(text)), out_(out) {}
  std::string seen;

 protected:
  // The stream calls this when it has no characters left, which is the moment a program would wait
  // for typing. A later call overwrites the note, so it shows the output as of the latest request.
  int_type underflow() override {
    seen = out_.str();
    // The text is handed out once; after that the input is at its end.
    if (served_) return traits_type::eof();
    served_ = true;
    // The read area points straight into text_, so that string must stay unchanged while the
    // stream reads from it.
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(text_[0]);
  }

 private:
  std::string text_;
  const std::ostringstream& out_;
  bool served_ = false;
};

// If the prompt were still held in a buffer when the input is asked for, it would be missing from
// the note. The line end that closes the run is absent because it comes later.
TEST(Input, OutputIsOutBeforeTheProgramWaits) {
  std::ostringstream out;
  ProbeInput probe("5\n", out);
  std::istream in(&probe);
  float x = 0;
  run_program(
      [&] {
        open_console();
        write_formatted(6, "(' x = _')");
        read_free(5, {x});
      },
      in, out);
  EXPECT_EQ(probe.seen, "\r\nx = _");
}

// On unit 0 the line end for the prompt must also be out before the wait, so the note includes
// "\r\n" after the underscore.
TEST(Input, TerminalLineIsEndedBeforeTheProgramWaits) {
  std::ostringstream out;
  ProbeInput probe("5\n", out);
  std::istream in(&probe);
  float x = 0;
  run_program(
      [&] {
        write_formatted(0, "(' x = _')");
        read_free(0, {x});
      },
      in, out);
  EXPECT_EQ(probe.seen, "x = _\r\n");
}

}  // namespace
}  // namespace console

namespace console {
namespace {

TEST(Input, ALineBeyondTheLongestIsReadToItsEndAndFails) {
  // The longest line that is read is 1 MiB; one character more fails the
  // statement, with a recovery label too, and the next line is read anew.
  float a = 0;
  float b = 0;
  Status first = -1;
  Status second = -1;
  std::string bytes = run(
      [&] {
        open_console();
        // The line has 2^20 blanks and a "7", one character over the limit. It is used up to its
        // end, so the next read finds "5" and not the rest of this line.
        first = read_free(5, {a}, recovery);
        second = read_free(5, {b}, recovery);
        // The same excess without a label: 2^20 - 1 sixes and two more make 2^20 + 1 characters.
        // The run ends with the report, and a keeps its 0.
        read_free(5, {a});
      },
      std::string(1 << 20, ' ') + "7\n5\n" + std::string((1 << 20) - 1, '6') + "66\r\n");
  EXPECT_EQ(first, 15);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(b, 5.0f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(bytes, "\r\n? Error: Line too long error in file CON\r\n  Error Code 1215, Status  000F\r\n");
}

TEST(WriteFormatted, ABrokenTemplateFailsWithTheParsersReason) {
  // The report shows the kind; the failure keeps why for a developer.
  std::optional<Failure> failure;
  run([&] {
    open_console();
    // failure_of catches the failure inside the dialogue, so the run itself ends normally and
    // writes no report.
    failure = checks::failure_of([] { write_formatted(6, "(I3,'abc"); });
  });
  // Stops the test when no failure was raised, since the checks below read through the optional.
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, 1240);
  EXPECT_EQ(failure->message, "Data format error in file CON");
  EXPECT_EQ(failure->detail, "literal not closed");
}

// The exception is not a FailureError, yet run_program reports it in the same form. The line of
// "before" is pending, so a line end follows the report.
TEST(RunProgram, MemoryThatRunsOutIsAFailureReport) {
  std::istringstream in;
  std::ostringstream out;
  int status = run_program(
      [] {
        open_console();
        write_formatted(6, "(' before')");
        throw std::bad_alloc();
      },
      in, out);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "\r\nbefore\r\n? Error: not enough memory\r\n  Error Code 2002\r\n\r\n");
}

/// An output that takes `room` bytes and then fails as a full disk does.
class FullOutput final : public std::streambuf {
 public:
  explicit FullOutput(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  // Takes a write whole or not at all, so the bytes kept never end in the middle of a write. errno
  // is set because the expected message on standard error quotes its text.
  std::streamsize xsputn(const char* bytes, std::streamsize n) override {
    auto size = static_cast<std::size_t>(n);
    if (taken.size() + size > room_) {
      errno = ENOSPC;
      return 0;
    }
    taken.append(bytes, size);
    return n;
  }
  // A single character goes through the same limit as a longer write.
  int_type overflow(int_type c) override {
    char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
};

TEST(RunProgram, OutputThatCannotBeWrittenEndsTheRun) {
  struct Case {
    const char* what;
    std::size_t room;
    const char* typed;
  };
  // The prompt "\r\nx = _" is 7 bytes. With room for 12 it fits and leaves 5, too few for the next
  // record or for a failure report; with room for 0 the prompt itself fails.
  const Case kCases[] = {
      {"the first prompt", 0, "1\n"},
      {"the end of the run", 12, "1\n"},
      {"the failure report", 12, "x\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FullOutput full(c.room);
    std::ostream out(&full);
    std::istringstream in(c.typed);
    bool read = false;
    // Must come before the run and be paired with the fetch after it, because the message goes to
    // standard error and not to the output that has failed.
    testing::internal::CaptureStderr();
    int status = run_program(
        [&] {
          open_console();
          write_formatted(6, "(' x = _')");
          float x = 0;
          read_free(5, {x});
          read = true;
          write_formatted(6, "(' and more')");
        },
        in, out);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    // The read is passed only when the prompt could be written and the typed text is a number.
    // With no room the run ends before the read returns.
    EXPECT_EQ(read, c.room > 0 && c.typed[0] == '1');
    EXPECT_EQ(errors, std::string(program_invocation_short_name) + ": cannot write the output: No space left on device\n");
    // Nothing past the room was taken, and what was taken is whole.
    EXPECT_EQ(full.taken, c.room == 0 ? "" : "\r\nx = _");
  }
}

}  // namespace
}  // namespace console
