// Every format carries the same figures: the fitted values in the
// dialogue's units, the impedance and VSWR at the source side per point,
// the worst VSWR; before and after, the load's |G|, VSWR and return loss and
// the matched input's |G|, VSWR, return loss and mismatch loss, per point and
// at each side's worst; then the standard-value network and the lossy
// figures when they were asked for, and the notes on the fit. A VSWR that is
// not finite is "inf" in CSV and null in JSON.
#include "programs/matchchart/fit/fit_output.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "cli/writers.hpp"
#include "programs/matchchart/fit/section_text.hpp"

namespace matchchart {
namespace {

/// Which arithmetic gave a network's figures: the ideal and standard-value
/// networks are worked as the dialogue works them, the lossy one in double
/// precision complex arithmetic with a series loss of |X|/Q in each part.
const char* const kSectionModel = "section arithmetic, 32-bit";
// Both texts are part of the output, in the JSON "model" fields and the CSV model columns, so
// rewording them changes what readers of those formats see.
const char* const kLossyModel = "parts of finite Q, double precision";

// JSON has no way to write infinity or NaN as a number, so such a value becomes null and its key
// stays in place.
cli::Json finite_or_null(double value) { return std::isfinite(value) ? cli::Json(value) : cli::Json(nullptr); }

/// The figures of one side of one point as fields: "G", "VSWR", "RL" and
/// "ML" (dB) with `prefix` before each name; a figure without a finite
/// value is left out.
void set_figures(cli::Row& row, const std::string& prefix, const ReflectionFigures& f, bool mismatch) {
  // |G| is set unconditionally, while the other figures are optionals that may be empty. Callers
  // pass `mismatch` as true for the matched side and false for the load.
  row.set(prefix + "G", f.gamma);
  if (f.vswr) row.set(prefix + "VSWR", *f.vswr);
  if (f.return_loss_dB) row.set(prefix + "RL", *f.return_loss_dB, "dB");
  if (mismatch && f.mismatch_loss_dB) row.set(prefix + "ML", *f.mismatch_loss_dB, "dB");
}

// The JSON counterpart of set_figures, without a prefix. An absent figure writes nothing at all,
// so a value already stored under the same key survives; answer_json and lossy_json depend on that
// for "VSWR".
void put_figures(cli::Json& object, const ReflectionFigures& f, bool mismatch) {
  object["G"] = f.gamma;
  if (f.vswr) object["VSWR"] = *f.vswr;
  if (f.return_loss_dB) object[cli::field_key("RL", "dB")] = *f.return_loss_dB;
  if (mismatch && f.mismatch_loss_dB) object[cli::field_key("ML", "dB")] = *f.mismatch_loss_dB;
}

/// {"load": {F, G, VSWR, RL}, "matched": {F, G, VSWR, RL, ML}} at each side's worst point.
cli::Json worst_json(const MatchFigures& figures) {
  cli::Json worst;
  // The two indices are found separately, so the load may be worst at one frequency and the
  // matched input at another. That is why each object carries its own F.
  const PointFigures& load = figures.points[figures.worst_load];
  const PointFigures& matched = figures.points[figures.worst_matched];
  cli::Json a, b;
  // Narrowing takes the frequency back to 32 bits, the same type that answer_json passes for its
  // rows. A float such as 433.92 widened to double is really about 433.9200134.
  a[cli::field_key("F", "MHz")] = cli::json_number(static_cast<float>(load.F));
  put_figures(a, load.load, false);
  b[cli::field_key("F", "MHz")] = cli::json_number(static_cast<float>(matched.F));
  put_figures(b, matched.matched, true);
  worst["load"] = std::move(a);
  worst["matched"] = std::move(b);
  return worst;
}

// The unit is attached only to a real value; a missing one is a bare "-".
std::string optional_text(const std::optional<double>& value, const char* unit) {
  return value ? general(*value) + unit : std::string("-");
}

/// "the load's worst: |G| 0.48, VSWR 2.86, return loss 6.34 dB at 200 MHz".
void write_worst_lines(std::ostream& out, const MatchFigures& figures) {
  // Like worst_json, this reads two separate worst points, so the two lines can name different
  // frequencies.
  const PointFigures& load = figures.points[figures.worst_load];
  const PointFigures& matched = figures.points[figures.worst_matched];
  out << "before, the load's worst:  |G| " << general(load.load.gamma) << ", VSWR "
      << optional_text(load.load.vswr, "") << ", return loss " << optional_text(load.load.return_loss_dB, " dB")
      << " at " << general(load.F) << " MHz\n";
  out << "after, the input's worst:  |G| " << general(matched.matched.gamma) << ", VSWR "
      << optional_text(matched.matched.vswr, "") << ", return loss "
      << optional_text(matched.matched.return_loss_dB, " dB") << ", mismatch loss "
      << optional_text(matched.matched.mismatch_loss_dB, " dB") << " at " << general(matched.F) << " MHz\n";
}

// Puts all the notes into one CSV cell: "a" and "b" become "a; b", and an empty list gives an
// empty text.
std::string joined_notes(const FitVerdict& verdict) {
  std::string text;
  for (const std::string& note : verdict.notes) text += (text.empty() ? "" : "; ") + note;
  return text;
}

// The array keeps the network's own order, from the load toward the source, and a reader has to
// keep it too, since the same parts in another order are a different network.
cli::Json network_json(const Network& network) {
  cli::Json sections = cli::Json::array();
  for (const NetworkSection& s : network) {
    cli::Json object;
    object["section"] = section_name(s.kind);
    // The key joins the parameter's name and its unit. A length goes out through exact_length, as
    // it does in the table, the CSV and the notes, so that every output agrees on it: 30 in is
    // written as about 29.9792. The other values are passed on as stored.
    for (SectionParameter q : section_parameters(s.kind))
      object[cli::field_key(parameter_name(q), parameter_unit(q))] =
          q == SectionParameter::len ? cli::Json(exact_length(s.values.length)) : cli::json_number(parameter_value(s.values, q));
    // The stub kind is held as a single character and is written as a one-letter string, for shunt
    // lines only.
    if (s.kind == SectionKind::ShuntLine) object["stub"] = std::string(1, s.values.stub);
    sections.push_back(std::move(object));
  }
  return sections;
}

// Used for the ideal and the standard-value network alike, so both have the same layout. The
// answer's VSWRs, its last trace and the figures must hold one entry for each point, in the order
// of the points, because all of them are read with the same index.
cli::Json answer_json(const NetworkAnswer& answer, const std::vector<LoadPoint>& points, float Z0,
                      const MatchFigures& figures) {
  cli::Json object;
  object["model"] = kSectionModel;
  object[cli::field_key("Z0", "ohms")] = cli::json_number(Z0);
  object["network"] = network_json(answer.network);
  cli::Json rows = cli::Json::array();
  for (std::size_t i = 0; i < points.size(); ++i) {
    cli::Json row;
    row[cli::field_key("F", "MHz")] = cli::json_number(points[i].F);
    // Without a trace there are no impedances, so R and X are left out, while the row and its VSWR
    // are still written.
    if (!answer.trace.empty()) {
      row[cli::field_key("R", "ohms")] = cli::json_number(answer.trace.back()[i].R);
      row[cli::field_key("X", "ohms")] = cli::json_number(answer.trace.back()[i].X);
    }
    // Written before put_figures on purpose. That call replaces this value when the matched side
    // has a VSWR of its own, and otherwise leaves this one, null if it is not finite, in place.
    row["VSWR"] = finite_or_null(answer.vswr[i]);
    const PointFigures& f = figures.points[i];
    // The load's figures share the row with the matched input's, so they carry a "load_" prefix to
    // keep the bare names for the matched side.
    row["load_G"] = f.load.gamma;
    if (f.load.vswr) row["load_VSWR"] = *f.load.vswr;
    if (f.load.return_loss_dB) row[cli::field_key("load_RL", "dB")] = *f.load.return_loss_dB;
    put_figures(row, f.matched, true);
    rows.push_back(std::move(row));
  }
  object["points"] = std::move(rows);
  object["worst_vswr"] = finite_or_null(answer.worst_vswr);
  object["worst"] = worst_json(figures);
  return object;
}

// Takes the figures from the lossy evaluation. Its rows have a loss that the other networks' rows
// lack, and no load figures, which the ideal network's rows already give.
cli::Json lossy_json(const LossyAnswer& lossy, PartQuality quality, const MatchFigures& figures) {
  cli::Json object;
  object["model"] = kLossyModel;
  // A Q that is not finite is left out, not written as null, so a missing key is how a reader
  // learns of it.
  if (std::isfinite(quality.QL)) object["QL"] = quality.QL;
  if (std::isfinite(quality.QC)) object["QC"] = quality.QC;
  cli::Json rows = cli::Json::array();
  for (const LossyPoint& p : lossy.points) {
    cli::Json row;
    row[cli::field_key("F", "MHz")] = cli::json_number(static_cast<float>(p.F));
    row[cli::field_key("R", "ohms")] = finite_or_null(p.R);
    row[cli::field_key("X", "ohms")] = finite_or_null(p.X);
    row["VSWR"] = finite_or_null(p.vswr);
    row[cli::field_key("loss", "dB")] = finite_or_null(p.loss_dB);
    // The size of the array is the index of the current point only as long as the row has not been
    // pushed yet, so this line must stay ahead of push_back.
    put_figures(row, figures.points[rows.size()].matched, true);
    rows.push_back(std::move(row));
  }
  object["points"] = std::move(rows);
  object["worst_vswr"] = finite_or_null(lossy.worst_vswr);
  object[cli::field_key("worst_loss", "dB")] = finite_or_null(lossy.worst_loss_dB);
  // The same figure as the key before it, under a second name; the two must be kept equal.
  object["worstLoss"] = finite_or_null(lossy.worst_loss_dB);  // the name the matching page reads
  object["worst"] = worst_json(figures);
  return object;
}

/// One network's values and its table of points.
void write_network_table(std::ostream& out, const NetworkAnswer& answer, const std::vector<LoadPoint>& points,
                         const std::string& heading, const MatchFigures& figures) {
  out << heading << " (from the load toward the source):\n";
  // Lists the sections numbered from 1, the numbering that the notes use when they name a section.
  for (std::size_t s = 0; s < answer.network.size(); ++s)
    out << "  " << s + 1 << "  " << section_name(answer.network[s].kind) << "  " << section_text(answer.network[s]) << "\n";
  cli::Results rows;
  for (std::size_t i = 0; i < points.size(); ++i) {
    cli::Row& row = rows.add_row();
    row.set("F", points[i].F, "MHz");
    if (!answer.trace.empty()) {
      row.set("R", answer.trace.back()[i].R, "ohms");
      row.set("X", answer.trace.back()[i].X, "ohms");
    }
    row.set("VSWR", answer.vswr[i]);
    const PointFigures& f = figures.points[i];
    // The matched input takes the plain column names and the load the prefixed ones, as in the
    // JSON rows.
    set_figures(row, "", f.matched, true);
    set_figures(row, "load_", f.load, false);
  }
  out << "\n";
  cli::write_table(out, rows);
  out << "worst VSWR " << general(answer.worst_vswr) << "\n";
  write_worst_lines(out, figures);
}

/// "searched: 2048 samples over the whole box, 48 descents, 5 local optima;
/// the best reached by 31 descents".
std::string search_text(const SearchRecord& search) {
  // Builds one line from up to four parts: the samples and descents, the subset of points if one
  // was used, the local optima, and the reason for an early stop.
  std::string text = "searched: " + std::to_string(search.samples) + " samples over the whole box, " +
                     std::to_string(search.starts) + (search.starts == 1 ? " descent" : " descents");
  // A positive count means that the descents ran on part of the points and that only the best of
  // them were then finished over all the points. With zero the clause is left out.
  if (search.subset_points > 0)
    text += " through " + std::to_string(search.subset_points) + " of the points, the best " +
            std::to_string(search.finished) + " finished over all";
  text += ", " + std::to_string(search.optima.size()) +
          (search.optima.size() == 1 ? " local optimum" : " distinct local optima");
  if (!search.optima.empty()) {
    // The optima are taken to be sorted with the best first, so the front entry tells how many
    // descents arrived at the best result.
    const int best = search.optima.front().starts;
    text += "; the best reached by " + std::to_string(best) + (best == 1 ? " descent" : " descents");
  }
  // A perfect match is reported ahead of an early stop, so when both flags are set only the first
  // reason is printed.
  if (search.perfect) text += "; stopped at a match no network betters (|G| 1e-6 or less)";
  else if (search.stopped_early) text += "; stopped once the target was met";
  return text;
}

// Gives the two stop flags separately, unlike search_text, which prints one reason at most. It
// also lists every local optimum with its network, where the text only counts them.
cli::Json search_json(const SearchRecord& search) {
  cli::Json object;
  object["samples"] = search.samples;
  object["descents"] = search.starts;
  object["evaluations"] = search.evaluations;
  object["stopped_early"] = search.stopped_early;
  object["perfect_match"] = search.perfect;
  cli::Json optima = cli::Json::array();
  for (const LocalFit& o : search.optima) {
    cli::Json entry;
    entry["worst_vswr"] = finite_or_null(o.worst_vswr);
    entry["descents"] = o.starts;
    entry["network"] = network_json(o.network);
    optima.push_back(std::move(entry));
  }
  object["local_optima"] = std::move(optima);
  return object;
}

}  // namespace

// Writes the ideal network first, then the search line, and then only the blocks that the outcome
// holds. The request must be the one that the outcome was computed from: series, quality and
// tolerance are read from it without a check, on the strength of compute_fit filling each result
// only when its option was given.
void write_fit_table(std::ostream& out, const FitRequest& request, const FitOutcome& outcome) {
  const std::vector<LoadPoint>& points = request.points;
  out << "Z0 = " << cli::shortest_text(request.Z0) << " ohms, " << points.size()
      << (points.size() == 1 ? " point" : " points")
      << (request.load_name.empty() ? "" : " from " + request.load_name) << "\n\n";
  write_network_table(out, outcome.ideal, points, "fitted network", outcome.figures);
  out << search_text(outcome.search) << "\n";
  // The standard parts get the same table as the fitted network, so that the two can be compared
  // row by row.
  if (outcome.standard) {
    out << "\n";
    write_network_table(out, *outcome.standard, points, std::string(e_series_name(*request.series)) + " standard parts",
                        *outcome.standard_figures);
  }
  if (outcome.lossy) {
    const PartQuality& quality = *request.quality;
    out << "\nwith parts of finite Q";
    // Only a finite Q is named in the heading, the same rule as in the JSON.
    if (std::isfinite(quality.QL)) out << ", QL = " << general(quality.QL);
    if (std::isfinite(quality.QC)) out << ", QC = " << general(quality.QC);
    out << " (series loss |X|/Q):\n\n";
    cli::Results rows;
    for (const LossyPoint& p : outcome.lossy->points) {
      cli::Row& row = rows.add_row();
      row.set("F", p.F, "MHz");
      row.set("R", p.R, "ohms");
      row.set("X", p.X, "ohms");
      row.set("VSWR", p.vswr);
      // A loss that is not finite sets no value in this row, and the summary line below shows "-"
      // for such a worst loss.
      if (std::isfinite(p.loss_dB)) row.set("loss", p.loss_dB, "dB");
      // Here add_row has already counted the current row, so its index is size() - 1; lossy_json
      // uses size() because it pushes the row last.
      set_figures(row, "", outcome.lossy_figures->points[rows.size() - 1].matched, true);
    }
    cli::write_table(out, rows);
    out << "worst VSWR " << general(outcome.lossy->worst_vswr) << ", worst loss "
        << (std::isfinite(outcome.lossy->worst_loss_dB) ? general(outcome.lossy->worst_loss_dB) + " dB" : "-")
        << "\n";
  }
  if (outcome.tolerance) {
    const ToleranceFigures& t = *outcome.tolerance;
    const PartTolerance& p = *request.tolerance;
    // Tolerances are held as fractions and shown as percentages: 0.05 is printed as 5 %.
    out << "\nwith parts within L " << general(100 * p.L) << " %, C " << general(100 * p.C) << " %, R "
        << general(100 * p.R) << " % of their values (the network to build"
        << (request.quality ? ", lossy" : "") << "):\n";
    out << "  the worst of " << t.corners << (t.corners == 1 ? " corner" : " corners") << ": VSWR "
        << general(t.worst_corner_vswr) << "\n";
    // The seed is printed along with the number of draws, since a random result can be repeated
    // only if both are known.
    out << "  " << t.draws << " draws (seed " << t.seed << "): 95th percentile of the worst VSWR "
        << general(t.percentile_95_vswr);
    // The yield is a fraction that may be absent. When present, 0.93 is printed as 93 % and the
    // target it refers to is named with it.
    if (t.yield) out << ", yield " << general(100 * *t.yield) << " % at VSWR " << general(request.fit.target_vswr) << " or better";
    out << "\n";
  }
  if (!outcome.verdict.notes.empty()) out << "\n";
  for (const std::string& note : outcome.verdict.notes) out << "note: " << note << "\n";
}

// Passes 0 as the fit number, which leaves out the "fit" column for a file that holds one fit.
void write_fit_csv(std::ostream& out, const FitRequest& request, const FitOutcome& outcome) {
  cli::Results rows;
  add_fit_csv_rows(rows, request, outcome, 0);
  cli::write_csv(out, rows);
}

// Adds one row for each point to rows that the caller owns, so several fits can go into one file.
// The section values do not change with frequency but are repeated in each row, which makes every
// row complete in itself.
void add_fit_csv_rows(cli::Results& rows, const FitRequest& request, const FitOutcome& outcome, std::size_t fit) {
  for (std::size_t i = 0; i < request.points.size(); ++i) {
    cli::Row& row = rows.add_row();
    // Numbers from 1 upward tell the fits of a shared file apart; 0 stands for no number.
    if (fit > 0) row.set("fit", static_cast<double>(fit));
    row.set("F", request.points[i].F, "MHz");
    row.set("model", std::string(kSectionModel));
    if (outcome.lossy) row.set("lossy model", std::string(kLossyModel));
    // Adds one network's values, impedance and VSWR to the current row. The prefix is empty for
    // the ideal network and the series name for the standard one, which keeps their columns apart.
    auto add = [&](const std::string& prefix, const NetworkAnswer& a) {
      // The section number is part of the column name, so two capacitors do not collide: a series
      // L followed by a shunt C gives L1 and C2.
      for (std::size_t s = 0; s < a.network.size(); ++s)
        for (SectionParameter q : free_parameters(a.network[s].kind))
          row.set(prefix + parameter_name(q) + std::to_string(s + 1),
                  q == SectionParameter::len ? exact_length(a.network[s].values.length)
                                             : static_cast<double>(parameter_value(a.network[s].values, q)),
                  parameter_unit(q));
      if (!a.trace.empty()) {
        row.set(prefix + "R", a.trace.back()[i].R, "ohms");
        row.set(prefix + "X", a.trace.back()[i].X, "ohms");
      }
      // CSV cells can hold text, so a VSWR that is not finite is spelled out here, where the JSON
      // has null.
      row.set(prefix + "VSWR", std::isfinite(a.vswr[i]) ? cli::Cell(a.vswr[i]) : cli::Cell(std::string("inf")));
    };
    set_figures(row, "load_", outcome.figures.points[i].load, false);
    add("", outcome.ideal);
    set_figures(row, "", outcome.figures.points[i].matched, true);
    if (outcome.standard) {
      const std::string prefix = std::string(e_series_name(*request.series)) + " ";
      add(prefix, *outcome.standard);
      set_figures(row, prefix, outcome.standard_figures->points[i].matched, true);
    }
    if (outcome.lossy) {
      const LossyPoint& p = outcome.lossy->points[i];
      row.set("lossy R", p.R, "ohms");
      row.set("lossy X", p.X, "ohms");
      row.set("lossy VSWR", p.vswr);
      // A loss that is not finite becomes an empty cell with the column still set for this row.
      row.set("loss", std::isfinite(p.loss_dB) ? cli::Cell(p.loss_dB) : cli::Cell(std::string("")), "dB");
      set_figures(row, "lossy ", outcome.lossy_figures->points[i].matched, true);
    }
    // The notes belong to the whole fit and are therefore repeated in the row of every point.
    if (!outcome.verdict.notes.empty()) row.set("note", joined_notes(outcome.verdict));
    if (outcome.verdict.failed) row.fail(outcome.verdict.notes.back());
  }
}

// Limits the printed table only; fit_json writes the ranking in full.
constexpr std::size_t kRankingShown = 10;

// Prints the first entries in the order given and does no sorting, so the ranking must arrive
// already sorted in the way the heading says.
void write_ranking_table(std::ostream& out, const FitRequest& request, const std::vector<RankedLadder>& ranking) {
  // The smaller of the two counts is named, so with three ladders the line says "the best 3" and
  // not 10.
  out << "every ladder fitted: " << ranking.size() << "; the best " << std::min(kRankingShown, ranking.size())
      << ", by the worst VSWR of the network to build"
      << (request.series ? std::string(" (") + e_series_name(*request.series) + " parts)" : std::string())
      << ", then by the number of parts:\n\n";
  cli::Results rows;
  for (std::size_t k = 0; k < ranking.size() && k < kRankingShown; ++k) {
    cli::Row& row = rows.add_row();
    row.set("rank", static_cast<double>(k + 1));
    row.set("network", network_text(ranking[k].network));
    row.set("parts", static_cast<double>(ranking[k].parts));
    row.set("fitted VSWR", ranking[k].fitted_vswr);
    // Without a series or a quality the network to build is the fitted one, and this column would
    // only repeat the one before it.
    if (request.series || request.quality) row.set("built VSWR", ranking[k].worst_vswr);
  }
  cli::write_table(out, rows);
  // A lead-in for the table of the best network, which the caller is to write next.
  out << "\nthe best:\n\n";
}

// The document is built by fit_json and only written here, so a caller that needs the object
// itself can have it without any output.
void write_fit_json(std::ostream& out, const FitRequest& request, const FitOutcome& outcome,
                    const std::vector<RankedLadder>& ranking) {
  cli::write_json_document(out, fit_json(request, outcome, ranking));
}

// The ideal network's fields form the top level of the document, and the ranking, search,
// standard, lossy and tolerance results are added to it as members. An option that was not asked
// for leaves its key out, so a reader should test for the key.
cli::Json fit_json(const FitRequest& request, const FitOutcome& outcome, const std::vector<RankedLadder>& ranking) {
  cli::Json document = answer_json(outcome.ideal, request.points, request.Z0, outcome.figures);
  if (!ranking.empty()) {
    cli::Json list = cli::Json::array();
    // Each ladder is given twice, as one line of text for display and as sections with their
    // values for further use.
    for (const RankedLadder& r : ranking) {
      cli::Json entry;
      entry["network"] = network_text(r.network);
      entry["parts"] = r.parts;
      entry["fitted_worst_vswr"] = finite_or_null(r.fitted_vswr);
      entry["built_worst_vswr"] = finite_or_null(r.worst_vswr);
      entry["sections"] = network_json(r.network);
      list.push_back(std::move(entry));
    }
    document["ranking"] = std::move(list);
  }
  document["search"] = search_json(outcome.search);
  if (outcome.standard) {
    // Has the same layout as the top level, plus the name of the series.
    cli::Json object = answer_json(*outcome.standard, request.points, request.Z0, *outcome.standard_figures);
    object["series"] = e_series_name(*request.series);
    document["standard"] = std::move(object);
  }
  if (outcome.lossy) document["lossy"] = lossy_json(*outcome.lossy, *request.quality, *outcome.lossy_figures);
  if (outcome.tolerance) {
    const ToleranceFigures& t = *outcome.tolerance;
    cli::Json object;
    // These stay fractions, as the key names say: 0.05 here is the 5 % of the table.
    object["L_fraction"] = request.tolerance->L;
    object["C_fraction"] = request.tolerance->C;
    object["R_fraction"] = request.tolerance->R;
    object["corners"] = t.corners;
    object["worst_corner_vswr"] = finite_or_null(t.worst_corner_vswr);
    // The corner is written as a full network, so the part values that give the worst VSWR can be
    // read off and tried.
    object["worst_corner"] = network_json(t.worst_corner);
    object["draws"] = t.draws;
    object["seed"] = t.seed;
    object["percentile_95_worst_vswr"] = finite_or_null(t.percentile_95_vswr);
    if (t.yield) object["yield"] = *t.yield;
    document["tolerance"] = std::move(object);
  }
  // Tests whether there is an answer, not whether it is yes: a missed target still writes both
  // keys, with target_met false.
  if (outcome.target_met) {
    document["target_vswr"] = request.fit.target_vswr;
    document["target_met"] = *outcome.target_met;
  }
  if (!outcome.verdict.notes.empty()) document["notes"] = outcome.verdict.notes;
  if (outcome.verdict.failed) document["error"] = outcome.verdict.notes.back();
  return document;
}

}  // namespace matchchart
