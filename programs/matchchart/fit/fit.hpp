// The values of a chosen sequence of sections that make the worst VSWR
// against Z0 over the load's points as small as it can be. The search is
// global and repeatable: an even sample of the whole box of bounds (log
// scale for C, L, R and n, linear for line lengths over a full period) and
// local descents from the best of it (see global_search), with a record of
// every local optimum found. Same input, same answer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "programs/matchchart/fit/network.hpp"

namespace matchchart {

/// A closed range of physical values for one quantity.
struct Bounds {
  double low = 0;
  double high = 0;
};

struct FitBounds {
  Bounds C{0.1, 10000};  ///< pF
  Bounds L{0.001, 100};  ///< uH (1 nH to 100 uH)
  Bounds R{0.1, 100000};  ///< ohms
  Bounds n{0.01, 100};   ///< impedance ratio
  /// Inches; a high end of 0 means one wavelength on the line at the lowest
  /// frequency of the load.
  Bounds len{0, 0};
};

struct FitOptions {
  FitBounds bounds;
  std::uint64_t seed = 1;
  /// The search ends once every point's VSWR is at or below this; 0 for no
  /// goal (the search runs all its starts).
  double target_vswr = 0;
  /// Called now and then while the search runs (see SearchSettings).
  std::function<void(int descents_done, int descents)> checkpoint;
};

/// A network and what it does to every point.
struct NetworkAnswer {
  Network network;
  std::vector<std::vector<Impedance>> trace;  ///< network_trace
  std::vector<double> vswr;                   ///< at the source side, per point
  double worst_vswr = 0;
};

/// One local optimum of the search, in the answer's 32-bit values.
struct LocalFit {
  Network network;
  double worst_vswr = 0;  ///< in the section arithmetic
  int starts = 0;         ///< the descents that ended there
};

/// What the search did: the sample of the whole box, the descents from its
/// best points and every distinct local optimum they reached, the best
/// first.
struct SearchRecord {
  int samples = 0;
  int starts = 0;
  int subset_points = 0;  ///< the points searched through (0: all of them)
  int finished = 0;       ///< the optima then finished over all points
  long evaluations = 0;
  bool stopped_early = false;  ///< the target was met before every start ran
  bool perfect = false;        ///< it stopped at |G| 1e-6 or less everywhere, which no network betters
  std::vector<LocalFit> optima;
};

/// The network's impedances and VSWR against Z0. A section that raises an
/// arithmetic fault gives an infinite VSWR at every point.
NetworkAnswer evaluate_network(const Network& network, const std::vector<LoadPoint>& points, double Z0);

/// Fits the free values of `sections` (their fixed values, a line's Zl, v and
/// stub, are kept). Throws std::invalid_argument for an empty network, one of
/// more than four sections, empty points or bounds that are not a range.
NetworkAnswer fit_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                          const FitOptions& options = {});
/// The same with the search's record.
NetworkAnswer fit_network(const Network& sections, const std::vector<LoadPoint>& points, double Z0,
                          const FitOptions& options, SearchRecord& record);

/// |G| for a VSWR at or above 1: (s - 1)/(s + 1).
double reflection_of_vswr(double vswr);

/// The bounds of one quantity of one section for these points.
Bounds parameter_bounds(const FitBounds& bounds, SectionParameter parameter, const SectionValues& fixed,
                       const std::vector<LoadPoint>& points);

}  // namespace matchchart
