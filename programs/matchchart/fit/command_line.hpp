// matchchart's command line: --help and --version; --load FILE, which starts
// the usual dialogue with the load entry answered from a Touchstone file;
// and "fit", which finds the values of a chosen network of sections for the
// worst-case VSWR, with standard parts, lossy parts and a report chart.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace matchchart {

/// Runs the command line (argv as main gets it); returns the exit status.
int run_command_line(int argc, char** argv);

/// The fit command with explicit streams; `arguments` follow "fit".
int run_fit_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace matchchart
