// The topology chosen for the user: every ladder of the allowed kinds of
// part up to a number of sections (series and shunt sections in turn,
// starting with either), each fitted, ranked by the worst VSWR of the
// network to build and then by the number of parts.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/fit/network.hpp"

namespace matchchart {

struct LadderKinds {
  bool L = false, C = false, line = false, stub = false;
};

/// "L,C,line,stub" or some of them; throws std::invalid_argument naming a
/// word that is none of them.
LadderKinds ladder_kinds(const std::string& text);

/// Every ladder of 1 to `most` sections of these kinds, the shorter first;
/// each section takes `fixed` (a line's Zl, v, stub).
std::vector<Network> every_ladder(LadderKinds kinds, std::size_t most, const SectionValues& fixed);

/// One fitted ladder's place in the ranking.
struct RankedLadder {
  Network network;       ///< as fitted
  double worst_vswr = 0;  ///< of the network to build
  double fitted_vswr = 0;  ///< of the ideal fit
  std::size_t parts = 0;
  std::size_t index = 0;  ///< in the list fitted
};

/// Best first: the lower worst VSWR (equal within 1e-6 relative), then the
/// fewer parts, then the order fitted.
void rank_ladders(std::vector<RankedLadder>& ladders);

/// "shunt-C,series-L": the --network text of a network.
std::string network_text(const Network& network);

}  // namespace matchchart
