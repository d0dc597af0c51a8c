// Stripline with a strip of finite thickness after Wheeler (1978), in double
// precision: a strip of width W and thickness t centred between two ground
// planes b apart, the thickness taken as a widening of the strip. Quoted
// accuracy 0.5 % for W'/(b − t) below 10 and t/b up to about 0.25. Lengths in
// any one unit.
#pragma once

#include <string>
#include <vector>

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// Impedance (ohms) of the strip in a dielectric of er. W and b must be
/// positive, t not negative and below b, er at least 1: anything else throws
/// std::domain_error with a message naming the value.
Real64 wheeler_stripline(Real64 W, Real64 b, Real64 t, Real64 er);

/// Warnings for inputs outside the model's quoted accuracy (empty inside).
std::vector<std::string> wheeler_validity_notes(Real64 W, Real64 b, Real64 t);

}  // namespace tracecalc
