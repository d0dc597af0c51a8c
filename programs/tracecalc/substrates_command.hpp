// `tracecalc substrates`: the laminates --substrate knows, one a row (the
// user's own table from --substrates first, then the shipped one), as a
// table, CSV or JSON; and the sentence of the line commands' help that
// points to it.
#pragma once

#include <string>

#include "cli/command.hpp"

namespace tracecalc {

cli::Command substrates_command();

/// " Laminates for --substrate: tracecalc substrates lists them (the table
/// share/rfkit/tracecalc/substrates.csv under the install prefix)."
std::string laminates_help();

}  // namespace tracecalc
