// tracecalc's second door: one command per structure (coplanar, stripline,
// microstrip, cpw) that analyses a geometry or, given a target impedance,
// synthesizes one, and writes each case as a row of a table, CSV or JSON.
// Started without arguments the program holds its dialogue instead.
#pragma once

namespace cli {
struct Program;
}

namespace tracecalc {

/// The commands, options and row routines of tracecalc's command line.
const cli::Program& command_line_program();

/// Parses the arguments, computes every case and writes the results;
/// returns the exit status (0, 1 when a row failed, 2 for a usage error).
int run_command_line(int argc, char** argv);

}  // namespace tracecalc
