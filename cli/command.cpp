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
#include "cli/sweep_plot.hpp"

namespace cli {

namespace {

// Option names are stored without dashes. The same text declares the option to CLI11, looks up its
// count in build_sweep and names it in messages, so the three must not drift apart.
std::string option_flag(const Option& option) { return "--" + option.name; }

std::string number_text(double value) {
  char buffer[32];
  // Ten significant digits with no trailing zeros: 0.5 stays "0.5" and 1000 stays "1000". The
  // longest such text, with sign and exponent, fits well within 32 characters.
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
  // One entry per pair of dimension and unit, in the order the options first use them.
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
    // Inserting may move the vector's storage, so found is taken afresh from insert's return
    // value.
    if (found == uses.end()) found = uses.insert(uses.end(), Use{q.dimension, q.unit, {}});
    std::string name = option_flag(*option);
    // The options of a whole program may repeat a name from command to command; it is listed once
    // per unit.
    if (std::find(found->options.begin(), found->options.end(), name) == found->options.end()) {
      found->options.push_back(name);
    }
  }
  std::string text;
  for (const Use& use : uses) {
    // When one dimension comes in two units its plural would be ambiguous, so the options are
    // named instead: --f in MHz and --bw in kHz give "MHz for --f, kHz for --bw".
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

// Fills lines greedily, breaking only at spaces. A word longer than the width gets a line to
// itself, uncut, and a nonempty result ends in a newline.
std::string wrapped(const std::string& text, std::size_t width = 78) {
  std::string result;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    // The 1 is the space that would join the word to the line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      result += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // After the last word end equals the text's size, so start passes it and the loop ends.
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
  text += "A value may instead carry an SI prefix and a unit (100n, 100nH, 3.3pF, 435MHz, 1.6k), "
          "case-sensitive as in SI: 100mhz, which reads two ways, is refused.";
  if (has_lengths(options)) {
    text += " Lengths also take mm, um, mil and in; 1.6 m is metres, 1.6m is refused.";
  }
  if (std::any_of(options.begin(), options.end(), [](const Option* option) { return option->meant.has_value(); })) {
    text += " A bare number far beyond the range meant (435e6 for MHz) is refused; with a unit, noted.";
  }
  return wrapped(text);
}

// The pointers lead into the commands' own option vectors, so they hold only while those vectors
// live and do not change.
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
      footer += wrapped(
          "A value may be a list 1,2,5 or a range start:stop:step; every combination is a case, "
          "the first option's values slowest. --input FILE.csv reads one case a row, its columns "
          "named as the options. --csv and --json keys carry the unit (F_MHz). Exit status 1 when "
          "a row has no answer, 2 for a usage error.");
      break;
    case Output::Document:
      footer += wrapped(
          "Each option takes one value. --csv and --json (one object) keys carry the unit "
          "(F_MHz, L_nH). Exit status 1 when there is no answer (a note says why), 2 for a "
          "command line in error.");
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

/// A command's line in its program's list: its own brief, or its summary
/// up to the first ':', ';' or '.' that ends a clause.
std::string brief_of(const std::string& summary) {
  std::size_t end = summary.size();
  for (const char* mark : {": ", ":\n", "; ", ". ", "\n"}) end = std::min(end, summary.find(mark));
  std::string brief = summary.substr(0, end);
  if (!brief.empty() && brief.back() == '.') brief.pop_back();
  return brief;
}

/// CLI11's help, with each subcommand in one line in a program's list and
/// a command's own paragraph wrapped to the screen.
class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(std::map<const CLI::App*, std::string> briefs) : briefs_(std::move(briefs)) {}

  std::string make_subcommand(const CLI::App* sub) const override {
    std::stringstream out;
    auto found = briefs_.find(sub);
    CLI::detail::format_help(out, sub->get_display_name(true),
                             found != briefs_.end() ? found->second : brief_of(sub->get_description()),
                             get_column_width());
    return out.str();
  }

  std::string make_description(const CLI::App* app) const override {
    std::string description = app->get_description();
    if (description.empty()) return "";
    // Lines the program broke itself are kept; longer ones are wrapped.
    std::string text;
    std::size_t start = 0;
    while (start <= description.size()) {
      std::size_t end = description.find('\n', start);
      if (end == std::string::npos) end = description.size();
      text += wrapped(description.substr(start, end - start), 90);
      start = end + 1;
    }
    return text;
  }

 private:
  std::map<const CLI::App*, std::string> briefs_;
};

/// The option texts CLI11 fills in, one per option of one command.
struct Storage {
  const Command* command = nullptr;
  CLI::App* app = nullptr;
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> flags;
  std::map<std::string, std::vector<std::string>> repeated;
  std::string input;
  std::string plot;
  bool csv = false;
  bool json = false;
};

/// Whether the runner offers --plot for this command: one of rows, without
/// a --plot of its own.
bool offers_plot(const Command& command) {
  return command.output == Output::Rows && !command.run &&
         std::none_of(command.options.begin(), command.options.end(),
                      [](const Option& option) { return option.name == "plot"; });
}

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
  if (offers_plot(command)) {
    app.add_option("--plot", storage.plot,
                   command.figure ? command.plot_help
                                  : "draw each numeric output against the swept input into FILE.svg, a panel each")
        ->type_name("FILE");
  }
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
  // For a swept option this holds the first value only; Sweep::at puts the right one in its place.
  Case::Given given;
  std::vector<Value> sweep;  ///< more than one value: the option is swept
};

/// A value of a sweep as a person would type it: 435000000, 0.1.
std::string plain_number_text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return std::strtod(buffer, nullptr) == value ? buffer : shortest_text(value);
}

