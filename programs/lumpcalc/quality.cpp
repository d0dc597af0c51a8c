// Loss resistances from Q: Rse first, then Rpe from it, in checked 32-bit reals.
#include "programs/lumpcalc/quality.hpp"

namespace lumpcalc {

bool has_loss_resistances(Real Q) { return Q > 0.01f; }

LossResistances loss_resistances(Real Z, Real Q) {
  const Real Rse = Z / Q;
  const Real Rpe = (Q * Q + 1.0f) * Rse;
  return {Rse, Rpe};
}

}  // namespace lumpcalc
