// A load at one frequency as the load entry holds it: the frequency and the
// impedance in the 32-bit values the dialogue stores, so that what is typed
// for the user, fitted or drawn is the number the dialogue would work with.
#pragma once

#include <cstddef>
#include <string>

#include "number_text/number_text.hpp"
#include "programs/matchchart/sections.hpp"

namespace matchchart {

/// The load entry takes 1 to 10 frequencies.
inline constexpr std::size_t kMostLoadPoints = 10;

struct LoadPoint {
  float F = 0;  ///< MHz
  Impedance Z;  ///< ohms
};

/// A value as it is typed for the user: the shortest text that reads back
/// to the same float ("435", "30.25", "1e-07").
inline std::string typed_number(float value) { return number_text::shortest(value); }

}  // namespace matchchart
