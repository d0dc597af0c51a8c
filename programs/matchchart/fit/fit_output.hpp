// A fit's answer written in one of the command line's three formats: the
// aligned table for people, CSV with one row per load point, and one JSON
// object holding the network, the points and the worst case.
#pragma once

#include <iosfwd>

#include <vector>

#include "programs/matchchart/fit/fit_outcome.hpp"
#include "programs/matchchart/fit/topology_choice.hpp"

namespace matchchart {

void write_fit_table(std::ostream& out, const FitRequest& request, const FitOutcome& outcome);
void write_fit_csv(std::ostream& out, const FitRequest& request, const FitOutcome& outcome);
/// With `ranking` (--network auto), the document has "ranking" too.
void write_fit_json(std::ostream& out, const FitRequest& request, const FitOutcome& outcome,
                    const std::vector<RankedLadder>& ranking = {});
/// The best ten ladders of --network auto, before the best one's table.
void write_ranking_table(std::ostream& out, const FitRequest& request, const std::vector<RankedLadder>& ranking);

}  // namespace matchchart
