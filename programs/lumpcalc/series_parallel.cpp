// Series-parallel conversion in checked 32-bit reals, with the common sum of
// squares formed once and the results divided out in the order written.
#include "programs/lumpcalc/series_parallel.hpp"

namespace lumpcalc {

ParallelPair series_to_parallel(Real Rs, Real Xs) {
  const Real s = Xs * Xs + Rs * Rs;
  const Real Rp = s / Rs;
  const Real Xp = s / Xs;
  return {Rp, Xp};
}

SeriesPair parallel_to_series(Real Rp, Real Xp) {
  const Real a = Rp * Rp;
  const Real s = a + Xp * Xp;
  const Real Xs = (a * Xp) / s;
  const Real Rs = (Rp * Xp * Xp) / s;
  return {Rs, Xs};
}

}  // namespace lumpcalc
