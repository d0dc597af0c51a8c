// "matchchart amp": a transistor's two-port file analysed for an amplifier
// at the frequencies asked for (stability, greatest gain, conjugate match,
// circles, noise), with the source- and load-plane charts on request, and
// with --input-network and --output-network both matching networks fitted.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace matchchart::amp {

/// matchchart's whole command line (argv as main gets it): "amp" here, the
/// rest (--load, --design, "fit") to the fit's command line.
int run_matchchart_command_line(int argc, char** argv);

/// The command with explicit streams; `arguments` follow "amp".
int run_amp_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace matchchart::amp
