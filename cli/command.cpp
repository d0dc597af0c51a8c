// The runner: CLI11 finds the options, this file reads their values, builds
// the cases, runs the routine per case and hands the rows to a writer.
#include "cli/command.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <new>

#include <unistd.h>
#include <memory>
#include <sstream>

#include "cli/csv_input.hpp"
#include "cli/file_fault.hpp"
#include "cli/sweep.hpp"

namespace cli {

namespace {

std::string option_flag(const Option& option) { return "--" + option.name; }

std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

/// " (nH; above 0)" after an option's help: the unit a bare number is in,
/// and what the value may be.
std::string value_hint(const Option& option) {
  if (option.kind != OptionKind::Number && option.kind != OptionKind::List) return "";
  const Quantity& q = option.quantity;
  std::vector<std::string> parts;
  if (!q.unit.empty()) parts.push_back(q.unit);
  if (q.integer) parts.push_back("a whole number");
  if (option.low || option.high) {
    // The unit is already said once: the range goes without it.
    Option bare = option;
    bare.quantity.unit.clear();
    parts.push_back(range_text(bare));
  }
  if (option.kind == OptionKind::List) parts.push_back("a list a,b,c");
  if (!option.default_text.empty()) parts.push_back("default " + option.default_text);
  if (parts.empty()) return "";
  std::string hint;
  for (const std::string& part : parts) hint += (hint.empty() ? " (" : "; ") + part;
  return hint + ")";
}

/// "MHz for frequencies, nH for inductances": the units bare numbers are
/// in, from the options' quantities; a dimension taken in two units names
/// its options.
std::string bare_units_text(const std::vector<const Option*>& options) {
  struct Use {
    Dimension dimension;
    std::string unit;
    std::vector<std::string> options;
  };
  std::vector<Use> uses;
  for (const Option* option : options) {
    if (option->kind == OptionKind::Flag || option->kind == OptionKind::Text) continue;
    const Quantity& q = option->quantity;
    if (q.dimension == Dimension::Plain || q.unit.empty()) continue;
    auto found = std::find_if(uses.begin(), uses.end(), [&](const Use& use) {
      return use.dimension == q.dimension && use.unit == q.unit;
    });
    if (found == uses.end()) found = uses.insert(uses.end(), Use{q.dimension, q.unit, {}});
    std::string name = option_flag(*option);
    if (std::find(found->options.begin(), found->options.end(), name) == found->options.end()) {
      found->options.push_back(name);
    }
  }
  std::string text;
  for (const Use& use : uses) {
    bool shared = std::count_if(uses.begin(), uses.end(),
                                [&](const Use& other) { return other.dimension == use.dimension; }) > 1;
    std::string what = dimension_plural(use.dimension);
    if (shared) {
      what.clear();
      for (const std::string& name : use.options) what += (what.empty() ? "" : " ") + name;
    }
    text += (text.empty() ? "" : ", ") + use.unit + " for " + what;
  }
  return text;
}

bool has_lengths(const std::vector<const Option*>& options) {
  return std::any_of(options.begin(), options.end(), [](const Option* option) {
    return option->kind != OptionKind::Text && option->quantity.dimension == Dimension::Length;
  });
}

std::string wrapped(const std::string& text, std::size_t width = 78) {
  std::string result;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      result += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) result += line + "\n";
  return result;
}

/// The rule for values, said with this command's (or program's) units.
std::string values_text(const std::vector<const Option*>& options) {
  std::string units = bare_units_text(options);
  std::string text;
  if (!units.empty()) text = "A bare number is in the unit its option names: " + units + ". ";
  text += "A value may instead carry an SI prefix and a unit: 100n or 100nH, 3.3pF, 435MHz, "
          "1.6k; units are case-sensitive as in SI (m milli, M mega), and a spelling that reads "
          "two ways, such as 100mhz, is refused.";
  if (has_lengths(options)) {
    text += " Lengths also take mm, um, mil and in; 1.6m is refused, 1.6 m is metres.";
  }
  return wrapped(text);
}

std::vector<const Option*> options_of(const std::vector<Command>& commands) {
  std::vector<const Option*> options;
  for (const Command& command : commands) {
    for (const Option& option : command.options) options.push_back(&option);
  }
  return options;
}

std::vector<const Option*> options_of(const Command& command) {
  std::vector<const Option*> options;
  for (const Option& option : command.options) options.push_back(&option);
  return options;
}

std::string help_footer(const Command& command) {
  std::string footer = values_text(options_of(command));
  switch (command.output) {
    case Output::Rows:
      footer +=
          "A value may be a list 1,2,5 or a range start:stop:step; the cases are every\n"
          "combination, the first option's values slowest. --input FILE.csv reads one\n"
          "case a row instead, its columns named as the options. Results come as a\n"
          "table; --csv and --json give CSV and a JSON array of objects whose keys\n"
          "carry the unit (F_MHz, L_nH). Exit status 1 when a case has no answer (its\n"
          "row says why), 2 for a command line in error.\n";
      break;
    case Output::Document:
      footer +=
          "Each option takes one value. Results come as a table; --csv and --json give\n"
          "CSV and one JSON object whose keys carry the unit (F_MHz, L_nH). Exit status 1\n"
          "when there is no answer (a note says why), 2 for a command line in error.\n";
      break;
    case Output::Dialogue:
      footer += "Each option takes one value. Exit status 2 for a command line in error.\n";
      break;
  }
  if (!command.examples.empty()) {
    footer += command.examples.size() == 1 ? "Example:\n" : "Examples:\n";
    for (const std::string& example : command.examples) footer += "  " + example + "\n";
  }
  return footer;
}

/// The option texts CLI11 fills in, one per option of one command.
struct Storage {
  const Command* command = nullptr;
  CLI::App* app = nullptr;
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> flags;
  std::map<std::string, std::vector<std::string>> repeated;
  std::string input;
  bool csv = false;
  bool json = false;
};

void declare(CLI::App& app, const Command& command, Storage& storage) {
  storage.command = &command;
  storage.app = &app;
  for (const Option& option : command.options) {
    std::string help = option.help + value_hint(option);
    if (option.kind == OptionKind::Flag) {
      app.add_flag(option_flag(option), storage.flags[option.name], help);
      continue;
    }
    if (option.kind == OptionKind::Texts) {
      // One word per occurrence: "--point a b" leaves b over, as a mistake.
      CLI::Option* added = app.add_option(option_flag(option), storage.repeated[option.name], help);
      added->type_name("TEXT")->allow_extra_args(false);
      continue;
    }
    // Required options are checked after parsing: a batch file may give them.
    CLI::Option* added = app.add_option(option_flag(option), storage.texts[option.name], help);
    added->type_name(option.kind == OptionKind::Text ? "TEXT" : "VALUE");
  }
  CLI::Option* input = app.add_option("--input", storage.input,
                                      "read the cases from a CSV file, one a row, its columns named as the options "
                                      "(without the dashes); - reads standard input");
  input->type_name("FILE");
  const bool rows = command.output == Output::Rows;
  CLI::Option* csv =
      app.add_flag("--csv", storage.csv, rows ? "write CSV (a header row, one row per case)" : "write CSV");
  CLI::Option* json =
      app.add_flag("--json", storage.json, rows ? "write a JSON array of objects" : "write one JSON object");
  csv->excludes(json);
  if (command.output == Output::Dialogue) {
    // Still read, so that the command can say where they belong; not offered.
    input->group("");
    csv->group("");
    json->group("");
  }
  app.footer(help_footer(command));
}

/// An option's value as a case holds it, from the text typed (or the
/// default); the values of a sweep are returned apart.
struct ParsedGiven {
  Case::Given given;
  std::vector<Value> sweep;  ///< more than one value: the option is swept
};

ParsedGiven parse_given(const Option& option, const std::string& text, bool allow_sweep) {
  ParsedGiven parsed;
  Case::Given& given = parsed.given;
  given.present = true;
  given.text = text;
  if (option.kind == OptionKind::Text) return parsed;
  if (option.kind == OptionKind::Texts) {
    given.texts = {text};
    return parsed;
  }
  if (option.kind == OptionKind::Flag) {
    if (text == "1" || text == "yes" || text == "true") return parsed;
    if (text == "0" || text == "no" || text == "false") {
      given.present = false;
      return parsed;
    }
    throw UsageError(option_flag(option) + " is a flag: write 1 or 0 (yes or no), not '" + text + "'");
  }
  ParsedSweep sweep;
  if (option.kind == OptionKind::Number && !allow_sweep) {
    ParsedValue value = parse_value(text, option.quantity);
    if (!value.value) throw UsageError(option_flag(option) + " " + value.error);
    sweep.values.push_back(*value.value);
  } else {
    sweep = parse_sweep(text, option.quantity);
    if (!sweep.error.empty()) throw UsageError(option_flag(option) + " " + sweep.error);
  }
  for (const Value& value : sweep.values) {
    std::string refusal = range_refusal(option, text, value);
    if (!refusal.empty()) throw UsageError(refusal);
  }
  if (option.kind == OptionKind::List) {
    given.values = std::move(sweep.values);
    return parsed;
  }
  given.value = sweep.values.front();
  if (sweep.values.size() > 1) parsed.sweep = std::move(sweep.values);
  return parsed;
}

/// The cases of a command line: the options every case shares and the
/// values of each swept option. A case is made when it is wanted, so a
/// sweep's memory is its values, not its cases.
struct Sweep {
  Case common;
  std::vector<const Option*> swept;
  std::vector<std::vector<Value>> values;
  std::vector<std::size_t> sizes;
  std::size_t count = 1;

