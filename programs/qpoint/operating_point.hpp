// The operating point of an NPN RF stage whose base current comes from a
// PNP bias device driven by the divider R1 (to ground) / R2 (to VCC).
// Checked 32-bit reals throughout: a zero gain or R1 + R2 = 0 raises the
// division by zero rather than giving an infinite current.
#pragma once

#include "console/checked_real.hpp"

namespace qpoint {

using console::Real;

/// What the user types: the supply, the bias device, the RF gain, the resistors.
struct Circuit {
  Real VCC;  ///< supply, V
  Real VBE;  ///< base-emitter voltage of the bias device, V
  Real Bb;   ///< current gain of the bias device
  Real Brf;  ///< current gain of the RF device
  Real R1;   ///< divider resistor to ground, ohms
  Real R2;   ///< divider resistor to VCC, ohms
  Real R3;   ///< collector resistor, ohms
};

struct OperatingPoint {
  Real V;    ///< the drop across R3: the divider's drop below VCC less VBE, V
  Real Rth;  ///< divider resistance seen from the bias device's base, ohms
  Real Req;  ///< equivalent resistance setting the collector current, ohms
  Real Ic;   ///< RF collector current, A
  Real Vce;  ///< RF collector-emitter voltage, V
};

/// The dialogue's figures, in its 32-bit arithmetic: Vce = VCC - Ic R3,
/// though Req counts Ic (1 + 1/Brf) through R3.
OperatingPoint operating_point(const Circuit& circuit);

/// The circuit in double precision (the same inputs, in V and ohms).
struct CircuitValues {
  double VCC, VBE, Bb, Brf, R1, R2, R3;
};

struct OperatingPointValues {
  double V, Rth, Req, Ic, Vce;  ///< V, ohms, ohms, A, V
};

/// The operating point with the Vce that Req implies: R3 carries the RF
/// collector current and the RF base current the bias device draws from
/// the collector node, Ic (1 + 1/Brf), so Vce = VCC - Ic (1 + 1/Brf) R3.
OperatingPointValues operating_point_with_base_current(const CircuitValues& circuit);

}  // namespace qpoint
