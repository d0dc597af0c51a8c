// The pi pad between two unequal terminations: its minimum loss and the
// three resistors for one loss. Every formula runs in checked 32-bit reals,
// one rounded operation after another in the order written, so a zero
// impedance, a zero step or a loss of 0 dB raises its arithmetic failure
// instead of printing an infinity.
#pragma once

#include <cstdint>

#include "console/checked_real.hpp"

namespace lossnet {

using console::Real;

/// The resistors of one table row, in ohms.
struct PadRow {
  Real R1;  ///< shunt resistor at the Z1 side
  Real R2;  ///< series resistor
  Real R3;  ///< shunt resistor at the Z2 side
};

/// 20·log10(√r + √(r − 1)) with r = Z1 / Z2, in dB; Z1 is the larger one.
Real minimum_loss(Real Z1, Real Z2);

/// The table's first loss: a start below the minimum loss is raised just
/// above it, so that the first row is realisable.
Real table_start(Real Lmin, Real start);

/// ((stop − start) / step + 1.0) truncated toward zero; below 1 means no row.
std::int32_t row_count(Real start, Real stop, Real step);

/// The pad for the loss L (dB) between Z1 and Z2.
PadRow pad_row(Real Z1, Real Z2, Real L);

}  // namespace lossnet
