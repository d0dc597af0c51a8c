// One row for the measurement and one per what-if asked, as the dialogue's
// three blocks: each row under the dialogue's value names (gain,
// products_down, tone_level, required_level, intercept, compression,
// input_level), with a note where the dialogue leaves a line out.
#include "programs/twotone/command_line.hpp"

#include <iostream>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/twotone/cascade_command.hpp"
#include "programs/twotone/intercept.hpp"

namespace twotone {

namespace {

// Turns one case of option values into one to three output rows, and describes the options and
// columns that the cli layer parses and prints. The measurement row comes first because its
// intercept and compression feed both what-if rows, which use nothing of each other. Control
// enters at the bottom: a first argument of cascade goes to its own command, anything else to the
// cli layer, which is handed compute as a callback.
const char kNoInputLevel[] = "not clearly below compression: no input level";
const char kUndefined[] = "at or beyond the intercept point: condition undefined";

// Appends with "; " instead of overwriting, since one row can earn two notes. The std::get relies
// on the note cell holding text, so nothing but a string may be stored under that name.
void add_note(cli::Row& row, const std::string& note) {
  const cli::Cell* earlier = row.find("note");
  row.set("note", earlier ? std::get<std::string>(*earlier) + "; " + note : note);
}

/// The input level for an output level, shown only clearly below compression.
void put_input_level(cli::Row& row, Real output_level, Real gain, Real compression) {
  Real level_in = input_level(output_level, gain);
  // With compression 15.6 the output level must be under 14.6: at gain 20, level 14 shows -6,
  // while level 30 gets the note.
  if (clearly_below_compression(compression, output_level)) {
    row.set("input_level", level_in.value(), "dBm");
  } else {
    add_note(row, kNoInputLevel);
  }
}

void put_common(cli::Row& row, const char* question, Real gain) {
  row.set("question", std::string(question));
  row.set("gain", gain.value(), "dB");
}

// The first three options are read without has() because program() marks them needed; the optional
// two are guarded. Each row reference is finished with before the next rows.add(), so nothing
// depends on it staying valid afterwards.
void compute(const cli::Case& c, cli::CaseRows& rows) {
  const Real gain = c.real("gain");
  cli::Row& measured = rows.add();
  put_common(measured, "measurement", gain);
  // The sign must go before the intercept is formed: at tone level 0, -60 taken as entered would
  // give -30 instead of 30.
  const Real products_down = products_down_magnitude(c.real("products-down"));
  const Real tone_level = c.real("tone-level");
  measured.set("products_down", products_down.value(), "dB");
  measured.set("tone_level", tone_level.value(), "dBm");
  const Real intercept = intercept_point(tone_level, products_down);
  measured.set("intercept", intercept.value(), "dBm");
  const Real compression = compression_level(intercept);
  measured.set("compression", compression.value(), "dBm");
  put_input_level(measured, tone_level, gain, compression);

  if (c.has("required-down")) {
    cli::Row& row = rows.add();
    put_common(row, "required products down", gain);
    const Real required_down = products_down_magnitude(c.real("required-down"));
    row.set("products_down", required_down.value(), "dB");
    // This level is derived, not typed: intercept 30 and 40 dB down give (60 - 40) / 2 = 10 dBm,
    // then tested against compression like a measured one.
    const Real level = level_for_products_down(intercept, required_down);
    row.set("tone_level", level.value(), "dBm");
    row.set("intercept", intercept.value(), "dBm");
    row.set("compression", compression.value(), "dBm");
    put_input_level(row, level, gain, compression);
  }

  if (c.has("required-level")) {
    cli::Row& row = rows.add();
    put_common(row, "required level", gain);
    const Real required_level = c.real("required-level");
    row.set("required_level", required_level.value(), "dBm");
    const Real down = products_down_at_level(intercept, required_level);
    // Level 5 gives 60 - 10 = 50, but level 30 gives 0 and 35 gives -10, so the figure is left
    // out. This note precedes the one from put_input_level, which fixes their order in the text.
    if (beyond_intercept(down)) add_note(row, kUndefined);
    else row.set("products_down", down.value(), "dB");
    row.set("intercept", intercept.value(), "dBm");
    row.set("compression", compression.value(), "dBm");
    put_input_level(row, required_level, gain, compression);
  }
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "twotone: the third-order intercept point, a 1 dB compression estimate and the input level\n"
      "from one equal-level two-tone measurement, and the what-ifs: the output level for a\n"
      "required products-down figure, the products down at a required output level.";
  command.examples = {
      "twotone --gain 20 --products-down 60 --tone-level 0",
      "twotone --gain 20 --products-down 60 --tone-level 0 --required-down 40 --required-level 5",
      "twotone --gain 20 --products-down 60 --tone-level -10:10:5 --csv",
      "twotone cascade --stage filter,-1.5 --stage LNA,18,1.2,5   (a receiver chain: "
      "twotone cascade --help)"};
  // Levels and ratios beyond 300 dB describe no measurement; inside that
  // range the 32-bit arithmetic cannot overflow.
  command.options = {
      cli::number("gain", "", cli::quantity::decibels(), "small-signal gain")
          .needed()
          .range(-300, 300),
      cli::number("products-down", "", cli::quantity::decibels(),
                  "third-order products below one tone (its magnitude counts)")
          .needed()
          .range(-300, 300),
      cli::number("tone-level", "", cli::quantity::dbm(), "two-tone level at the output")
          .needed()
          .range(-300, 300),
      cli::number("required-down", "", cli::quantity::decibels(),
                  "what-if: the products down required")
          .range(-300, 300),
      cli::number("required-level", "", cli::quantity::dbm(), "what-if: the output level required")
          .range(-300, 300),
  };
  // One order for all three kinds of row, none of which sets every name: required_level belongs to
  // the second what-if alone.
  command.columns = {"question", "gain", "products_down", "tone_level", "required_level",
                     "intercept", "compression", "input_level"};
  command.compute_rows = compute;
  // The braces copy command as it stands, so its fields must be filled in above this line.
  return cli::Program{"twotone", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "cascade") {
    // With cascade alone, argv + 2 equals argv + argc and the list is empty.
    return run_cascade_command(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                               std::cerr);
  }
  return cli::run_command_line(program(), argc, argv);
}

}  // namespace twotone
