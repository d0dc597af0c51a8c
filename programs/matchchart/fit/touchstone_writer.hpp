// A fitted network written as Touchstone version 1 text: the two-port
// (.s2p: S11, S21, S12, S22 against Z0 at both ports, port 1 the source
// side) or the matched input's reflection with the load on port 2 (.s1p),
// in RI or MA form, at every frequency asked for. The text only; writing it
// whole into a file is the caller's.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/fit/two_port.hpp"

namespace matchchart {

enum class TouchstoneNumbers { RI, MA };

/// The load at one frequency of the file the fit read.
struct LoadSample {
  double F = 0;  ///< MHz
  Complex Z;     ///< ohms
};

/// `comments` become "!" lines at the top (one per entry).
std::string s2p_text(const Network& network, const std::vector<double>& frequencies, double Z0, PartQ q,
                     TouchstoneNumbers numbers, const std::vector<std::string>& comments);
std::string s1p_text(const Network& network, const std::vector<LoadSample>& load, double Z0, PartQ q,
                     TouchstoneNumbers numbers, const std::vector<std::string>& comments);

}  // namespace matchchart
