// The console dialogue layer: units and channels, format templates turned
// into records with line control, free-form and formatted input, recovery
// labels, and the end of the run. Programs call only what is declared here.
//
// Units: 5 and 6 connected to "CON" are console units (input from standard
// input, output to standard output); unit 0 is the terminal channel, named
// "USER", connected from the start of the run; any other name makes a file
// unit. A failure raised by any operation ends the run through run_program's
// failure report, unless the statement was given `recovery`, in which case
// the statement returns a non-zero status instead.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string_view>

#include "console/checked_real.hpp"
#include "console/failure.hpp"
#include "console/items.hpp"

namespace console {

/// Given to a statement in place of a recovery label: an input or output
/// failure of that one statement is returned as its status, not reported.
struct Recovery {};
inline constexpr Recovery recovery{};

/// 0 for success, otherwise the failure's kind number.
using Status = std::int32_t;

void open_unit(int unit, std::string_view name, OpenMode mode);
[[nodiscard]] Status open_unit(int unit, std::string_view name, OpenMode mode, Recovery);

/// Connects `unit` as a file unit to `fd`, a file open for writing (the
/// temporary file of a whole-file write); the unit owns the descriptor and
/// closes it with the unit. `name` is the file as failures name it.
[[nodiscard]] Status open_unit_on_descriptor(int unit, std::string_view name, int fd, Recovery);

/// Closes a file unit: its file then ends after the last record written.
void close_unit(int unit);

/// Pushes a file unit's records to the file now (a failed write is a
/// failure), and the console output written so far to the output stream.
void flush_unit(int unit);

/// One output statement: the records of `format` with `items`.
void write_formatted(int unit, std::string_view format, std::initializer_list<OutputItem> items = {});

/// One free-form input statement; items left unchanged keep their values.
void read_free(int unit, std::initializer_list<InputItem> items);
[[nodiscard]] Status read_free(int unit, std::initializer_list<InputItem> items, Recovery);

/// One formatted input statement with A descriptors.
void read_formatted(int unit, std::string_view format, std::initializer_list<CharItem> items);
[[nodiscard]] Status read_formatted(int unit, std::string_view format, std::initializer_list<CharItem> items,
                                    Recovery);

/// The exit command: "Stop - Program terminated." and the end of the run.
[[noreturn]] void stop_run();

/// Runs a program's dialogue on the given streams and ends the run:
/// end_run after a normal return, the failure report and end_run after a
/// failure (memory that ran out included: "not enough memory"), the stop
/// message and end_run after stop_run. Console output that cannot be
/// written ends the run with one line on standard error ("<program>: cannot
/// write the output: <reason>"). Returns the exit status: 1 after a failure
/// report or lost output, else 0.
int run_program(const std::function<void()>& dialogue, std::istream& in, std::ostream& out);
int run_program(const std::function<void()>& dialogue);  ///< on standard input and output

}  // namespace console