/// A value against the option's range (a usage error outside) and its
/// meant range (a bare number outside is refused, one with its unit marked).
void check_value(const Option& option, bool alone, const std::string& text, Value& value) {
  std::string refusal = range_refusal(option, text, value);
  if (!refusal.empty()) throw UsageError(refusal);
  if (!option.meant || inside_meant(*option.meant, option.quantity, value.precise)) return;
  if (value.with_unit) {
    value.outside_meant = true;
    return;
  }
  const std::string typed = alone ? text : plain_number_text(value.precise);
  throw UsageError(outside_meant_refusal(option_flag(option), typed, value.precise, option.quantity, *option.meant));
}

/// One value of a Number option, as a batch file's field gives it.
Value parse_number(const Option& option, const std::string& text) {
  ParsedValue parsed = parse_value(text, option.quantity);
  if (!parsed.value) throw UsageError(option_flag(option) + " " + parsed.error);
  check_value(option, true, text, *parsed.value);
  return *parsed.value;
}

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
  for (Value& value : sweep.values) check_value(option, sweep.values.size() == 1, text, value);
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
  // Also holds each swept option's first value, so has() answers alike for every case of the
  // sweep.
  Case common;
  // swept, values and sizes run in parallel: entry s of each belongs to the same option.
  std::vector<const Option*> swept;
  std::vector<std::vector<Value>> values;
  std::vector<std::size_t> sizes;
  // The product of the sizes; with nothing swept it stays 1, which is the single case of a plain
  // command line.
  std::size_t count = 1;

  std::vector<std::size_t> keys;  ///< where `common` holds the swept options

  Case at(std::size_t index) const {
    Case one = common;
    std::vector<std::size_t> picks = combination(sizes, index);
    for (std::size_t s = 0; s < swept.size(); ++s) one.pick_at(keys[s], values[s][picks[s]]);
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
  for (const Option* option : sweep.swept) sweep.keys.push_back(sweep.common.key(option->name));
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
    std::vector<std::string>& fields = fields_;  // kept: a row's fields reuse the last row's storage
    do {
      if (!input_.next(fields)) {
        if (!input_.error().empty()) throw fault(input_.error());
        return false;
      }
      // A blank line is no case; a loop, as a file may hold millions of them.
    } while (fields.size() == 1 && fields.front().empty());
    if (fields.size() == columns_.size() && fast_row(common, fields, produced)) return true;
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
      // A command whose compute checks the same is checked once, there.
      if (command_.check && !(command_.compute_checks && !command_.run)) command_.check(produced.c);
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
  /// A row whose fields are all numbers, each given: its values are picked
  /// into a case that already holds every column, found once per file.
  /// False leaves the row to the general way (an empty field, a text).
  bool fast_row(const Case& common, const std::vector<std::string>& fields, Produced& produced) {
    if (!numbers_only_) return false;
    for (const std::string& field : fields) {
      if (field.empty()) return false;
    }
    if (keys_.empty()) {
      numbers_only_ = std::all_of(columns_.begin(), columns_.end(),
                                  [](const Option* option) { return option->kind == OptionKind::Number; });
      if (!numbers_only_) return false;
      template_ = common;
      Case::Given placeholder;
      placeholder.present = true;
      for (const Option* option : columns_) template_.give(option->name, placeholder);
      for (const Option* option : columns_) keys_.push_back(template_.key(option->name));
      // Every such row gives the same options, so what is required is checked once.
      try {
        check_required(command_, template_);
      } catch (const UsageError& error) {
        missing_ = error.what();
      }
    }
    produced = Produced{template_, input_.line(), "", ""};
    try {
      for (std::size_t f = 0; f < fields.size(); ++f) {
        produced.c.pick_at(keys_[f], parse_number(*columns_[f], fields[f]));
      }
      if (!missing_.empty()) throw UsageError(missing_);
      // A command whose compute checks the same is checked once, there.
      if (command_.check && !(command_.compute_checks && !command_.run)) command_.check(produced.c);
    } catch (const UsageError& error) {
      produced.what = error.what();
      produced.error = "line " + std::to_string(input_.line()) + ": " + produced.what;
    }
    return true;
  }

  bool numbers_only_ = true;
  Case template_;
  std::string missing_;  ///< a required option no column or command line gives, for every such row
  std::vector<std::string> fields_;
  std::vector<std::size_t> keys_;
  const Command& command_;
  std::string name_;
  CsvInput input_;
  std::vector<const Option*> columns_;
};

