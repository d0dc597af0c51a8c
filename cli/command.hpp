// A program's command line described as data: its commands, each with its
// options (name, output field, quantity, help) and the routine that fills
// one result row for one case. run_command_line parses the arguments
// (CLI11), reads every value with its prefix and unit, expands sweeps into
// cases, runs the routine once per case and writes the rows as a table,
// CSV or JSON. A fault raised by the routine (any std::exception, such as
// the console's arithmetic failure or a RowError) fails only its row.
//
//   exit 0  every row computed (or --help, --version)
//   exit 1  at least one row failed; the others were still written
//   exit 2  a usage error: one message on standard error, nothing written
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/meant_range.hpp"
#include "cli/quantity.hpp"
#include "cli/results.hpp"
#include "cli/svg_plot.hpp"
#include "cli/writers.hpp"

namespace cli {

/// A command line that cannot be run as written (exit status 2). The
/// message says what is wrong; the runner adds how to get help.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A case that has no answer, in the program's own words ("below the
/// minimum loss of 5.72 dB"); fails that row only.
class RowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A result that valid inputs make physically impossible (a transistor cut
/// off, a negative current): fails the row, and the message is also its
/// `note`, so that no number stands where there is none.
class Impossible : public RowError {
 public:
  using RowError::RowError;
};

/// A fault inside a model told in the user's terms ("stripline: W/H = 5.8
/// is beyond what the model computes in 32 bits (up to about 5.7)"), with
/// the arithmetic's own text kept as the row's error code for scripts.
class ModelFault : public RowError {
 public:
  ModelFault(const std::string& message, std::string code) : RowError(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

/// One end of an option's range, in the option's unit.
struct Bound {
  double value = 0;
  bool open = false;  ///< the end itself is outside
};

enum class OptionKind {
  Number,  ///< one value, or a list or range that sweeps it
  List,    ///< several values that together are one input (carriers 1,2,3)
  Flag,    ///< present or not
  Text,    ///< a word or file name, taken as written
  Texts,   ///< a word given once per item (--point a --point b), each as written
};

struct Option {
  std::string name;   ///< "l" is given as --l
  std::string field;  ///< the input's field in each row ("L"); "" leaves it out
  Quantity quantity;
  std::string help;
  OptionKind kind = OptionKind::Number;
  bool required = false;
  std::string default_text;  ///< used when not given; "" for no default

  /// The values that make sense, in the option's unit (the one its help
  /// names); a value outside is a usage error naming option, value, range.
  std::optional<Bound> low;
  std::optional<Bound> high;
  /// The range these programs are meant for (SI magnitudes; by default the
  /// dimension's, see meant_range): a bare number outside it is refused
  /// with the reading meant, a value with its unit is computed with a note.
  std::optional<MeantRange> meant;

  Option& needed() { required = true; return *this; }
  Option& or_else(std::string text) { default_text = std::move(text); return *this; }
  /// Above 0.
  Option& positive() { return above(0); }
  /// 0 or more.
  Option& non_negative() { return at_least(0); }
  Option& at_least(double x) { low = Bound{x, false}; return *this; }
  Option& above(double x) { low = Bound{x, true}; return *this; }
  Option& at_most(double x) { high = Bound{x, false}; return *this; }
  Option& below(double x) { high = Bound{x, true}; return *this; }
  /// From lo to hi, both included.
  Option& range(double lo, double hi) { return at_least(lo).at_most(hi); }
  /// The meant range from lo to hi in the option's unit, for an option whose
  /// sensible values differ from its dimension's.
  Option& meant_for(double lo, double hi);
  /// No meant range: any value in the hard range is as likely as another.
  Option& meant_for_anything() { meant.reset(); return *this; }
};

/// "above 0 nH", "from 1 to 10", "above 0 and at most 1": an option's range
/// in words; "" for an option without one.
std::string range_text(const Option& option);
/// "" when the value is in the option's range, else the usage message
/// ("--l -100n is out of range: -100 nH, and it must be above 0 nH").
std::string range_refusal(const Option& option, std::string_view typed, const Value& value);

/// --name VALUE with a quantity; the field carries the input in each row.
Option number(std::string name, std::string field, Quantity quantity, std::string help);
Option list(std::string name, Quantity quantity, std::string help);
Option flag(std::string name, std::string help);
Option text(std::string name, std::string help);
/// --name WORD, given as often as there are items; Case::texts has them in order.
Option texts(std::string name, std::string help);

/// The options of one case: each swept option holds one of its values.
class Case {
 public:
  /// False for an option not given (and for one the command does not have).
  bool has(std::string_view option) const;
  /// The value as the routine's 32-bit real, in the routine's unit.
  float real(std::string_view option) const;
  double real64(std::string_view option) const;
  std::int32_t integer(std::string_view option) const;
  bool flag(std::string_view option) const;
  const std::vector<Value>& list(std::string_view option) const;
  const std::string& text(std::string_view option) const;
  /// Every word of a Texts option, in the order given; empty when not given.
  const std::vector<std::string>& texts(std::string_view option) const;

  struct Given {
    bool present = false;
    Value value;
    std::vector<Value> values;
    std::string text;
    std::vector<std::string> texts;
  };
  /// In the order given, with a small hash of the names: a routine asks
  /// for its options by name dozens of times a case.
  struct Options {
    std::vector<std::pair<std::string, Given>> entries;
    std::array<std::uint8_t, 64> first{};  ///< per bucket: 1 + the first entry's index, 0 for none
    std::vector<std::uint8_t> next;        ///< per entry: 1 + the next entry in its bucket, 0 for none
  };
  Case() : options_(std::make_shared<Options>()) {}
  /// Used by the runner to build cases: an option as every case of a
  /// command line has it, then (pick) one value of each swept option. Cases
  /// of one sweep share their options, so that a case costs its picks only.
  void give(const std::string& option, Given given);
  void pick(const std::string& option, const Value& value);
  /// Where this case holds the option, for pick_at: looked up once, then
  /// used for every case made from this one (a sweep's, a batch file's columns).
  std::size_t key(std::string_view option) const;
  void pick_at(std::size_t key, const Value& value);
  /// Whether any value may lie outside its meant range (a quick filter:
  /// false means none does).
  bool maybe_outside_meant() const;

 private:
  const Given& given(std::string_view option) const;
  const std::pair<std::string, Given>* find(std::string_view option) const;
  const Value& value(std::string_view option) const;
  std::shared_ptr<Options> options_;
  std::vector<std::pair<std::size_t, Value>> picks_;  ///< the entry's index and its value
  bool given_outside_ = false;
};

/// Everything a command with its own output (a document, several rows per
/// case) needs; see Command::run.
struct Invocation {
  std::string program;  ///< "lumpcalc reactance": for messages
  const std::vector<Case>& cases;
  Format format;
  std::ostream& out;
  std::ostream& err;
};

/// The rows of one case for Command::compute_rows: each row added starts
/// with the case's inputs.
class CaseRows {
 public:
  CaseRows(Results& results, std::function<void(Row&)> fill) : results_(results), fill_(std::move(fill)) {}
  Row& add();
  /// The row a fault belongs to: the last one added, or a new one.
  Row& last();

 private:
  Results& results_;
  std::function<void(Row&)> fill_;
  std::size_t added_ = 0;
};

/// What a command writes, for its --help and its format flags.
enum class Output {
  Rows,      ///< a row per case: sweeps, --csv and a JSON array of objects
  Document,  ///< one document of its own (Command::run): --csv, and one JSON object
  Dialogue,  ///< it starts the dialogue: no --csv or --json in its help
};

struct Command {
  std::string name;  ///< the subcommand's name; "" for a program's only command
  std::string summary;
  /// Its line in the program's --help; "" takes the summary's first clause.
  std::string brief;
  /// The heading it is listed under in the program's --help; "" for the
  /// commands ("Subcommands").
  std::string group;
  std::vector<std::string> examples;  ///< shown in --help, e.g. "lossnet --z1 75 --z2 50"
  std::vector<Option> options;
  /// Fields that come first in the table and CSV, in this order, whichever
  /// row has them first (others follow in order of appearance).
  std::vector<std::string> columns;
  /// Checks which options were given (two of three, say); throws UsageError.
  std::function<void(const Case&)> check;
  /// Whether compute (or compute_rows) runs check's tests itself before it
  /// computes: a batch file's row is then checked there only, once. A
  /// UsageError from compute fails a batch row, naming its line, either way.
  bool compute_checks = false;
  /// Fills one row per case; the row already holds the case's inputs.
  std::function<void(const Case&, Row&)> compute;
  /// Instead of compute: several rows per case (one per question asked). A
  /// fault fails the last row added, the rows before it stand.
  std::function<void(const Case&, CaseRows&)> compute_rows;
  /// Tells a model fault (the arithmetic's text, such as "SQRT of negative
  /// argument") in the user's terms for this case; "" keeps the text as it
  /// is. Either way the arithmetic's text is the row's error_code.
  std::function<std::string(const Case&, const std::string& fault)> explain_fault;
  /// Whether the routine computed this row from the inputs' doubles rather
  /// than their 32-bit floats; the row's inputs then carry the doubles' digits
  /// (an input the routine restated is left as it put it). Unset: floats, as
  /// the dialogue's routines take them. For compute_rows it is asked of each
  /// row as it starts, holding the inputs only.
  std::function<bool(const Case&, const Row&)> inputs_in_double;
  /// The picture --plot draws in place of each output against the swept
  /// input, for rows that are no sweep (a chain's stages); unset: the sweep's.
  std::function<PlotFigure(const Results&)> figure;
  std::string plot_help;  ///< what --plot draws, for --help, with `figure`
  /// False for a command that answers one case only: a sweep is refused
  /// before any case is built.
  bool sweeps = true;
  /// Instead of compute: writes its own output and returns the exit status
  /// (a JSON document of its own, several rows per case).
  std::function<int(const Invocation&)> run;
  Output output = Output::Rows;
};

struct Program {
  std::string name;
  std::string summary;
  std::vector<Command> commands;  ///< one unnamed command, or named subcommands
  /// What the program does when started without arguments, for the help's
  /// last line ("Without arguments NAME starts its dialogue."); "" for none.
  std::string without_arguments = "starts its dialogue";
};

/// The project's version, the same for every program.
std::string_view project_version();

/// The input fields of a case for a row, in option order (what the runner
/// puts in every row before compute; for Command::run).
void add_inputs(const Command& command, const Case& c, Row& row);
/// The input fields still as add_inputs put them, restated as the doubles
/// the routine took (for a command computing in double precision).
void restate_inputs_in_double(const Command& command, const Case& c, Row& row);
/// For Command::inputs_in_double: always.
bool always_in_double(const Case&, const Row&);

/// The notes of a case's values that lie outside their options' meant
/// ranges, "; " between them; "" for none. The runner puts it in each row's
/// note (after the program's own), and says it on standard error for a
/// command with its own output.
std::string outside_meant_notes(const Command& command, const Case& c);

/// Parses argv (argv[0] is ignored), runs the command and writes to
/// standard output and standard error. Returns the exit status.
int run_command_line(const Program& program, int argc, char** argv);
/// The same with explicit streams; the arguments exclude the program name.
int run_command_line(const Program& program, const std::vector<std::string>& arguments,
                     std::ostream& out, std::ostream& err);

}  // namespace cli
