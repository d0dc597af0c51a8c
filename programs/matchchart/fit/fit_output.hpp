// A fit's answer written in one of the command line's three formats: the
// aligned table for people, CSV with one row per load point, and one JSON
// object holding the network, the points and the worst case.
#pragma once

#include <iosfwd>

#include <vector>

#include "cli/writers.hpp"

#include "programs/matchchart/fit/fit_outcome.hpp"
#include "programs/matchchart/fit/topology_choice.hpp"

namespace matchchart {

void write_fit_table(std::ostream& out, const FitRequest& request, const FitOutcome& outcome);
void write_fit_csv(std::ostream& out, const FitRequest& request, const FitOutcome& outcome);
/// The CSV's rows added to `rows`, each with the fit's number when it is not 0.
void add_fit_csv_rows(cli::Results& rows, const FitRequest& request, const FitOutcome& outcome, std::size_t fit);
/// The JSON document of write_fit_json.
cli::Json fit_json(const FitRequest& request, const FitOutcome& outcome, const std::vector<RankedLadder>& ranking = {});
/// With `ranking` (--network auto), the document has "ranking" too.
void write_fit_json(std::ostream& out, const FitRequest& request, const FitOutcome& outcome,
                    const std::vector<RankedLadder>& ranking = {});
/// The best ten ladders of --network auto, before the best one's table.
void write_ranking_table(std::ostream& out, const FitRequest& request, const std::vector<RankedLadder>& ranking);

}  // namespace matchchart
