// What a fitted network's values say about the fit: a value pressed against
// a bound of its range (the topology asks for more than the range allows,
// or wants the part gone), a line or stub more than half a wavelength long
// at the centre frequency (a shorter one does the same there over a wider
// band), and a network that leaves the worst VSWR no better than the load's
// own, which is a failed fit.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/fit/fit.hpp"

namespace matchchart {

struct FitVerdict {
  std::vector<std::string> notes;  ///< in section order; the failure last
  bool failed = false;             ///< the network does not improve the match
};

/// `load_worst_vswr` is the load's own worst VSWR, `fitted` the network and
/// its figures as fitted within `bounds`.
FitVerdict judge_fit(const NetworkAnswer& fitted, const std::vector<LoadPoint>& points, const FitBounds& bounds,
                     double load_worst_vswr);

/// A note for each section whose removal changes no point's reflection
/// coefficient by more than 0.001: "section 3 (series-C) has no effect:
/// drop it".
std::vector<std::string> idle_section_notes(const Network& network, const std::vector<LoadPoint>& points, double Z0);

/// "0.1 pF", "100 uH", "1 nH", "4.7 kohms": a value given in the dialogue's
/// unit of `quantity`, written with the SI prefix that leaves 1 to 1000.
std::string bound_text(SectionParameter quantity, double value);

}  // namespace matchchart