  Case at(std::size_t index) const {
    Case one = common;
    std::vector<std::size_t> picks = combination(sizes, index);
    for (std::size_t s = 0; s < swept.size(); ++s) one.pick(swept[s]->name, values[s][picks[s]]);
    return one;
  }
};

/// The options as typed on the command line (those in `columns`, the
/// batch file's, are left to each row).
Sweep build_sweep(const Storage& storage, const std::vector<const Option*>& columns) {
  const Command& command = *storage.command;
  Sweep sweep;
  for (const Option& option : command.options) {
    bool column = std::find(columns.begin(), columns.end(), &option) != columns.end();
    Case::Given absent;
    if (option.kind == OptionKind::Flag) {
      absent.present = storage.flags.at(option.name);
      sweep.common.give(option.name, absent);
      continue;
    }
    if (option.kind == OptionKind::Texts) {
      absent.texts = storage.repeated.at(option.name);
      absent.present = !absent.texts.empty();
      sweep.common.give(option.name, absent);
      continue;
    }
    bool typed = storage.app->count(option_flag(option)) > 0;
    if (!typed && (column || option.default_text.empty())) {
      sweep.common.give(option.name, absent);
      continue;
    }
    ParsedGiven parsed =
        parse_given(option, typed ? storage.texts.at(option.name) : option.default_text, true);
    sweep.common.give(option.name, parsed.given);
    if (parsed.sweep.empty()) continue;
    if (!command.sweeps) throw UsageError(option_flag(option) + " takes one value here, not a list or range");
    sweep.swept.push_back(&option);
    sweep.sizes.push_back(parsed.sweep.size());
    sweep.values.push_back(std::move(parsed.sweep));
  }
  // The limit is checked before any case is made.
  sweep.count = combination_count(sweep.sizes);
  if (sweep.count == 0) {
    throw UsageError("the sweeps give more than " + std::to_string(kMaxCases) + " cases together");
  }
  return sweep;
}

void check_required(const Command& command, const Case& c) {
  for (const Option& option : command.options) {
    if (option.required && !c.has(option.name)) throw UsageError(option_flag(option) + " is required");
  }
}

/// One case to compute, or the reason an input row is none.
struct Produced {
  Case c;
  std::int64_t line = 0;  ///< the batch file's line, 0 on a command line
  std::string error;      ///< the row cannot be a case: it fails with this
  std::string what;       ///< the same without its "line N: "
};

/// The batch file: its columns' options and its records, one case a row.
class BatchInput {
 public:
  BatchInput(const Command& command, const std::string& name, std::istream& in)
      : command_(command), name_(name), input_(in) {
    std::vector<std::string> header;
    if (!input_.next(header)) {
      if (!input_.error().empty()) throw fault(input_.error());
      throw FileFault(name_, 0, "is empty: its first line names the columns");
    }
    for (const std::string& column : header) {
      auto found = std::find_if(command.options.begin(), command.options.end(),
                                [&](const Option& option) { return option.name == column; });
      if (found == command.options.end()) {
        std::string names;
        for (const Option& option : command.options) names += (names.empty() ? "" : ", ") + option.name;
        throw fault("column '" + column + "' is no option here; the columns are named as the options: " + names);
      }
      if (std::find(columns_.begin(), columns_.end(), &*found) != columns_.end()) {
        throw fault("column '" + column + "' comes twice");
      }
      columns_.push_back(&*found);
    }
  }

