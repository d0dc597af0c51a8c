// The laminate tables as rows: the fields of each laminate with the table
// it comes from, read and checked whole, so a broken file of one's own is
// refused here as where it is used (a file fault: FILE:LINE: what).
#include "programs/tracecalc/substrates_command.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "programs/tracecalc/substrate_table.hpp"

namespace tracecalc {

namespace {

/// The shipped table's path under the install prefix (the folder above bin/).
std::string shipped_relative_path() {
  // The path has the form PREFIX/share/rfkit/tracecalc/substrates.csv. Four parent_path() calls
  // strip the file name and three folders, leaving PREFIX, so the result is
  // share/rfkit/tracecalc/substrates.csv. The count of four must change with the depth of the
  // installed folder.
  const std::filesystem::path path = shipped_substrates_path();
  return path.lexically_relative(path.parent_path().parent_path().parent_path().parent_path()).string();
}

// Appends to the rows already there, so the order of calls is the order of the listing. Nothing is
// merged: a laminate held by both tables gets two rows, told apart by their "table" field.
void add_rows(cli::Results& results, const std::vector<Substrate>& table, const std::string& source) {
  for (const Substrate& s : table) {
    cli::Row& row = results.add_row();
    row.set("substrate", s.name);
    row.set("er", s.er);
    row.set("tand", s.tand);
    // The unit becomes part of the column's name in JSON and CSV: f_GHz here, heights_mm below.
    row.set("f", s.f_GHz, "GHz");
    std::string heights;
    // The blank goes before each height but the first, so 0.635 and 1.27 give "0.635 1.27", and a
    // laminate without heights gives an empty text.
    for (double h : s.heights_mm) heights += (heights.empty() ? "" : " ") + cli::shortest_text(h);
    row.set("heights", heights, "mm");
    row.set("description", s.description);
    row.set("table", source);
  }
}

}  // namespace

cli::Command substrates_command() {
  cli::Command command;
  command.name = "substrates";
  command.brief = "the laminates --substrate knows: er, tand, heights";
  command.group = "Tables";
  command.summary = "The laminates --substrate takes by name, one a row: er and tand at the frequency f they "
                    "are stated at, the usual heights and a description; with --substrates FILE that table's "
                    "first, as --substrate searches them. The shipped table is " +
                    shipped_relative_path() + " under the install prefix.";
  command.examples = {"tracecalc substrates", "tracecalc substrates --substrates my_laminates.csv --json"};
  command.options = {cli::text("substrates", "a CSV file of your own laminates, listed before the shipped table")};
  command.sweeps = false;
  command.run = [](const cli::Invocation& run) {
    cli::Results results;
    const cli::Case& c = run.cases.front();
    if (c.has("substrates")) {
      const std::string& path = c.text("substrates");
      // The file is read to its end before a row is added, and output is written only after both
      // tables, so a faulty file throws before anything is listed.
      add_rows(results, read_substrates_file(path), path);
    }
    const std::filesystem::path shipped = shipped_substrates_path();
    // With an error code, exists() reports a failed lookup as false instead of throwing, so an
    // unreachable table counts as a missing one.
    std::error_code ignored;
    if (std::filesystem::exists(shipped, ignored)) {
      add_rows(results, read_substrates_file(shipped), shipped_relative_path());
    } else if (!c.has("substrates")) {
      throw cli::UsageError("the shipped substrate table " + shipped_relative_path() +
                            " is missing under the install prefix; give a table with --substrates FILE");
    }
    cli::write_results(run.out, results, run.format);
    return 0;
  };
  return command;
}

// Starts with a blank, so that it can follow another sentence directly.
std::string laminates_help() {
  return " Laminates for --substrate: tracecalc substrates lists them (the table " + shipped_relative_path() +
         " under the install prefix).";
}

}  // namespace tracecalc
