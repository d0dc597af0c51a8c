// Conversion between a series and a parallel resistance-reactance pair (SP
// and PS). The pairs are equivalent at one frequency; all values in ohms.
#pragma once

#include "console/checked_real.hpp"

namespace lumpcalc {

using console::Real;

struct SeriesPair {
  Real Rs;
  Real Xs;
};

struct ParallelPair {
  Real Rp;
  Real Xp;
};

/// s = Xs x Xs + Rs x Rs; Rp = s / Rs; Xp = s / Xs. Rs or Xs of 0 fails.
ParallelPair series_to_parallel(Real Rs, Real Xs);

/// a = Rp x Rp; s = a + Xp x Xp; Xs = (a x Xp) / s; Rs = (Rp x Xp x Xp) / s.
/// Fails only when Rp and Xp are both 0.
SeriesPair parallel_to_series(Real Rp, Real Xp);

}  // namespace lumpcalc
