// How well a load is matched, before and after the network: at each point
// the magnitude of the reflection against Z0, the VSWR, the return loss and
// the mismatch loss, and the worst point of each side. Worked in double
// precision from the 32-bit impedances; a figure that has no finite value
// (the return loss of a perfect match, anything of a total reflection) is
// absent rather than infinite.
#pragma once

#include <optional>
#include <vector>

#include "programs/matchchart/fit/network.hpp"

namespace matchchart {

struct ReflectionFigures {
  double gamma = 0;                       ///< |(Z - Z0)/(Z + Z0)|
  std::optional<double> vswr;             ///< (1 + |G|)/(1 - |G|), for |G| < 1
  std::optional<double> return_loss_dB;   ///< -20 log10 |G|, for 0 < |G|
  std::optional<double> mismatch_loss_dB; ///< -10 log10 (1 - |G|^2), for |G| < 1
};

/// The figures of R + jX against Z0 > 0. An impedance of -Z0, or one that
/// is not finite, reflects totally: |G| = 1 with no other figure.
ReflectionFigures reflection_figures(double R, double X, double Z0);

struct PointFigures {
  double F = 0;  ///< MHz
  ReflectionFigures load;     ///< the load alone
  ReflectionFigures matched;  ///< at the network's input
};

struct MatchFigures {
  std::vector<PointFigures> points;
  std::size_t worst_load = 0;     ///< the point of the load's largest |G|
  std::size_t worst_matched = 0;  ///< the point of the matched input's largest |G|
};

/// `matched[i]` is the impedance at the network's input at point i; an
/// empty list (a network whose arithmetic faulted) reflects totally.
MatchFigures match_figures(const std::vector<LoadPoint>& points, const std::vector<Impedance>& matched,
                           double Z0);

}  // namespace matchchart
