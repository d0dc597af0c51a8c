// The JSON and CSV runs are checked apart first (status, silence, row
// count), so that a fault in one output is named before the rows of both
// are compared field by field.
#include "cli/testing/command_line_checks.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/testing/csv_reader.hpp"
#include "cli/testing/program_run.hpp"

namespace cli::testing {

// Runs a program and holds its status, standard output and standard error against what a case
// expects. expect_rows_in_csv_and_json runs it twice, parses both outputs and hands matching rows
// to the field checks; the two usage-error checks run it once and look at the message. This helper
// joins the arguments for the trace put on each failure, leaving a space at the end.
std::string command_line_text(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += argument + " ";
  return line;
}

void expect_rows_in_csv_and_json(const std::string& program, const RowCase& expected) {
  SCOPED_TRACE(command_line_text(expected.arguments));
  std::vector<std::string> json_arguments = expected.arguments;
  json_arguments.push_back("--json");
  ProgramRun json_run = run_program(program, json_arguments);
  EXPECT_EQ(json_run.status, expected.status);
  EXPECT_EQ(json_run.err, "");
  // With exceptions off, bad JSON gives a discarded value; that is no array, so the next check
  // fails and shows the output.
  auto rows = nlohmann::ordered_json::parse(json_run.out, nullptr, false);
  ASSERT_TRUE(rows.is_array()) << json_run.out;
  // Ends the function on a mismatch, because the loop below indexes by the expected count.
  ASSERT_EQ(rows.size(), expected.rows.size());

  std::vector<std::string> csv_arguments = expected.arguments;
  csv_arguments.push_back("--csv");
  ProgramRun csv_run = run_program(program, csv_arguments);
  EXPECT_EQ(csv_run.status, expected.status);
  EXPECT_EQ(csv_run.err, "");
  auto records = read_csv_objects(csv_run.out);
  // An output without even a header gives nothing here, so a case that expects no rows still needs
  // the CSV header.
  ASSERT_TRUE(records) << csv_run.out;
  ASSERT_EQ(records->size(), expected.rows.size());

  for (std::size_t r = 0; r < expected.rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    expect_json_row(rows[r], expected.rows[r]);
    expect_csv_row((*records)[r], expected.rows[r]);
    // The expected fields allow a tolerance; this asks that both outputs agree with each other
    // exactly.
    expect_same_floats(rows[r], (*records)[r]);
  }
}

void expect_usage_error(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& message) {
  SCOPED_TRACE(command_line_text(arguments));
  ProgramRun run = run_program(program, arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // A message "tool scan: bad value\n" gives the command "tool scan". The message must bring its
  // own line end, as the hint is appended directly.
  const std::string command = message.substr(0, message.find(':'));
  EXPECT_EQ(run.err, message + "Run '" + command + " --help' for the options and an example.\n");
}

void expect_usage_error_first_line(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& first_line) {
  SCOPED_TRACE(command_line_text(arguments));
  ProgramRun run = run_program(program, arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  if (!first_line.empty()) {
    // The + 1 keeps the line end in the comparison. If there is none, npos + 1 wraps to 0 and the
    // empty result fails against the expected line.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), first_line) << run.err;
  }
  // Just the tail of the hint is compared, as no command name is given to this check.
  EXPECT_TRUE(run.err.ends_with(" --help' for the options and an example.\n")) << run.err;
}

}  // namespace cli::testing
