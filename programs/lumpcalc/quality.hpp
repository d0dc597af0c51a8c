// The equivalent loss resistances of a reactance with a given quality factor:
// Rse in series, Rpe in parallel. They are only worked out for Q above 0.01.
#pragma once

#include "console/checked_real.hpp"

namespace lumpcalc {

using console::Real;

struct LossResistances {
  Real Rse;  ///< Z / Q
  Real Rpe;  ///< (Q x Q + 1.0) x Rse
};

/// True when Q > 0.01 (strictly); a smaller Q skips the loss resistances.
bool has_loss_resistances(Real Q);

LossResistances loss_resistances(Real Z, Real Q);

}  // namespace lumpcalc