  const std::vector<const Option*>& columns() const { return columns_; }

  /// The next row made a case on top of the command line's options.
  bool next(const Case& common, Produced& produced) {
    std::vector<std::string> fields;
    do {
      if (!input_.next(fields)) {
        if (!input_.error().empty()) throw fault(input_.error());
        return false;
      }
      // A blank line is no case; a loop, as a file may hold millions of them.
    } while (fields.size() == 1 && fields.front().empty());
    produced = Produced{common, input_.line(), "", ""};
    if (fields.size() != columns_.size()) {
      produced.what = std::to_string(fields.size()) + " fields, where the header names " + std::to_string(columns_.size());
      produced.error = "line " + std::to_string(input_.line()) + ": " + produced.what;
      return true;
    }
    try {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].empty()) continue;  // not given in this row
        produced.c.give(columns_[f]->name, parse_given(*columns_[f], fields[f], false).given);
      }
      for (const Option* option : columns_) {
        // An option left empty takes its default, as on a command line.
        if (!produced.c.has(option->name) && !option->default_text.empty() &&
            option->kind != OptionKind::Flag) {
          produced.c.give(option->name, parse_given(*option, option->default_text, false).given);
        }
      }
      check_required(command_, produced.c);
      if (command_.check) command_.check(produced.c);
    } catch (const UsageError& error) {
      produced.what = error.what();
      produced.error = "line " + std::to_string(input_.line()) + ": " + produced.what;
    }
    return true;
  }

  /// The file's fault at the line read last.
  FileFault fault(const std::string& what) const { return FileFault(name_, std::max<std::int64_t>(input_.line(), 1), what); }
  const std::string& name() const { return name_; }

 private:
  const Command& command_;
  std::string name_;
  CsvInput input_;
  std::vector<const Option*> columns_;
};

