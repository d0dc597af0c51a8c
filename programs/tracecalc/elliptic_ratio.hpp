// The ratio K(k)/K(k') of complete elliptic integrals of the first kind, in
// double precision, by the arithmetic-geometric mean: K(k) = pi/(2·M(1, k'))
// and K(k') = pi/(2·M(1, k)), so the ratio is M(1, k)/M(1, k'). This is the
// one routine the double-precision line models use for it.
#pragma once

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// K(k)/K(k') for a modulus 0 < k < 1. The complementary modulus k' is
/// formed from k; where a model knows k' more accurately than sqrt(1 - k²)
/// (k close to 1), it passes it with the two-argument form.
/// A modulus outside (0, 1) raises the arithmetic failure.
Real64 elliptic_ratio(Real64 k);

/// The same with the complementary modulus given (k² + k'² = 1).
Real64 elliptic_ratio(Real64 k, Real64 kp);

/// The arithmetic-geometric mean of two non-negative numbers.
Real64 arithmetic_geometric_mean(Real64 a, Real64 b);

}  // namespace tracecalc
