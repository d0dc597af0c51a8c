// The operating point, one intermediate per line in dependency order.
#include "programs/qpoint/operating_point.hpp"

namespace qpoint {

OperatingPoint operating_point(const Circuit& circuit) {
  const auto& [VCC, VBE, Bb, Brf, R1, R2, R3] = circuit;
  OperatingPoint op;
  Real t = R1 + R2;
  op.V = (R2 * VCC) / t - VBE;
  op.Rth = (R1 * R2) / t;
  op.Req = (1.0f / Brf + 1.0f) * R3 + (1.0f / (Bb * Brf)) * op.Rth;
  op.Ic = op.V / op.Req;
  op.Vce = VCC - op.Ic * R3;
  return op;
}

OperatingPointValues operating_point_with_base_current(const CircuitValues& circuit) {
  const auto& [VCC, VBE, Bb, Brf, R1, R2, R3] = circuit;
  OperatingPointValues op{};
  op.V = R2 * VCC / (R1 + R2) - VBE;
  op.Rth = R1 * R2 / (R1 + R2);
  const double r3_current_ratio = 1 + 1 / Brf;  // the current in R3 over Ic
  op.Req = r3_current_ratio * R3 + op.Rth / (Bb * Brf);
  op.Ic = op.V / op.Req;
  op.Vce = VCC - op.Ic * r3_current_ratio * R3;
  return op;
}

}  // namespace qpoint