/// Adds a text to a row's note, after the program's own.
void add_note(Row& row, const std::string& text) {
  const Cell* note = row.find("note");
  const std::string* own = note ? std::get_if<std::string>(note) : nullptr;
  row.set("note", own && !own->empty() ? *own + "; " + text : text);
}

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
      // Rows stored before the case ends can no longer be restated: each is
      // asked about with its inputs alone.
      if (command.compute_rows && command.inputs_in_double && command.inputs_in_double(c, row)) {
        restate_inputs_in_double(command, c, row);
      }
    };
    if (!produced.error.empty()) {
      Row& row = results.add_row();
      fill(row);
      row.fail(produced.error);
      continue;
    }
    CaseRows rows(results, fill);
    // A value outside its meant range is said in its case's last row.
    const std::string outside = c.maybe_outside_meant() ? outside_meant_notes(command, c) : "";
    const std::size_t before = results.size();
    try {
      if (command.compute_rows) command.compute_rows(c, rows);
      else command.compute(c, rows.add());
    } catch (const FileFault&) {
      throw;  // a file the command line names: a usage error, not the row's
    } catch (const UsageError& error) {
      // A batch row that cannot be a case fails, naming its line.
      if (line == 0) throw;
      rows.last().fail("line " + std::to_string(line) + ": " + error.what());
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
    if (!command.compute_rows && results.size() > before && command.inputs_in_double &&
        command.inputs_in_double(c, results.last_row())) {
      restate_inputs_in_double(command, c, results.last_row());
    }
    if (!outside.empty() && results.size() > before) add_note(results.last_row(), outside);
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
    // Keeps what stands before the colon, the option's name: "--f: ... missing" becomes "--f needs
    // a value".
    return text.substr(0, text.find(':')) + " needs a value";
  }
  if (kind == "ArgumentMismatch" && text.find("At Most 1") != std::string::npos) {
    return text.substr(0, text.find(':')) + " is given more than once";
  }
  if (!single && kind == "RequiredError" && text.find("subcommand") != std::string::npos) {
    // The first word without a leading dash is taken as the command that was meant; if there is
    // none, the message asks for a command instead.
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
  // The buffer does not own the descriptor and never closes it.
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  // Writes what is left but has no way to report a failure, so finish_output flushes beforehand to
  // learn of one.
  ~DescriptorBuffer() override { sync(); }
  int error() const { return error_; }

 protected:
  // Called when the buffer is full: empties it, then stores the character that did not fit. An
  // end-of-file argument carries no character and only flushes.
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
    // One write may take only part of the bytes, so the loop goes on from where it stopped until
    // all are out or an error is kept.
    while (next < pptr() && error_ == 0) {
      ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
      // A signal interrupted the call before it wrote anything; this is no failure, and the same
      // bytes are tried again.
      if (written < 0 && errno == EINTR) continue;
      // A write of zero bytes sets no errno, so EIO stands in; without it the loop would never
      // end.
      if (written <= 0) error_ = written < 0 ? errno : EIO;
      else next += written;
    }
    // The space is freed after a failure too, dropping the bytes that could not go out. As error_
    // stays set, each later drain writes nothing and fails again, and the first reason survives.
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
  // Cleared so that a leftover value from some earlier call is not reported as the reason; if it
  // is still 0 after a failed flush, the general text is used.
  errno = 0;
  out.flush();
  // The stream's state also remembers a failure from before this flush. Any failure replaces the
  // status passed in with 1.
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
    if (name == "input" || name == "plot") return true;
    for (const Command& command : program.commands) {
      for (const Option& option : command.options) {
        if (option.name == name) return option.kind != OptionKind::Flag;
      }
    }
    return false;
  };
  auto is_option = [&](const std::string& name) {
    if (name == "csv" || name == "json" || name == "help" || name == "version" || name == "input" || name == "plot")
      return true;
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
  // Only two closed bounds read as "from 1 to 10 MHz". Otherwise each bound gets its own words and
  // the unit comes once, at the end: "above 0 and at most 10 MHz". With no bound at all the text
  // is empty.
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
  // The comparisons are written as negations so that a NaN, for which every comparison is false,
  // counts as out of range as soon as there is a bound.
  bool low_out = option.low && (option.low->open ? !(v > option.low->value) : !(v >= option.low->value));
  bool high_out =
      option.high && (option.high->open ? !(v < option.high->value) : !(v <= option.high->value));
  if (!low_out && !high_out) return "";
  std::string message = option_flag(option) + " " + std::string(typed) + " is out of range";
  // A value typed with a prefix or unit, or a sweep, is restated in the unit.
  std::string number = shortest_text(value.single);
  // Compares with the text as typed: 100n for an option in nH is restated as "at 100 nH", while a
  // plain 100 is not repeated.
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
  option.meant = meant_range(option.quantity.dimension);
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
  // The inputs go in before the caller sees the row, so they are there even if the computation
  // throws halfway.
  fill_(row);
  ++added_;
  return row;
}

