// A figure with no finite value (a VSWR of a port with |S| >= 1) is left out
// of its row, so that no writer sees an infinity.
#include "programs/matchchart/amp/fit_report.hpp"

#include <cmath>
#include <ostream>

#include "programs/matchchart/amp/analysis_rows.hpp"
#include "programs/matchchart/fit/section_text.hpp"

namespace matchchart::amp {
namespace {

// For the flat goal the worst figure is a distance in dB from the band, not a gain. The empty
// string is reached only by a value outside the enumeration.
const char* worst_name(Goal goal) {
  switch (goal) {
    case Goal::Gain: return "worst GT";
    case Goal::Noise: return "worst NF";
    case Goal::Flat: return "worst distance outside the gain band";
  }
  return "";
}

// The noise and flat goals dereference min_gain_dB, so it must be set for them; the gain goal
// never reads it. For the flat goal it is the band's lower edge: 10 dB with a ripple of 1 dB reads
// as 10 to 11 dB.
std::string goal_text(const FitPart& fit) {
  switch (fit.goal) {
    case Goal::Gain: return "the largest worst transducer gain";
    case Goal::Noise: return "the least worst noise figure with GT >= " + general(*fit.min_gain_dB) + " dB";
    case Goal::Flat:
      return "every GT within " + general(*fit.min_gain_dB) + " to " + general(*fit.min_gain_dB + fit.ripple_dB) + " dB";
  }
  return "";
}

void set_finite(cli::Row& row, const std::string& name, double value, const char* unit = "") {
  if (std::isfinite(value)) row.set(name, value, unit);
}

// Adds one row per frequency, so calling it design by design keeps each design's rows together.
// NF, K and mu are set only where the point has them, and rows may therefore differ in their keys.
void add_rows(cli::Results& results, const std::string& design, const AmplifierDesign& d) {
  for (const AmplifierPoint& p : d.points) {
    cli::Row& row = results.add_row();
    row.set("design", design);
    row.set("F", p.F, "MHz");
    set_finite(row, "GT", p.GT_dB, "dB");
    if (p.NF_dB) set_finite(row, "NF", *p.NF_dB, "dB");
    // A lossless network's loss is 0 to rounding; it is shown as 0.
    set_finite(row, "input_loss", std::abs(p.input_loss_dB) < 1e-9 ? 0.0 : p.input_loss_dB, "dB");
    set_finite(row, "VSWR_in", p.input_vswr);
    set_finite(row, "VSWR_out", p.output_vswr);
    if (p.K) set_finite(row, "K", *p.K);
    if (p.mu) set_finite(row, "mu", *p.mu);
    set_polar(row, "GS", p.GammaS);
    set_polar(row, "GL", p.GammaL);
    set_finite(row, "margin_S", p.source_margin);
    set_finite(row, "margin_L", p.load_margin);
  }
}

// The standard-value design comes last and only if there is one; the request's series must then be
// set, as its name labels those rows. The JSON's worst figures use the same three names, so a
// reader can match them to the rows.
cli::Results rows_of(const AmpRequest& request, const AmplifierFitOutcome& outcome) {
  cli::Results results;
  add_rows(results, "device alone", outcome.alone);
  add_rows(results, "fitted", outcome.fitted);
  if (outcome.standard) add_rows(results, e_series_name(*request.fit->series), *outcome.standard);
  return results;
}

// The array keeps the network's own order, with the first element next to the source or the load
// and the last next to the device. Each section carries only the parameters its kind has, under
// keys with their units, such as C_pF.
cli::Json network_json(const Network& network) {
  cli::Json sections = cli::Json::array();
  for (const NetworkSection& s : network) {
    cli::Json section;
    section["section"] = section_name(s.kind);
    for (SectionParameter q : section_parameters(s.kind))
      section[cli::field_key(parameter_name(q), parameter_unit(q))] = cli::json_number(parameter_value(s.values, q));
    // Only 'O' means an open stub; any other value is written as shorted.
    if (s.kind == SectionKind::ShuntLine) section["stub"] = s.values.stub == 'O' ? "open" : "shorted";
    sections.push_back(std::move(section));
  }
  return sections;
}

void write_networks(std::ostream& out, const char* what, const AmplifierDesign& d) {
  out << what << "\n";
  out << "  input network, from the source toward the device:\n";
  for (std::size_t s = 0; s < d.input.size(); ++s)
    out << "    " << s + 1 << "  " << section_name(d.input[s].kind) << ": " << section_text(d.input[s]) << "\n";
  out << "  output network, from the load toward the device:\n";
  for (std::size_t s = 0; s < d.output.size(); ++s)
    out << "    " << s + 1 << "  " << section_name(d.output[s].kind) << ": " << section_text(d.output[s]) << "\n";
}

// A worst figure that is infinite or not a number prints as "none", where the JSON has null.
std::string worst_text(double worst) {
  if (!std::isfinite(worst)) return "none";
  return general(worst) + " dB";
}

}  // namespace

// The JSON builds a key from this name as well, so a changed spelling here also renames that key.
const char* goal_name(Goal goal) {
  switch (goal) {
    case Goal::Gain: return "gain";
    case Goal::Noise: return "noise";
    case Goal::Flat: return "flat";
  }
  return "";
}

// The request must hold a fit, since it is dereferenced at once. The rows are built once for all
// formats; CSV and JSON return early, and the text report is what remains.
void write_fit_report(std::ostream& out, cli::Format format, const AmpRequest& request, const AmplifierFitOutcome& outcome) {
  const FitPart& fit = *request.fit;
  cli::Results rows = rows_of(request, outcome);
  if (format == cli::Format::Csv) {
    cli::write_csv(out, rows);
    return;
  }
  if (format == cli::Format::Json) {
    cli::Json doc;
    doc["device"] = request.s2p;
    doc["goal"] = goal_name(fit.goal);
    doc[cli::field_key("Z0", "ohms")] = request.Z0;
    // Each inner pair starts with a string, so the JSON library takes the list as an object of
    // keys and values rather than an array.
    doc["fitted"] = {{"input_network", network_json(outcome.fitted.input)},
                     {"output_network", network_json(outcome.fitted.output)}};
    if (outcome.standard)
      doc["standard"] = {{"series", e_series_name(*fit.series)},
                         {"input_network", network_json(outcome.standard->input)},
                         {"output_network", network_json(outcome.standard->output)}};
    doc["points"] = cli::results_json(rows);
    cli::Json worst;
    auto put = [&](const char* name, const AmplifierDesign& d) {
      // JSON has no infinity. A null keeps the design's key in place, unlike the rows, where such
      // a figure is dropped.
      worst[name] = std::isfinite(d.worst) ? cli::Json(d.worst) : cli::Json(nullptr);
    };
    put("device alone", outcome.alone);
    put("fitted", outcome.fitted);
    if (outcome.standard) put(e_series_name(*fit.series), *outcome.standard);
    // The key follows the goal: worst_gain_dB, worst_noise_dB or worst_flat_dB.
    doc[std::string("worst_") + goal_name(fit.goal) + "_dB"] = std::move(worst);
    // Both verdicts are those of the one design that built() returns, not of every design listed.
    doc["goal_met"] = outcome.built().met;
    doc["stable"] = outcome.built().stable;
    doc["notes"] = outcome.notes;
    cli::write_json_document(out, doc);
    return;
  }
  out << "matchchart amp: " << request.s2p << ", Z0 = " << general(request.Z0) << " ohms; goal: " << goal_text(fit) << "\n";
  write_networks(out, "fitted:", outcome.fitted);
  // The joined heading is a temporary that lives until the call ends, so its c_str() stays valid
  // while the networks are written.
  if (outcome.standard) write_networks(out, (std::string("as built, ") + e_series_name(*fit.series) + ":").c_str(), *outcome.standard);
  out << "\n";
  cli::write_table(out, rows);
  out << "\n" << worst_name(fit.goal) << ": device alone " << worst_text(outcome.alone.worst) << ", fitted "
      << worst_text(outcome.fitted.worst);
  if (outcome.standard) out << ", " << e_series_name(*fit.series) << " " << worst_text(outcome.standard->worst);
  out << "\n";
  for (const std::string& note : outcome.notes) out << "note: " << note << "\n";
}

}  // namespace matchchart::amp
