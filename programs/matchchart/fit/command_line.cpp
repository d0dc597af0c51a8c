// The load comes from --load FILE (with --at or --points choosing the
// frequencies) or from --point F:R,X, given once per frequency. Values are
// read by the command-line layer with their prefixes and units, and held as
// the 32-bit values the dialogue would store; the fit works with those, so
// the network typed into the dialogue shows the same impedances. A file that
// cannot be read is refused before anything starts (exit status 1); a
// command line that cannot be run is a usage error (exit status 2).
#include "programs/matchchart/fit/command_line.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "cli/command.hpp"
#include "programs/matchchart/dialogue.hpp"
#include "programs/matchchart/fit/fit.hpp"
#include "programs/matchchart/fit/lossy_network.hpp"
#include "programs/matchchart/fit/report_chart.hpp"
#include "programs/matchchart/fit/standard_values.hpp"
#include "programs/matchchart/fit/touchstone.hpp"

namespace matchchart {
namespace {

constexpr std::size_t kMostPoints = 10;

// A number typed without prefix or unit is in the dialogue's unit: MHz, pF,
// uH, ohms, inches, as the user would type it into the dialogue.
cli::Quantity megahertz() { return {cli::Dimension::Frequency, 6, "MHz", false, true}; }
cli::Quantity picofarad() { return {cli::Dimension::Capacitance, -12, "pF", false, true}; }
cli::Quantity microhenry() { return {cli::Dimension::Inductance, -6, "uH", false, true}; }
cli::Quantity ohms() { return {cli::Dimension::Resistance, 0, "ohms", false, true}; }
cli::Quantity inches() { return {cli::Dimension::Plain, 0, "in", false, true}; }

std::string shortest(float value) { return cli::shortest_text(value); }

std::string general(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

/// "3.65873 nH", "7.31747 pF", "4.7 kohms": a value in its SI unit with the
/// prefix that leaves 1 to 1000 before the unit.
std::string si_text(double value, const char* unit) {
  static constexpr struct {
    double scale;
    const char* prefix;
  } kPrefixes[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"},
                   {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  double size = std::abs(value);
  for (const auto& p : kPrefixes)
    if (size >= p.scale * 0.9999995) return general(value / p.scale) + " " + p.prefix + unit;
  return general(value / 1e-15) + " f" + unit;
}

/// A section's value for people: "L = 0.00365873 uH = 3.65873 nH".
std::string value_text(Quantity q, float value) {
  std::string plain = general(value) + (*quantity_unit(q) ? std::string(" ") + quantity_unit(q) : "");
  std::string si;
  if (q == Quantity::L) si = si_text(value * 1e-6, "H");
  if (q == Quantity::C) si = si_text(value * 1e-12, "F");
  if (q == Quantity::R || q == Quantity::Zl) si = si_text(value, "ohms");
  if (q == Quantity::len) si = general(value * 25.4) + " mm";
  std::string text = std::string(quantity_name(q)) + " = " + plain;
  if (!si.empty() && si != plain) text += " = " + si;
  return text;
}

std::string section_text(const NetworkSection& s) {
  std::string text;
  for (Quantity q : section_quantities(s.kind)) text += (text.empty() ? "" : ", ") + value_text(q, quantity_value(s.values, q));
  if (s.kind == SectionKind::ShuntLine) text += s.values.stub == 'O' ? ", open stub" : ", shorted stub";
  return text;
}

/// The legend's short form: "series-L 3.66 nH".
std::string section_label(const NetworkSection& s) {
  std::string text = section_name(s.kind);
  for (Quantity q : free_quantities(s.kind)) {
    float v = quantity_value(s.values, q);
    char value[48];
    switch (q) {
      case Quantity::L: text += " " + si_text(v * 1e-6, "H"); break;
      case Quantity::C: text += " " + si_text(v * 1e-12, "F"); break;
      case Quantity::R: text += " " + si_text(v, "ohms"); break;
      case Quantity::len: std::snprintf(value, sizeof value, " %.4g in", static_cast<double>(v)); text += value; break;
      case Quantity::n: std::snprintf(value, sizeof value, " n = %.4g", static_cast<double>(v)); text += value; break;
      default: break;
    }
  }
  return text;
}

cli::Json finite_or_null(double value) { return std::isfinite(value) ? cli::Json(value) : cli::Json(nullptr); }

cli::Json network_json(const Network& network) {
  cli::Json sections = cli::Json::array();
  for (const NetworkSection& s : network) {
    cli::Json object;
    object["section"] = section_name(s.kind);
    for (Quantity q : section_quantities(s.kind)) object[quantity_name(q)] = cli::json_number(quantity_value(s.values, q));
    if (s.kind == SectionKind::ShuntLine) object["stub"] = std::string(1, s.values.stub);
    sections.push_back(std::move(object));
  }
  return sections;
}

cli::Json answer_json(const NetworkAnswer& answer, const std::vector<MatchPoint>& points, float Z0) {
  cli::Json object;
  object["Z0"] = cli::json_number(Z0);
  object["network"] = network_json(answer.network);
  cli::Json rows = cli::Json::array();
  for (std::size_t i = 0; i < points.size(); ++i) {
    cli::Json row;
    row["F"] = cli::json_number(points[i].F);
    if (!answer.trace.empty()) {
      row["R"] = cli::json_number(answer.trace.back()[i].R);
      row["X"] = cli::json_number(answer.trace.back()[i].X);
    }
    row["VSWR"] = finite_or_null(answer.vswr[i]);
    rows.push_back(std::move(row));
  }
  object["points"] = std::move(rows);
  object["worstVSWR"] = finite_or_null(answer.worst_vswr);
  return object;
}

cli::Json lossy_json(const LossyAnswer& lossy, PartQuality quality) {
  cli::Json object;
  if (std::isfinite(quality.QL)) object["QL"] = quality.QL;
  if (std::isfinite(quality.QC)) object["QC"] = quality.QC;
  cli::Json rows = cli::Json::array();
  for (const LossyPoint& p : lossy.points) {
    cli::Json row;
    row["F"] = cli::json_number(static_cast<float>(p.F));
    row["R"] = finite_or_null(p.R);
    row["X"] = finite_or_null(p.X);
    row["VSWR"] = finite_or_null(p.vswr);
    row["loss"] = finite_or_null(p.loss_dB);
    rows.push_back(std::move(row));
  }
  object["points"] = std::move(rows);
  object["worstVSWR"] = finite_or_null(lossy.worst_vswr);
  object["worstLoss"] = finite_or_null(lossy.worst_loss_dB);
  return object;
}

/// Reads "435:25,15" (F in MHz, R and X in ohms, each with its prefix).
MatchPoint parse_point(const std::string& text) {
  std::size_t colon = text.find(':');
  std::size_t comma = text.find(',', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || comma == std::string::npos)
    throw cli::UsageError("--point " + text + ": a point is F:R,X (MHz and ohms), as in --point 435:25,15");
  auto value = [&](const std::string& part, const cli::Quantity& q, const char* what) {
    cli::ParsedValue parsed = cli::parse_value(part, q);
    if (!parsed.value) throw cli::UsageError("--point " + text + ": the " + what + " " + parsed.error);
    return parsed.value->single;
  };
  MatchPoint p;
  p.F = value(text.substr(0, colon), megahertz(), "frequency");
  p.Z.R = value(text.substr(colon + 1, comma - colon - 1), ohms(), "resistance");
  p.Z.X = value(text.substr(comma + 1), ohms(), "reactance");
  return p;
}

std::vector<std::string> words_of(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string word;
  std::istringstream in(text);
  while (std::getline(in, word, separator)) out.push_back(word);
  return out;
}

std::vector<MatchPoint> match_points(const std::vector<LoadPoint>& load) {
  std::vector<MatchPoint> points;
  for (const LoadPoint& p : load)
    points.push_back({static_cast<float>(p.F), {static_cast<float>(p.R), static_cast<float>(p.X)}});
  return points;
}

/// The file's points for --at, --points or all of them. Throws TouchstoneError.
std::vector<LoadPoint> file_points(const cli::Case& c) {
  if (c.has("at") && c.has("points")) throw cli::UsageError("--at and --points choose the frequencies two ways; give one");
  std::vector<double> at;
  if (c.has("at"))
    for (const cli::Value& v : c.list("at")) at.push_back(v.single);
  if (at.size() > kMostPoints) throw cli::UsageError("--at gives " + std::to_string(at.size()) + " frequencies; the load takes 1 to 10");
  int count = 0;
  if (c.has("points")) {
    double n = c.real64("points");
    if (n < 1 || n > static_cast<double>(kMostPoints)) throw cli::UsageError("--points takes 1 to 10");
    count = static_cast<int>(n);
  }
  TouchstoneData data = read_touchstone(c.text("load"));
  return select_load_points(data, at, count, kMostPoints);
}

std::vector<cli::Option> load_options() {
  return {
      cli::text("load", "a one-port Touchstone file (.s1p, or Z and Y data) holding the load"),
      cli::list("at", megahertz(), "the frequencies to take from the file, interpolated (MHz)"),
      cli::number("points", "", cli::quantity::whole_number(), "this many frequencies (1 to 10) spread evenly over the file's range"),
      cli::number("z0", "", ohms(), "the characteristic impedance"),
  };
}

int run_load(const cli::Invocation& run) {
  if (run.format != cli::Format::Table) throw cli::UsageError("--csv and --json belong to 'matchchart fit'");
  if (run.cases.size() != 1) throw cli::UsageError("--load starts one dialogue: give one value for each option");
  const cli::Case& c = run.cases.front();
  if (!c.has("load")) throw cli::UsageError("--load FILE names the load's Touchstone file; 'matchchart fit' fits a network");
  std::vector<LoadPoint> load;
  try {
    load = file_points(c);
  } catch (const TouchstoneError& e) {
    run.err << "matchchart: " << e.what() << "\n";
    return 1;
  }
  std::vector<TypedLoadPoint> typed;
  for (const LoadPoint& p : load)
    typed.push_back({static_cast<float>(p.F), static_cast<float>(p.R), static_cast<float>(p.X)});
  float Z0 = c.has("z0") ? c.real("z0") : 0;
  return run_dialogue(load_entry_answers(typed, c.has("z0") ? &Z0 : nullptr));
}

cli::Program load_program() {
  cli::Command command;
  command.summary =
      "matchchart: designs an impedance-matching network on a Smith chart. Without arguments it\n"
      "starts its dialogue. With --load FILE the dialogue starts with the load entry answered from a\n"
      "Touchstone file, as if typed. 'matchchart fit --help' tells how to fit a network instead.";
  command.examples = {"matchchart --load antenna.s1p --points 3 --z0 50",
                      "matchchart --load antenna.s1p --at 430,435,440",
                      "matchchart fit --load antenna.s1p --points 5 --network series-L,shunt-C"};
  command.options = load_options();
  command.run = run_load;
  return cli::Program{"matchchart", command.summary, {command}};
}

struct FitInput {
  std::vector<MatchPoint> points;
  std::string load_name;  ///< the file, or "" for --point loads
};

Network parse_network(const cli::Case& c) {
  Network network;
  for (const std::string& name : words_of(c.text("network"), ',')) {
    std::optional<SectionKind> kind = section_kind(name);
    if (!kind) throw cli::UsageError("--network: '" + name + "' is not a section; the sections are " + section_names());
    NetworkSection s{*kind, {}};
    s.values.Zl = c.real("zl");
    s.values.v = c.real("v");
    std::string stub = c.text("stub");
    if (stub != "open" && stub != "shorted") throw cli::UsageError("--stub takes open or shorted, not '" + stub + "'");
    s.values.stub = stub == "open" ? 'O' : 'S';
    network.push_back(s);
  }
  if (network.empty() || network.size() > 4)
    throw cli::UsageError("--network takes 1 to 4 sections, listed from the load toward the source");
  if (!(c.real("v") > 0)) throw cli::UsageError("--v, the lines' velocity factor, must be above 0");
  return network;
}

FitBounds parse_bounds(const cli::Case& c) {
  FitBounds b;
  auto bound = [&](const char* option, double& into) {
    if (c.has(option)) into = c.real64(option);
  };
  bound("c-min", b.C.low);
  bound("c-max", b.C.high);
  bound("l-min", b.L.low);
  bound("l-max", b.L.high);
  bound("r-min", b.R.low);
  bound("r-max", b.R.high);
  bound("n-min", b.n.low);
  bound("n-max", b.n.high);
  bound("len-max", b.len.high);
  return b;
}

void write_fit_table(std::ostream& out, const NetworkAnswer& answer, const std::vector<MatchPoint>& points,
                     const char* heading) {
  out << heading << " (from the load toward the source):\n";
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
  }
  out << "\n";
  cli::write_table(out, rows);
  out << "worst VSWR " << general(answer.worst_vswr) << "\n";
}

int run_fit(const cli::Invocation& run) {
  if (run.cases.size() != 1) throw cli::UsageError("fit takes one value for each option, not a sweep");
  const cli::Case& c = run.cases.front();
  const bool from_file = c.has("load");
  const bool from_points = !c.text("point").empty() && c.has("point");
  if (from_file == from_points) throw cli::UsageError("give the load with --load FILE or with --point F:R,X (once per frequency)");
  if (from_points && (c.has("at") || c.has("points"))) throw cli::UsageError("--at and --points choose from a --load file");
  Network network = parse_network(c);
  FitOptions options;
  options.bounds = parse_bounds(c);
  std::optional<ESeries> series;
  if (c.has("series")) {
    series = e_series(c.text("series"));
    if (!series) throw cli::UsageError("--series takes E12, E24, E48 or E96, not '" + c.text("series") + "'");
  }
  PartQuality quality;
  if (c.has("q-l")) quality.QL = c.real64("q-l");
  if (c.has("q-c")) quality.QC = c.real64("q-c");
  if (!(quality.QL > 0) || !(quality.QC > 0)) throw cli::UsageError("--q-l and --q-c must be above 0");
  const bool lossy = c.has("q-l") || c.has("q-c");
  const float Z0 = c.real("z0");
  if (!(Z0 > 0)) throw cli::UsageError("--z0 must be above 0");
  if (c.has("plot")) {
    std::string plot = c.text("plot");
    std::string ending = plot.size() >= 4 ? plot.substr(plot.size() - 4) : "";
    for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ending != ".svg" && ending != ".png") throw cli::UsageError("--plot writes FILE.svg or FILE.png, not '" + plot + "'");
  }

  FitInput input;
  if (from_file) {
    try {
      input.points = match_points(file_points(c));
    } catch (const TouchstoneError& e) {
      run.err << run.program << ": " << e.what() << "\n";
      return 1;
    }
    input.load_name = c.text("load");
  } else {
    for (const std::string& text : words_of(c.text("point"), ';'))
      if (!text.empty()) input.points.push_back(parse_point(text));
    if (input.points.size() > kMostPoints) throw cli::UsageError("the load takes 1 to 10 points");
  }

  NetworkAnswer ideal;
  try {
    ideal = fit_network(network, input.points, Z0, options);
  } catch (const std::invalid_argument& e) {
    throw cli::UsageError(e.what());
  }
  std::optional<NetworkAnswer> standard;
  if (series) standard = standard_network(ideal.network, input.points, Z0, *series);
  const NetworkAnswer& built = standard ? *standard : ideal;
  std::optional<LossyAnswer> with_losses;
  if (lossy) with_losses = evaluate_with_losses(built.network, input.points, Z0, quality);

  if (c.has("plot")) {
    ChartContent chart;
    chart.title = "matchchart fit:";
    for (std::size_t s = 0; s < ideal.network.size(); ++s)
      chart.title += std::string(s == 0 ? " " : ", ") + section_name(ideal.network[s].kind);
    chart.Z0 = Z0;
    const NetworkAnswer& drawn = ideal;
    for (std::size_t k = 0; k < drawn.trace.size(); ++k) {
      ChartTrace trace;
      trace.label = k == 0 ? (input.load_name.empty() ? std::string("load") : "load (" + input.load_name + ")")
                           : "after " + section_label(drawn.network[k - 1]);
      for (std::size_t i = 0; i < input.points.size(); ++i) {
        trace.F.push_back(input.points[i].F);
        trace.Z.emplace_back(drawn.trace[k][i].R, drawn.trace[k][i].X);
      }
      chart.traces.push_back(std::move(trace));
    }
    if (standard && !standard->trace.empty()) {
      ChartTrace trace;
      trace.label = std::string(e_series_name(*series)) + " parts:";
      for (const NetworkSection& s : standard->network) trace.label += " " + section_label(s);
      for (std::size_t i = 0; i < input.points.size(); ++i) {
        trace.F.push_back(input.points[i].F);
        trace.Z.emplace_back(standard->trace.back()[i].R, standard->trace.back()[i].X);
      }
      // On top, so that it shows where it lies on the fitted result; the
      // fitted result keeps its weight, its frequencies and the VSWR circle.
      chart.result = chart.traces.size() - 1;
      chart.traces.push_back(std::move(trace));
    }
    if (std::isfinite(drawn.worst_vswr)) {
      chart.worst_vswr = drawn.worst_vswr;
      std::size_t worst = 0;
      for (std::size_t i = 0; i < drawn.vswr.size(); ++i)
        if (drawn.vswr[i] > drawn.vswr[worst]) worst = i;
      chart.worst_label = "VSWR " + general(drawn.worst_vswr) + ", the worst (" + general(input.points[worst].F) + " MHz)";
    }
    try {
      write_report_chart(draw_report_chart(chart), c.text("plot"));
    } catch (const std::runtime_error& e) {
      run.err << run.program << ": " << e.what() << "\n";
      return 1;
    }
  }

  switch (run.format) {
    case cli::Format::Json: {
      cli::Json document = answer_json(ideal, input.points, Z0);
      if (standard) {
        cli::Json object = answer_json(*standard, input.points, Z0);
        object["series"] = e_series_name(*series);
        document["standard"] = std::move(object);
      }
      if (with_losses) document["lossy"] = lossy_json(*with_losses, quality);
      cli::write_json_document(run.out, document);
      break;
    }
    case cli::Format::Csv: {
      cli::Results rows;
      for (std::size_t i = 0; i < input.points.size(); ++i) {
        cli::Row& row = rows.add_row();
        row.set("F", input.points[i].F, "MHz");
        auto add = [&](const std::string& prefix, const NetworkAnswer& a) {
          for (std::size_t s = 0; s < a.network.size(); ++s)
            for (Quantity q : free_quantities(a.network[s].kind))
              row.set(prefix + quantity_name(q) + std::to_string(s + 1), quantity_value(a.network[s].values, q));
          if (!a.trace.empty()) {
            row.set(prefix + "R", a.trace.back()[i].R);
            row.set(prefix + "X", a.trace.back()[i].X);
          }
          row.set(prefix + "VSWR", std::isfinite(a.vswr[i]) ? cli::Cell(a.vswr[i]) : cli::Cell(std::string("inf")));
        };
        add("", ideal);
        if (standard) add(std::string(e_series_name(*series)) + " ", *standard);
        if (with_losses) {
          const LossyPoint& p = with_losses->points[i];
          row.set("lossy R", p.R);
          row.set("lossy X", p.X);
          row.set("lossy VSWR", p.vswr);
          row.set("loss", std::isfinite(p.loss_dB) ? cli::Cell(p.loss_dB) : cli::Cell(std::string("")));
        }
      }
      cli::write_csv(run.out, rows);
      break;
    }
    case cli::Format::Table: {
      run.out << "Z0 = " << shortest(Z0) << " ohms, " << input.points.size()
              << (input.points.size() == 1 ? " point" : " points")
              << (input.load_name.empty() ? "" : " from " + input.load_name) << "\n\n";
      write_fit_table(run.out, ideal, input.points, "fitted network");
      if (standard) {
        run.out << "\n";
        write_fit_table(run.out, *standard, input.points,
                        (std::string(e_series_name(*series)) + " standard parts").c_str());
      }
      if (with_losses) {
        run.out << "\nwith parts of finite Q";
        if (std::isfinite(quality.QL)) run.out << ", QL = " << general(quality.QL);
        if (std::isfinite(quality.QC)) run.out << ", QC = " << general(quality.QC);
        run.out << " (series loss |X|/Q):\n\n";
        cli::Results rows;
        for (const LossyPoint& p : with_losses->points) {
          cli::Row& row = rows.add_row();
          row.set("F", p.F, "MHz");
          row.set("R", p.R, "ohms");
          row.set("X", p.X, "ohms");
          row.set("VSWR", p.vswr);
          if (std::isfinite(p.loss_dB)) row.set("loss", p.loss_dB, "dB");
        }
        cli::write_table(run.out, rows);
        run.out << "worst VSWR " << general(with_losses->worst_vswr) << ", worst loss "
                << (std::isfinite(with_losses->worst_loss_dB) ? general(with_losses->worst_loss_dB) + " dB" : "-")
                << "\n";
      }
      break;
    }
  }
  return 0;
}

cli::Program fit_program() {
  cli::Command command;
  command.name = "fit";
  command.summary =
      "Finds the values of a network of sections that make the worst VSWR against Z0 over the load's\n"
      "points as small as it can, with the program's own section arithmetic. Sections are listed\n"
      "from the load toward the source: " + section_names() + ".\n"
      "Lines keep --zl and --v and fit their length.";
  command.examples = {"matchchart fit --point 435:25,15 --network series-L,shunt-C",
                      "matchchart fit --load antenna.s1p --points 10 --network series-L,shunt-C --series E24 --plot chart.svg",
                      "matchchart fit --load antenna.s1p --network shunt-line --zl 50 --v 0.66 --stub open --json"};
  std::vector<cli::Option> options = load_options();
  options.push_back(cli::text("point", "one load point F:R,X (MHz and ohms); give it once per frequency"));
  options.push_back(cli::text("network", "the sections, comma-separated, from the load toward the source"));
  options.back().needed();
  options[3].or_else("50");  // --z0
  options.push_back(cli::number("zl", "", ohms(), "the lines' impedance").or_else("50"));
  options.push_back(cli::number("v", "", cli::quantity::plain(), "the lines' velocity factor").or_else("1"));
  options.push_back(cli::text("stub", "a shunt line's end: open or shorted (default shorted)").or_else("shorted"));
  options.push_back(cli::text("series", "also the nearest standard values: E12, E24, E48 or E96"));
  options.push_back(cli::number("q-l", "", cli::quantity::plain(), "the inductors' quality factor, for the loss"));
  options.push_back(cli::number("q-c", "", cli::quantity::plain(), "the capacitors' quality factor, for the loss"));
  options.push_back(cli::text("plot", "draws the Smith chart into FILE.svg or FILE.png"));
  options.push_back(cli::number("c-min", "", picofarad(), "the smallest capacitance tried").or_else("0.1p"));
  options.push_back(cli::number("c-max", "", picofarad(), "the largest capacitance tried").or_else("10n"));
  options.push_back(cli::number("l-min", "", microhenry(), "the smallest inductance tried").or_else("1n"));
  options.push_back(cli::number("l-max", "", microhenry(), "the largest inductance tried").or_else("100u"));
  options.push_back(cli::number("r-min", "", ohms(), "the smallest resistance tried").or_else("0.1"));
  options.push_back(cli::number("r-max", "", ohms(), "the largest resistance tried").or_else("100k"));
  options.push_back(cli::number("n-min", "", cli::quantity::plain(), "the smallest transformer ratio tried").or_else("0.01"));
  options.push_back(cli::number("n-max", "", cli::quantity::plain(), "the largest transformer ratio tried").or_else("100"));
  options.push_back(cli::number("len-max", "", inches(), "the longest line tried, inches (default one wavelength at the lowest frequency)"));
  command.options = std::move(options);
  command.run = run_fit;
  return cli::Program{"matchchart", command.summary, {command}};
}

}  // namespace

int run_fit_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // --point may be given once per frequency; the layer takes an option once,
  // so every --point is gathered into one before it parses the rest.
  std::vector<std::string> rest{"fit"};
  std::string points;
  bool any = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--point" && i + 1 < arguments.size()) {
      points += (any ? ";" : "") + arguments[++i];
      any = true;
    } else if (a.rfind("--point=", 0) == 0) {
      points += (any ? ";" : "") + a.substr(8);
      any = true;
    } else {
      rest.push_back(a);
    }
  }
  if (any) {
    rest.push_back("--point");
    rest.push_back(points);
  }
  return cli::run_command_line(fit_program(), rest, out, err);
}

int run_command_line(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments.front() == "fit")
    return run_fit_command({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr);
  return cli::run_command_line(load_program(), arguments, std::cout, std::cerr);
}

}  // namespace matchchart