Row& CaseRows::last() {
  // Without this test a case that fails before adding a row would mark the last row of the case
  // before it.
  if (added_ == 0) return add();
  return results_.last_row();
}

bool Case::maybe_outside_meant() const {
  if (given_outside_) return true;
  for (const auto& picked : picks_) {
    if (picked.second.outside_meant) return true;
  }
  return false;
}

namespace {

/// Option names are a few letters: compared by hand, a call to memcmp per
/// candidate costs more than the comparison.
bool same_name(const std::string& name, std::string_view option) {
  if (name.size() != option.size()) return false;
  for (std::size_t i = 0; i < option.size(); ++i) {
    if (name[i] != option[i]) return false;
  }
  return true;
}

std::size_t name_bucket(std::string_view name) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return (hash ^ (hash >> 16)) % 64;
}

}  // namespace

const std::pair<std::string, Case::Given>* Case::find(std::string_view option) const {
  const Options& options = *options_;
  for (std::size_t at = options.first[name_bucket(option)]; at != 0; at = options.next[at - 1]) {
    const auto& entry = options.entries[at - 1];
    if (same_name(entry.first, option)) return &entry;
  }
  return nullptr;
}

void Case::give(const std::string& option, Given given) {
  for (const Value& v : given.values) given_outside_ = given_outside_ || v.outside_meant;
  given_outside_ = given_outside_ || (given.present && given.value.outside_meant);
  // Cases made from this one keep the options they were made with.
  if (options_.use_count() > 1) options_ = std::make_shared<Options>(*options_);
  Options& options = *options_;
  for (auto& entry : options.entries) {
    if (entry.first == option) {
      entry.second = std::move(given);
      return;
    }
  }
  if (options.entries.size() >= 255) throw std::logic_error("more than 255 options");
  // The new entry heads its bucket.
  const std::size_t bucket = name_bucket(option);
  options.entries.emplace_back(option, std::move(given));
  options.next.push_back(options.first[bucket]);
  options.first[bucket] = static_cast<std::uint8_t>(options.entries.size());
}

