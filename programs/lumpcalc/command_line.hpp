// lumpcalc's command line: reactance, resonance, loss resistances from Q and
// the series/parallel conversions, one command each, on the dialogue's
// routines (MHz, nH, pF, ohms).
#pragma once

namespace lumpcalc {

/// Runs the command line (argv as main gets it); returns the exit status.
int run_command_line(int argc, char** argv);

}  // namespace lumpcalc