/// Computes every case the source gives into rows: a fault fails its row,
/// the others still come.
Results compute_results(const Command& command, const std::function<bool(Produced&)>& next) {
  Results results;
  results.set_column_order(command.columns);
  Produced produced;
  while (next(produced)) {
    const Case& c = produced.c;
    const std::int64_t line = produced.line;
    auto fill = [&](Row& row) {
      if (line > 0) row.set("line", line);
      add_inputs(command, c, row);
    };
    if (!produced.error.empty()) {
      Row& row = results.add_row();
      fill(row);
      row.fail(produced.error);
      continue;
    }
    CaseRows rows(results, fill);
    try {
      if (command.compute_rows) command.compute_rows(c, rows);
      else command.compute(c, rows.add());
    } catch (const UsageError&) {
      throw;
    } catch (const FileFault&) {
      throw;  // a file the command line names: a usage error, not the row's
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const ModelFault& fault) {
      rows.last().fail(fault.what(), fault.code());
    } catch (const Impossible& fault) {
      Row& row = rows.last();
      row.set("note", std::string(fault.what()));
      row.fail(fault.what());
    } catch (const RowError& fault) {
      rows.last().fail(fault.what());
    } catch (const std::exception& fault) {
      // A fault of the arithmetic: the program may say it in the user's terms.
      std::string code = fault.what();
      std::string message = command.explain_fault ? command.explain_fault(c, code) : "";
      rows.last().fail(message.empty() ? code : message, code);
    }
  }
  return results;
}

std::string command_names(const Program& program) {
  std::string names;
  for (const Command& command : program.commands) {
    names += (names.empty() ? "" : ", ") + command.name;
  }
  return names;
}

/// CLI11's messages, said the way the rest of the command line says things.
std::string parse_error_text(const Program& program, const std::vector<std::string>& arguments,
                             bool single, const CLI::ParseError& error) {
  std::string text = error.what();
  std::string kind = error.get_name();
  if (kind == "ArgumentMismatch" && text.find(" missing") != std::string::npos) {
    return text.substr(0, text.find(':')) + " needs a value";
  }
  if (kind == "ArgumentMismatch" && text.find("At Most 1") != std::string::npos) {
    return text.substr(0, text.find(':')) + " is given more than once";
  }
  if (!single && kind == "RequiredError" && text.find("subcommand") != std::string::npos) {
    for (const std::string& argument : arguments) {
      if (!argument.starts_with("-")) {
        return "'" + argument + "' is not a command; the commands are " + command_names(program);
      }
    }
    return "a command comes first, one of " + command_names(program);
  }
  return text;
}

