// The runner: CLI11 finds the options, this file reads their values, builds
// the cases, runs the routine per case and hands the rows to a writer.
#include "cli/command.hpp"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <sstream>

#include "cli/sweep.hpp"

namespace cli {

namespace {

std::string option_flag(const Option& option) { return "--" + option.name; }

/// " (H; results in nH)" after an option's help: what it takes, where it goes.
std::string value_hint(const Option& option) {
  if (option.kind != OptionKind::Number && option.kind != OptionKind::List) return "";
  const Quantity& q = option.quantity;
  std::vector<std::string> parts;
  std::string symbol = dimension_symbol(q.dimension);
  // "ohm" and "ohms" name one unit: the hint says it once.
  bool same_unit = q.unit.starts_with(symbol) && q.unit.size() <= symbol.size() + 1;
  if (!symbol.empty()) parts.push_back(same_unit ? q.unit : symbol + ", results in " + q.unit);
  if (q.integer) parts.push_back("a whole number");
  if (option.kind == OptionKind::List) parts.push_back("a list a,b,c");
  if (!option.default_text.empty()) parts.push_back("default " + option.default_text);
  if (parts.empty()) return "";
  std::string hint;
  for (const std::string& part : parts) hint += (hint.empty() ? " (" : "; ") + part;
  return hint + ")";
}

std::string help_footer(const Command& command) {
  std::string footer =
      "Values take an SI prefix and a unit: 100n, 100nH, 3.3pF, 435MHz, 1.6k, 0.5m (milli).\n"
      "A value may be a list 1,2,5 or a range start:stop:step; the cases are every\n"
      "combination, the first option's values slowest. Results come as a table;\n"
      "--csv and --json give CSV and a JSON array of objects. Exit status 1 when a\n"
      "case has no answer (its row says why), 2 for a command line in error.\n";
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
      if (option.required) added->required();
      continue;
    }
    CLI::Option* added = app.add_option(option_flag(option), storage.texts[option.name], help);
    added->type_name(option.kind == OptionKind::Text ? "TEXT" : "VALUE");
    if (option.required) added->required();
  }
  CLI::Option* csv = app.add_flag("--csv", storage.csv, "write CSV (a header row, one row per case)");
  CLI::Option* json = app.add_flag("--json", storage.json, "write a JSON array of objects");
  csv->excludes(json);
  app.footer(help_footer(command));
}

/// Builds the cases of a parsed command: every combination of the swept
/// options' values, first option slowest.
std::vector<Case> build_cases(const Storage& storage) {
  const Command& command = *storage.command;
  Case common;
  std::vector<const Option*> swept;
  std::vector<std::vector<Value>> sweeps;
  for (const Option& option : command.options) {
    Case::Given given;
    if (option.kind == OptionKind::Flag) {
      given.present = storage.flags.at(option.name);
      common.give(option.name, given);
      continue;
    }
    if (option.kind == OptionKind::Texts) {
      given.texts = storage.repeated.at(option.name);
      given.present = !given.texts.empty();
      common.give(option.name, given);
      continue;
    }
    bool typed = storage.app->count(option_flag(option)) > 0;
    std::string text = typed ? storage.texts.at(option.name) : option.default_text;
    given.present = typed || !option.default_text.empty();
    if (!given.present) {
      common.give(option.name, given);
      continue;
    }
    given.text = text;
    if (option.kind == OptionKind::Text) {
      common.give(option.name, given);
      continue;
    }
    ParsedSweep sweep = parse_sweep(text, option.quantity);
    if (!sweep.error.empty()) throw UsageError(option_flag(option) + " " + sweep.error);
    if (option.kind == OptionKind::List) {
      given.values = sweep.values;
      common.give(option.name, given);
      continue;
    }
    given.value = sweep.values.front();
    common.give(option.name, given);
    if (sweep.values.size() > 1) {
      swept.push_back(&option);
      sweeps.push_back(std::move(sweep.values));
    }
  }
  std::vector<std::size_t> sizes;
  for (const auto& values : sweeps) sizes.push_back(values.size());
  std::size_t count = combination_count(sizes);
  if (count == 0) {
    throw UsageError("the sweeps give more than " + std::to_string(kMaxCases) + " cases together");
  }
  std::vector<Case> cases;
  cases.reserve(count);
  for (std::size_t index = 0; index < count; ++index) {
    Case one = common;
    std::vector<std::size_t> picks = combination(sizes, index);
    for (std::size_t s = 0; s < swept.size(); ++s) {
      Case::Given given;
      given.present = true;
      given.value = sweeps[s][picks[s]];
      given.text = storage.texts.at(swept[s]->name);
      one.give(swept[s]->name, given);
    }
    cases.push_back(std::move(one));
  }
  return cases;
}

int compute_rows(const Command& command, const std::vector<Case>& cases, Format format,
                 std::ostream& out) {
  Results results;
  results.set_column_order(command.columns);
  for (const Case& c : cases) {
    CaseRows rows(results, [&](Row& row) { add_inputs(command, c, row); });
    try {
      if (command.compute_rows) command.compute_rows(c, rows);
      else command.compute(c, rows.add());
    } catch (const UsageError&) {
      throw;
    } catch (const std::exception& fault) {
      rows.last().fail(fault.what());
    }
  }
  write_results(out, results, format);
  return results.any_failed() ? 1 : 0;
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

std::string help_hint(const std::string& invoked) {
  return "Run '" + invoked + " --help' for the options and an example.\n";
}

}  // namespace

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

const Case::Given& Case::given(std::string_view option) const {
  auto found = options_.find(option);
  if (found == options_.end()) throw std::logic_error("no option --" + std::string(option));
  return found->second;
}

bool Case::has(std::string_view option) const {
  // An option the command does not have is never given, so that checks
  // can be shared between commands with different options.
  auto found = options_.find(option);
  return found != options_.end() && found->second.present;
}

float Case::real(std::string_view option) const {
  const Given& g = given(option);
  if (!g.present) throw std::logic_error("--" + std::string(option) + " was not given");
  return g.value.single;
}

double Case::real64(std::string_view option) const {
  const Given& g = given(option);
  if (!g.present) throw std::logic_error("--" + std::string(option) + " was not given");
  return g.value.precise;
}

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
  if (single) {
    app.footer(help_footer(program.commands.front()) + "Without arguments " + program.name +
               " starts its dialogue.\n");
  } else {
    app.require_subcommand(1);
    std::string footer = "Run '" + program.name + " COMMAND --help' for a command's options.\n";
    app.footer(footer + "Without arguments " + program.name + " starts its dialogue.\n");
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
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << program.name << " (rfkit) " << project_version() << '\n';
    return 0;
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
    std::vector<Case> cases = build_cases(*chosen);
    if (command.check) command.check(cases.front());
    Format format = chosen->csv ? Format::Csv : chosen->json ? Format::Json : Format::Table;
    int status = 0;
    if (command.run) {
      status = command.run(Invocation{invoked, cases, format, out, err});
    } else {
      // The rows go to a buffer first, so that a usage error found while
      // computing leaves no half-written output behind.
      std::ostringstream buffer;
      status = compute_rows(command, cases, format, buffer);
      out << buffer.str();
    }
    out.flush();
    if (!out) {
      err << invoked << ": the results could not be written\n";
      return 1;
    }
    return status;
  } catch (const UsageError& error) {
    err << invoked << ": " << error.what() << '\n' << help_hint(invoked);
    return 2;
  }
}

int run_command_line(const Program& program, int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return run_command_line(program, arguments, std::cout, std::cerr);
}

}  // namespace cli
