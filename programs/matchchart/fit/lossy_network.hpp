// A network built of real parts: every inductor and capacitor with a finite
// quality factor, its loss a series resistance of |X|/Q. The impedances are
// worked in double precision complex arithmetic (the dialogue's sections
// have no loss), with the power lost in the parts carried along: a series
// part keeps the current, a shunt part the voltage.
#pragma once

#include <limits>
#include <vector>

#include "programs/matchchart/fit/network.hpp"

namespace matchchart {

struct PartQuality {
  double QL = std::numeric_limits<double>::infinity();  ///< of every inductor
  double QC = std::numeric_limits<double>::infinity();  ///< of every capacitor
};

struct LossyPoint {
  double F = 0;  ///< MHz
  double R = 0;
  double X = 0;
  double vswr = 0;
  /// 10 log10 of the power entering the network over the power reaching the
  /// load (resistors count too); NaN when the load takes no power.
  double loss_dB = 0;
};

struct LossyAnswer {
  std::vector<LossyPoint> points;
  double worst_vswr = 0;
  double worst_loss_dB = 0;  ///< NaN when some point has no loss figure
};

LossyAnswer evaluate_with_losses(const Network& network, const std::vector<LoadPoint>& points, double Z0,
                                 PartQuality quality);

}  // namespace matchchart