/// Standard output written with write(2), keeping the system's reason of
/// the first write that failed, so that the message can say it however
/// long ago the failure came.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~DescriptorBuffer() override { sync(); }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* next = pbase();
    while (next < pptr() && error_ == 0) {
      ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) error_ = written < 0 ? errno : EIO;
      else next += written;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
  }
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

/// Flushes what was written and says why it could not be, if so: the
/// system's reason ("No space left on device"), exit status 1.
int finish_output(std::ostream& out, std::ostream& err, const std::string& invoked, int status) {
  errno = 0;
  out.flush();
  if (out) return status;
  int reason = errno;
  if (auto* descriptor = dynamic_cast<DescriptorBuffer*>(out.rdbuf())) reason = descriptor->error();
  err << invoked << ": cannot write the output: "
      << (reason != 0 ? std::strerror(reason) : "the output stream failed") << '\n';
  return 1;
}

/// A long option typed with one dash ("-hits") would be read as grouped
/// short flags, -h among them; it is refused, naming the option meant.
void refuse_single_dash(const Program& program, const std::vector<std::string>& arguments) {
  auto takes_value = [&](const std::string& word) {
    if (!word.starts_with("--") || word.find('=') != std::string::npos) return false;
    std::string name = word.substr(2);
    if (name == "input") return true;
    for (const Command& command : program.commands) {
      for (const Option& option : command.options) {
        if (option.name == name) return option.kind != OptionKind::Flag;
      }
    }
    return false;
  };
  auto is_option = [&](const std::string& name) {
    if (name == "csv" || name == "json" || name == "help" || name == "version" || name == "input") return true;
    for (const Command& command : program.commands) {
      for (const Option& option : command.options) {
        if (option.name == name) return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (i > 0 && takes_value(arguments[i - 1])) {
      // "--a --b 2": the next option is no value of the one before it.
      if (word.starts_with("--") && is_option(word.substr(2, word.find('=') == std::string::npos
                                                                  ? std::string::npos
                                                                  : word.find('=') - 2))) {
        throw UsageError(arguments[i - 1] + " needs a value");
      }
      continue;  // a value, such as -100n
    }
    bool single_dash = word.size() >= 2 && word[0] == '-' && word[1] != '-' &&
                       std::isalpha(static_cast<unsigned char>(word[1]));
    if (!single_dash || word == "-h") continue;
    std::string name = word.substr(1, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 1);
    if (is_option(name)) throw UsageError("unknown option " + word + "; did you mean --" + word.substr(1) + "?");
    throw UsageError("unknown option " + word + "; options start with two dashes");
  }
}

std::string help_hint(const std::string& invoked) {
  return "Run '" + invoked + " --help' for the options and an example.\n";
}

}  // namespace

std::string range_text(const Option& option) {
  std::string unit = option.quantity.unit.empty() ? "" : " " + option.quantity.unit;
  const auto& low = option.low;
  const auto& high = option.high;
  if (low && high && !low->open && !high->open) {
    return "from " + number_text(low->value) + " to " + number_text(high->value) + unit;
  }
  std::string text;
  if (low) {
    text = low->open ? "above " + number_text(low->value) : number_text(low->value) + " or more";
    if (!high) text += unit;
  }
  if (high) {
    if (!text.empty()) text += " and ";
    text += (high->open ? "below " : "at most ") + number_text(high->value) + unit;
  }
  return text;
}

std::string range_refusal(const Option& option, std::string_view typed, const Value& value) {
  // The routine gets the float: that is what must lie in the range.
  double v = value.single;
  bool low_out = option.low && (option.low->open ? !(v > option.low->value) : !(v >= option.low->value));
  bool high_out =
      option.high && (option.high->open ? !(v < option.high->value) : !(v <= option.high->value));
  if (!low_out && !high_out) return "";
  std::string message = option_flag(option) + " " + std::string(typed) + " is out of range";
  // A value typed with a prefix or unit, or a sweep, is restated in the unit.
  std::string number = shortest_text(value.single);
  if (number != typed) {
    message += " at " + number + (option.quantity.unit.empty() ? "" : " " + option.quantity.unit);
  }
  return message + ": it must be " + range_text(option);
}

Option number(std::string name, std::string field, Quantity quantity, std::string help) {
  Option option;
  option.name = std::move(name);
  option.field = std::move(field);
  option.quantity = std::move(quantity);
  option.help = std::move(help);
  return option;
}

Option list(std::string name, Quantity quantity, std::string help) {
  Option option = number(std::move(name), "", std::move(quantity), std::move(help));
  option.kind = OptionKind::List;
  return option;
}

Option flag(std::string name, std::string help) {
  Option option = number(std::move(name), "", quantity::plain(), std::move(help));
  option.kind = OptionKind::Flag;
  return option;
}

Option text(std::string name, std::string help) {
  Option option = number(std::move(name), "", quantity::plain(), std::move(help));
  option.kind = OptionKind::Text;
  return option;
}

Option texts(std::string name, std::string help) {
  Option option = number(std::move(name), "", quantity::plain(), std::move(help));
  option.kind = OptionKind::Texts;
  return option;
}

Row& CaseRows::add() {
  Row& row = results_.add_row();
  fill_(row);
  ++added_;
  return row;
}

Row& CaseRows::last() {
  if (added_ == 0) return add();
  return results_.last_row();
}

void Case::give(const std::string& option, Given given) {
  // Cases made from this one keep the options they were made with.
  if (options_.use_count() > 1) {
    options_ = std::make_shared<Options>(*options_);
    for (auto& picked : picks_) picked.first = &options_->find(*picked.first)->first;
  }
  (*options_)[option] = std::move(given);
}

void Case::pick(const std::string& option, const Value& value) {
  auto found = options_->find(option);
  if (found == options_->end()) throw std::logic_error("no option --" + option);
  for (auto& picked : picks_) {
    if (*picked.first == option) {
      picked.second = value;
      return;
    }
  }
  picks_.emplace_back(&found->first, value);
}

const Case::Given& Case::given(std::string_view option) const {
  auto found = options_->find(option);
  if (found == options_->end()) throw std::logic_error("no option --" + std::string(option));
  return found->second;
}

const Value& Case::value(std::string_view option) const {
  for (const auto& picked : picks_) {
    if (*picked.first == option) return picked.second;
  }
  const Given& g = given(option);
  if (!g.present) throw std::logic_error("--" + std::string(option) + " was not given");
  return g.value;
}

bool Case::has(std::string_view option) const {
  // An option the command does not have is never given, so that checks
  // can be shared between commands with different options.
  auto found = options_->find(option);
  return found != options_->end() && found->second.present;
}

float Case::real(std::string_view option) const { return value(option).single; }

double Case::real64(std::string_view option) const { return value(option).precise; }

std::int32_t Case::integer(std::string_view option) const {
  return static_cast<std::int32_t>(real64(option));
}

bool Case::flag(std::string_view option) const { return given(option).present; }

const std::vector<Value>& Case::list(std::string_view option) const {
  return given(option).values;
}

const std::string& Case::text(std::string_view option) const { return given(option).text; }

const std::vector<std::string>& Case::texts(std::string_view option) const { return given(option).texts; }

void add_inputs(const Command& command, const Case& c, Row& row) {
  for (const Option& option : command.options) {
    if (option.kind != OptionKind::Number || option.field.empty() || !c.has(option.name)) continue;
    if (option.quantity.integer) {
      row.set(option.field, static_cast<std::int64_t>(c.integer(option.name)), option.quantity.unit);
    } else {
      row.set(option.field, c.real(option.name), option.quantity.unit);
    }
  }
}

int run_command_line(const Program& program, const std::vector<std::string>& arguments,
                     std::ostream& out, std::ostream& err) {
  CLI::App app(program.summary, program.name);
  app.set_version_flag("--version", program.name + " (rfkit) " + std::string(project_version()));
  std::vector<std::unique_ptr<Storage>> storages;
  bool single = program.commands.size() == 1 && program.commands.front().name.empty();
  for (const Command& command : program.commands) {
    storages.push_back(std::make_unique<Storage>());
    CLI::App* target = single ? &app : app.add_subcommand(command.name, command.summary);
    // Left-over words are reported after parsing, in the order typed.
    target->allow_extras();
    declare(*target, command, *storages.back());
  }
  const std::string last_line = program.without_arguments.empty()
                                    ? ""
                                    : "Without arguments " + program.name + " " + program.without_arguments + ".\n";
  if (single) {
    app.footer(help_footer(program.commands.front()) + last_line);
  } else {
    app.require_subcommand(1);
    std::string footer = values_text(options_of(program.commands)) + "Run '" + program.name +
                         " COMMAND --help' for a command's options.\n";
    app.footer(footer + last_line);
  }

  // The name shown in messages: the program and the command picked, if any.
  std::string invoked = program.name;
  if (!single) {
    for (const std::string& argument : arguments) {
      for (const Command& command : program.commands) {
        if (argument == command.name) invoked = program.name + " " + command.name;
      }
      if (invoked != program.name) break;
    }
  }

  try {
    refuse_single_dash(program, arguments);
  } catch (const UsageError& error) {
    err << invoked << ": " << error.what() << '\n' << help_hint(invoked);
    return 2;
  }
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  std::string name = program.name;
  argv.push_back(name.data());
  for (std::string& word : words) argv.push_back(word.data());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    // The help of the command picked, if any, under "program command".
    out << app.help();
    return finish_output(out, err, invoked, 0);
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return finish_output(out, err, invoked, 0);
  } catch (const CLI::CallForVersion&) {
    out << program.name << " (rfkit) " << project_version() << '\n';
    return finish_output(out, err, invoked, 0);
  } catch (const CLI::ParseError& error) {
    err << invoked << ": " << parse_error_text(program, arguments, single, error) << '\n'
        << help_hint(invoked);
    return 2;
  }

  try {
    std::vector<std::string> extra = app.remaining(true);
    if (!extra.empty()) {
      if (extra.front().starts_with("-")) throw UsageError("unknown option " + extra.front());
      throw UsageError("unexpected argument '" + extra.front() + "'");
    }
    const Storage* chosen = storages.front().get();
    for (const auto& storage : storages) {
      if (storage->app->parsed()) chosen = storage.get();
    }
    const Command& command = *chosen->command;
    Format format = chosen->csv ? Format::Csv : chosen->json ? Format::Json : Format::Table;
    std::unique_ptr<std::ifstream> file;
    std::unique_ptr<BatchInput> batch;
    if (!chosen->input.empty()) {
      std::istream* in = &std::cin;
      if (chosen->input != "-") {
        std::error_code ignored;
        if (std::filesystem::is_directory(chosen->input, ignored)) {
          throw FileFault(chosen->input, 0, "is a folder: name a CSV file, or - for standard input");
        }
        file = std::make_unique<std::ifstream>(chosen->input, std::ios::binary);
        if (!*file) {
          throw FileFault(chosen->input, 0, std::string("cannot be read: ") + std::strerror(errno));
        }
        in = file.get();
      }
      batch = std::make_unique<BatchInput>(command, chosen->input, *in);
    }
    Sweep sweep = build_sweep(*chosen, batch ? batch->columns() : std::vector<const Option*>{});
    std::function<bool(Produced&)> next;
    std::size_t index = 0;
    if (batch) {
      if (sweep.count > 1) {
        throw UsageError("with --input each row is a case: give the options on the command line one value each");
      }
      next = [&](Produced& produced) { return batch->next(sweep.common, produced); };
    } else {
      Case first = sweep.at(0);
      check_required(command, first);
      if (command.check) command.check(first);
      next = [&](Produced& produced) {
        if (index == sweep.count) return false;
        produced = Produced{sweep.at(index++), 0, "", ""};
        return true;
      };
    }
    int status = 0;
    if (command.run) {
      std::vector<Case> cases;
      Produced produced;
      while (next(produced)) {
        // A command of one document has no row to fail: the row's fault is the file's.
        if (!produced.error.empty()) throw FileFault(chosen->input, produced.line, produced.what);
        cases.push_back(std::move(produced.c));
      }
      if (cases.empty()) throw FileFault(chosen->input, 0, "has no rows");
      status = command.run(Invocation{invoked, cases, format, out, err});
    } else {
      // Every row is computed before the first is written, so that a usage
      // error found while computing leaves no half-written output behind.
      Results results = compute_results(command, next);
      write_results(out, results, format);
      status = results.any_failed() ? 1 : 0;
    }
    return finish_output(out, err, invoked, status);
  } catch (const UsageError& error) {
    err << invoked << ": " << error.what() << '\n' << help_hint(invoked);
    return 2;
  } catch (const FileFault& fault) {
    err << invoked << ": " << fault.what() << '\n' << help_hint(invoked);
    return 2;
  } catch (const std::bad_alloc&) {
    // Nothing has gone to standard output: rows are written whole or not at all.
    err << invoked << ": not enough memory for this command line\n";
    return 1;
  }
}

int run_command_line(const Program& program, int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::cout.flush();
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return run_command_line(program, arguments, out, std::cerr);
}

}  // namespace cli
