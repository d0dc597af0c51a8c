// Pad formulas, each step on its own line in the order the results depend on.
#include "programs/lossnet/pad.hpp"

namespace lossnet {

Real minimum_loss(Real Z1, Real Z2) {
  Real r = Z1 / Z2;
  // The root of r − 1.0 comes first: a negative impedance fails here.
  Real a = console::sqrt(r - 1.0f);
  Real b = console::sqrt(r);
  Real p = console::pow(b + a, Real(2.0f));
  return console::log10(p) * 10.0f;
}

Real table_start(Real Lmin, Real start) {
  if (Lmin > start) return Lmin + 0.001f;
  return start;
}

std::int32_t row_count(Real start, Real stop, Real step) {
  return console::to_int32((stop - start) / step + 1.0f);
}

PadRow pad_row(Real Z1, Real Z2, Real L) {
  Real K = console::pow(Real(10.0f), L / 10.0f);
  Real s = console::sqrt((Z1 * Z2) / K);
  PadRow row;
  row.R2 = ((K - 1.0f) / 2.0f) * s;
  // K = 1 (a loss of 0 dB) has no pad: the division fails here.
  Real c = (1.0f + K) / (K - 1.0f);
  row.R1 = 1.0f / (c * (1.0f / Z1) - 1.0f / row.R2);
  row.R3 = 1.0f / (c * (1.0f / Z2) - 1.0f / row.R2);
  return row;
}

}  // namespace lossnet
