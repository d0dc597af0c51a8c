// End-to-end checks of a program's command line: a case's rows through both
// machine-readable outputs, and a usage error's one message. Each check runs
// the built program itself and reports through GoogleTest expectations.
#pragma once

#include <string>
#include <vector>

#include "cli/testing/expected_fields.hpp"

namespace cli::testing {

/// The arguments as typed on a shell line, for SCOPED_TRACE.
std::string command_line_text(const std::vector<std::string>& arguments);

/// One command line and what its output holds: the expected fields of each
/// row, in order, and the exit status.
struct RowCase {
  std::vector<std::string> arguments;
  std::vector<std::vector<ExpectedField>> rows;
  int status;
};

/// Runs `program` with the case's arguments and --json, then with --csv:
/// both exit with the case's status and write nothing on standard error,
/// both hold exactly the case's rows with the expected fields, and the two
/// carry the same float for every number.
void expect_rows_in_csv_and_json(const std::string& program, const RowCase& expected);

/// Runs `program` with `arguments` and expects exit status 2, no output,
/// and on standard error `message` followed by the hint to the help of the
/// command it names: "Run 'PROGRAM [COMMAND] --help' ...". The command is
/// the message's text before its first ':'.
void expect_usage_error(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& message);

/// The same for a message of several lines (a list of forms after it):
/// exit status 2, no output, `first_line` (its '\n' included) first on
/// standard error, and the hint to the help after it. An empty `first_line`
/// leaves the words to the option parser and checks the rest.
void expect_usage_error_first_line(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& first_line);

}  // namespace cli::testing
