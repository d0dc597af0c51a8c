// S-parameters written as a version 1 two-port Touchstone file: "# MHz S RI
// R Z0" (or MA, angles in degrees), then a line per frequency, F S11 S21
// S12 S22, in the shortest text that reads back to the same double. The
// text only; writing it whole into a file is the caller's.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/touchstone/two_port_matrix.hpp"

namespace matchchart::touchstone {

enum class WrittenNumbers { RI, MA };

struct WrittenSample {
  double F = 0;  ///< MHz
  TwoPortMatrix S;
};

/// `comments` become "!" lines at the top. Every value must be finite.
std::string two_port_text(const std::vector<WrittenSample>& samples, double Z0, WrittenNumbers numbers,
                          const std::vector<std::string>& comments);

}  // namespace matchchart::touchstone
