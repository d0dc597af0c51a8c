// The note of a product: two 2-character halves, taken from one table of 26
// codes, that tell which carriers take part (only the FO pair, only FA..FE,
// one FO with others, or both FO at +-1 with one or two named carriers).
#pragma once

#include <string_view>

#include "programs/carmix/search.hpp"

namespace carmix {

struct Note {
  std::string_view first_half;   ///< 2 characters
  std::string_view second_half;  ///< 2 characters
};

/// Depends only on the magnitudes of the coefficients.
Note product_note(const Coefficients& coefficients);

}  // namespace carmix
