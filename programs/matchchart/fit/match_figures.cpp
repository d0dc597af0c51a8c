// The worst point is the first of the largest |G|, so that a tie names the
// lowest frequency of the list as given.
#include "programs/matchchart/fit/match_figures.hpp"

#include <cmath>

#include "portable_math/elementary.hpp"

namespace matchchart {

ReflectionFigures reflection_figures(double R, double X, double Z0) {
  ReflectionFigures f;
  double G = reflection_magnitude(R, X, Z0);
  if (!std::isfinite(R) || !std::isfinite(X) || !(G < 1)) {
    // An impedance with a negative resistance reflects more than it takes;
    // the figures of a passive port do not describe it.
    f.gamma = std::isfinite(G) ? G : 1;
    return f;
  }
  f.gamma = G;
  f.vswr = (1 + G) / (1 - G);
  if (G > 0) f.return_loss_dB = -20 * portable_math::log10(G);
  f.mismatch_loss_dB = -10 * portable_math::log10(1 - G * G);
  return f;
}

MatchFigures match_figures(const std::vector<LoadPoint>& points, const std::vector<Impedance>& matched,
                           double Z0) {
  MatchFigures figures;
  for (std::size_t i = 0; i < points.size(); ++i) {
    PointFigures p;
    p.F = points[i].F;
    p.load = reflection_figures(points[i].Z.R, points[i].Z.X, Z0);
    p.matched = i < matched.size() ? reflection_figures(matched[i].R, matched[i].X, Z0) : ReflectionFigures{1, {}, {}, {}};
    figures.points.push_back(p);
  }
  for (std::size_t i = 1; i < figures.points.size(); ++i) {
    if (figures.points[i].load.gamma > figures.points[figures.worst_load].load.gamma) figures.worst_load = i;
    if (figures.points[i].matched.gamma > figures.points[figures.worst_matched].matched.gamma)
      figures.worst_matched = i;
  }
  return figures;
}

}  // namespace matchchart
