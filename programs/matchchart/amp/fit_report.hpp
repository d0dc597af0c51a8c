// The fitted amplifier written in the command line's three formats: the
// networks section by section, then per frequency the device alone, the
// fitted design and the standard-value one (GT, NF with the input network's
// loss, input and output VSWR, K and mu of the whole amplifier, the
// terminations and their stability margins), the worst figure of each and
// the notes. The table and CSV carry the rows; JSON is one object.
#pragma once

#include <iosfwd>

#include "cli/writers.hpp"
#include "programs/matchchart/amp/amplifier_fit.hpp"

namespace matchchart::amp {

void write_fit_report(std::ostream& out, cli::Format format, const AmpRequest& request, const AmplifierFitOutcome& outcome);

/// "gain", "noise", "flat".
const char* goal_name(Goal goal);

}  // namespace matchchart::amp