std::size_t Case::key(std::string_view option) const {
  const auto* found = find(option);
  if (!found) throw std::logic_error("no option --" + std::string(option));
  return static_cast<std::size_t>(found - options_->entries.data());
}

void Case::pick_at(std::size_t key, const Value& value) {
  for (auto& picked : picks_) {
    if (picked.first == key) {
      picked.second = value;
      return;
    }
  }
  picks_.emplace_back(key, value);
}

void Case::pick(const std::string& option, const Value& value) { pick_at(key(option), value); }

const Case::Given& Case::given(std::string_view option) const {
  const auto* found = find(option);
  if (!found) throw std::logic_error("no option --" + std::string(option));
  return found->second;
}

const Value& Case::value(std::string_view option) const {
  for (const auto& picked : picks_) {
    if (same_name(options_->entries[picked.first].first, option)) return picked.second;
  }
  const Given& g = given(option);
  if (!g.present) throw std::logic_error("--" + std::string(option) + " was not given");
  return g.value;
}

bool Case::has(std::string_view option) const {
  // An option the command does not have is never given, so that checks
  // can be shared between commands with different options.
  const auto* found = find(option);
  return found && found->second.present;
}

float Case::real(std::string_view option) const { return value(option).single; }

double Case::real64(std::string_view option) const { return value(option).precise; }

std::int32_t Case::integer(std::string_view option) const {
  // Goes through the double because a float holds every whole number exactly only up to
  // 16,777,216. The value must fit 32 bits, which is for the option's range to ensure.
  return static_cast<std::int32_t>(real64(option));
}

bool Case::flag(std::string_view option) const { return given(option).present; }

// An option that was not given yields an empty list, where value() would throw; text() and texts()
// behave the same way.
const std::vector<Value>& Case::list(std::string_view option) const {
  return given(option).values;
}

const std::string& Case::text(std::string_view option) const { return given(option).text; }

const std::vector<std::string>& Case::texts(std::string_view option) const { return given(option).texts; }

std::string outside_meant_notes(const Command& command, const Case& c) {
  std::string notes;
  auto say = [&](const Option& option, const Value& value) {
    if (!option.meant || inside_meant(*option.meant, option.quantity, value.precise)) return;
    std::string note = outside_meant_note(option_flag(option), value.precise, option.quantity, *option.meant);
    notes += (notes.empty() ? "" : "; ") + note;
  };
  for (const Option& option : command.options) {
    if (!c.has(option.name)) continue;
    if (option.kind == OptionKind::Number) say(option, Value{c.real(option.name), false, false, c.real64(option.name)});
    if (option.kind == OptionKind::List) {
      for (const Value& value : c.list(option.name)) say(option, value);
    }
  }
  return notes;
}

Option& Option::meant_for(double lo, double hi) {
  const double scale = std::pow(10.0, quantity.exponent);
  meant = MeantRange{lo * scale, hi * scale};
  return *this;
}

void add_inputs(const Command& command, const Case& c, Row& row) {
  for (const Option& option : command.options) {
    // Lists, texts and flags are not repeated in the results, and an optional number left out adds
    // nothing to the row.
    if (option.kind != OptionKind::Number || option.field.empty() || !c.has(option.name)) continue;
    if (option.quantity.integer) {
      row.set(option.field, static_cast<std::int64_t>(c.integer(option.name)), option.quantity.unit);
    } else {
      row.set(option.field, c.real(option.name), option.quantity.unit);
    }
  }
}

void restate_inputs_in_double(const Command& command, const Case& c, Row& row) {
  for (const Option& option : command.options) {
    if (option.kind != OptionKind::Number || option.field.empty() || option.quantity.integer) continue;
    if (!c.has(option.name)) continue;
    const Field* field = row.find_field(option.field, option.quantity.unit);
    if (!field) continue;
    const float* echoed = std::get_if<float>(&field->value);
    if (echoed && *echoed == c.real(option.name)) row.set(option.field, c.real64(option.name), option.quantity.unit);
  }
}

