// The two-tone relations, each formula in its own order and grouping: the
// products are formed before the sums, and 14.4 is the nearest 32-bit real.
#include "programs/twotone/intercept.hpp"

namespace twotone {

Real products_down_magnitude(Real entered) { return console::abs(entered); }

Real intercept_point(Real tone_level, Real products_down) {
  return (2.0f * tone_level + products_down) / 2.0f;
}

Real compression_level(Real intercept) { return intercept - 14.4f; }

Real input_level(Real output_level, Real gain) { return output_level - gain; }

bool clearly_below_compression(Real compression, Real output_level) {
  return compression - 1.0f > output_level;
}

Real level_for_products_down(Real intercept, Real products_down) {
  return (2.0f * intercept - products_down) / 2.0f;
}

Real products_down_at_level(Real intercept, Real required_level) {
  Real intercept_term = 2.0f * intercept;
  Real level_term = 2.0f * required_level;
  return intercept_term - level_term;
}

bool beyond_intercept(Real products_down) { return products_down <= 0.0f; }

}  // namespace twotone