bool always_in_double(const Case&, const Row&) { return true; }

int run_command_line(const Program& program, const std::vector<std::string>& arguments,
                     std::ostream& out, std::ostream& err) {
  CLI::App app(program.summary, program.name);
  app.set_version_flag("--version", program.name + " (rfkit) " + std::string(project_version()));
  std::vector<std::unique_ptr<Storage>> storages;
  bool single = program.commands.size() == 1 && program.commands.front().name.empty();
  std::map<const CLI::App*, std::string> briefs;
  for (const Command& command : program.commands) {
    storages.push_back(std::make_unique<Storage>());
    CLI::App* target = single ? &app : app.add_subcommand(command.name, command.summary);
    if (!single && !command.brief.empty()) briefs[target] = command.brief;
    if (!single && !command.group.empty()) target->group(command.group);
    // Left-over words are reported after parsing, in the order typed.
    target->allow_extras();
    declare(*target, command, *storages.back());
  }
  app.formatter(std::make_shared<HelpFormatter>(std::move(briefs)));
  const std::string last_line = program.without_arguments.empty()
                                    ? ""
                                    : "Without arguments " + program.name + " " + program.without_arguments + ".\n";
  if (single) {
    app.footer(help_footer(program.commands.front()) + last_line);
  } else {
    app.require_subcommand(1);
    std::string footer = values_text(options_of(program.commands)) +
                         wrapped("Every command takes --input FILE.csv (one case a row), --csv, --json and "
                                 "--help. Run '" + program.name + " COMMAND --help' for a command's options.");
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
    if (!chosen->plot.empty()) {
      if (!chosen->plot.ends_with(".svg")) throw UsageError("--plot draws SVG: name a FILE.svg, not " + chosen->plot);
      if (!command.figure && batch) {
        throw UsageError("--plot draws a sweep; with --input give the cases as a list or range instead");
      }
      if (!command.figure && sweep.swept.empty()) {
        throw UsageError("--plot draws a sweep: give an option a list or a range");
      }
    }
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
      // Its output is its own: a value outside its meant range is said here.
      std::vector<std::string> said;
      for (const Case& c : cases) {
        if (!c.maybe_outside_meant()) continue;
        std::string notes = outside_meant_notes(command, c);
        if (notes.empty() || std::find(said.begin(), said.end(), notes) != said.end()) continue;
        err << invoked << ": note: " << notes << '\n';
        said.push_back(notes);
      }
      status = command.run(Invocation{invoked, cases, format, out, err});
    } else {
      // Every row is computed before the first is written, so that a usage
      // error found while computing leaves no half-written output behind.
      Results results = compute_results(command, next);
      status = results.any_failed() ? 1 : 0;
      if (!chosen->plot.empty()) {
        std::vector<const Option*> given;
        for (const Option& option : command.options) {
          if (option.kind == OptionKind::Number && sweep.common.has(option.name)) given.push_back(&option);
        }
        // The x axis is the input swept over the most values (the last of equals).
        std::vector<const Option*> swept = sweep.swept;
        if (!swept.empty()) {
          std::size_t widest = 0;
          for (std::size_t s = 0; s < swept.size(); ++s) {
            if (sweep.sizes[s] >= sweep.sizes[widest]) widest = s;
          }
          std::rotate(swept.begin() + static_cast<std::ptrdiff_t>(widest),
                      swept.begin() + static_cast<std::ptrdiff_t>(widest) + 1, swept.end());
        }
        const PlotFigure figure =
            command.figure ? command.figure(results) : sweep_figure(invoked, given, swept, results);
        const std::string reason = write_file_whole(chosen->plot, svg_text(figure));
        if (!reason.empty()) {
          err << invoked << ": cannot write the plot " << chosen->plot << ": " << reason << '\n';
          status = 1;
        }
      }
      write_results(out, results, format);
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
  // Leaves out argv[0]; messages use the program's own name.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // The descriptor is written directly, past std::cout, so text still waiting there would
  // otherwise come out after the results.
  std::cout.flush();
  // Declared before the stream that uses it, so it is destroyed after it.
  DescriptorBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return run_command_line(program, arguments, out, std::cerr);
}

}  // namespace cli
