// Each command accepts a few forms, told apart by which options are given
// (--w for a single line, --wa --wb --s for a pair, --zo or --zoe --zoo for
// a synthesis, --zdiff with --s, --w or --zcm for a differential pair).
// Microstrip answers with Hammerstad-Jensen for a single line and
// Kirschning-Jansen for a symmetric pair unless --model classic asks for the
// dialogue's 32-bit model; stripline uses the dialogue's model for a thin
// strip and Wheeler's for one of thickness --t; stripline pairs, unequal
// microstrip pairs and coplanar strips have the dialogue's model only. Every row names
// its model, and a `note` says when an input lies outside the range the
// model is known to hold. Lengths are mm and frequencies GHz.
#include "programs/tracecalc/command_line.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/tracecalc/solve_command.hpp"
#include "programs/tracecalc/coplanar.hpp"
#include "programs/tracecalc/coplanar_waveguide.hpp"
#include "programs/tracecalc/cohn_stripline.hpp"
#include "programs/tracecalc/coupled_microstrip.hpp"
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/jansen_kirschning.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/model_bounds.hpp"
#include "programs/tracecalc/pair_wave_figures.hpp"
#include "programs/tracecalc/stripline.hpp"
#include "programs/tracecalc/substrate_table.hpp"
#include "programs/tracecalc/substrates_command.hpp"
#include "programs/tracecalc/synthesis.hpp"
#include "programs/tracecalc/wave_figures.hpp"
#include "programs/tracecalc/wheeler_stripline.hpp"

namespace tracecalc {

namespace {

using cli::Case;
using cli::Row;

// ---- options ---------------------------------------------------------

/// Lengths: a bare number is in millimetres; a length with its own unit
/// (62mil, 35um, 0.0016 m) is converted.
cli::Quantity length() { return cli::quantity::millimetres(); }

const char* const kUnitsNote =
    "A bare length is in mm and a bare frequency in GHz; a value with a unit (62mil, 35um, 2.4GHz, "
    "900MHz) is converted.";

cli::Option opt_length(const char* name, const char* field, const char* help) {
  return cli::number(name, field, length(), help).positive();
}
cli::Option opt_w(const char* help) { return opt_length("w", "W", help); }
cli::Option opt_wa() { return opt_length("wa", "Wa", "width of line a (strip a)"); }
cli::Option opt_wb() { return opt_length("wb", "Wb", "width of line b (strip b)"); }
cli::Option opt_s(const char* help) { return opt_length("s", "S", help); }
cli::Option opt_h(const char* help) { return opt_length("h", "H", help); }
cli::Option opt_er() {
  return cli::number("er", "er", cli::quantity::plain(), "relative permittivity of the dielectric").at_least(1);
}
cli::Option opt_zo(const char* help) {
  return cli::number("zo", "Zo_target", cli::quantity::ohms(), help).positive();
}
cli::Option opt_zoe() {
  return cli::number("zoe", "Zoe_target", cli::quantity::ohms(),
                     "target even-mode impedance: find W and S of a symmetric pair (with --zoo)")
      .positive();
}
cli::Option opt_zdiff() {
  return cli::number("zdiff", "Zdiff_target", cli::quantity::ohms(),
                     "target differential impedance 2*Zoo of a symmetric pair: with --s finds W, with --w "
                     "finds S, with --zcm finds both")
      .positive();
}
cli::Option opt_zcm() {
  return cli::number("zcm", "Zcm_target", cli::quantity::ohms(),
                     "target common-mode impedance Zoe/2 (with --zdiff)")
      .positive();
}
cli::Option opt_zoo() {
  return cli::number("zoo", "Zoo_target", cli::quantity::ohms(), "target odd-mode impedance (with --zoe)")
      .positive();
}

/// The options of a single line at a frequency: lengths and loss.
std::vector<cli::Option> wave_options(const char* thickness_help) {
  return {
      cli::number("t", "t", length(), thickness_help).non_negative(),
      cli::number("f", "f", cli::quantity::gigahertz(),
                  "frequency (2.4, 2.4GHz, 900MHz): adds the guided wavelength lambda_g, the skin "
                  "depth delta and, with --tand or --t, the loss")
          .positive(),
      opt_length("len", "len", "a length of the line: adds its electrical length elec_len (with --f), its delay "
                               "and, with the loss, its total loss"),
      cli::number("deg", "deg", cli::quantity::plain(),
                  "an electrical length in degrees (with --f, in place of --len): adds the length len "
                  "that has it")
          .positive(),
      cli::number("tand", "tand", cli::quantity::plain(), "loss tangent of the dielectric").non_negative(),
      cli::number("rho", "rho", cli::Quantity{cli::Dimension::Plain, 0, "ohm m", false},
                  "resistivity of the conductors (default copper, 1.72e-8)")
          .positive(),
      cli::number("rough", "rough", length(), "RMS surface roughness of the conductors (default 0; 1um for a micrometre)")
          .non_negative(),
      cli::text("rough-model", "roughness model: hammerstad (default) or groiss"),
      cli::text("substrate", "a laminate by name (its er and tand; tracecalc substrates lists them); --er and --tand win"),
      cli::text("substrates", "a CSV file of your own laminates, searched before the shipped table"),
  };
}

const std::vector<const char*> kWaveOptionNames = {"t",   "f",     "len",         "deg",       "tand",
                                                   "rho", "rough", "rough-model", "substrate", "substrates"};

// ---- checks -------------------------------------------------------------

std::string ratio_text(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", x);
  return text;
}

std::string number_text(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

/// What the options' own ranges cannot say: one option against another.
void check_ranges(const Case& c) {
  if (c.has("t") && c.has("h") && c.real64("t") >= c.real64("h"))
    throw cli::UsageError("--t " + number_text(c.real64("t")) + " is out of range: it must be below --h, " +
                          number_text(c.real64("h")) + " mm");
  if (c.has("len") && c.has("deg")) throw cli::UsageError("--len and --deg do not go together: give one");
  if (c.has("deg") && !c.has("f")) throw cli::UsageError("--deg needs --f: an electrical length is at a frequency");
  if (c.has("rough-model")) {
    RoughnessModel model;
    if (!roughness_model_named(c.text("rough-model"), model))
      throw cli::UsageError("--rough-model '" + c.text("rough-model") + "' is not a model: hammerstad or groiss");
  }
}

// ---- substrates --------------------------------------------------------

/// Tables read once per run, by path.
const std::vector<Substrate>& substrate_table(const std::filesystem::path& path) {
  static std::map<std::string, std::vector<Substrate>> tables;
  auto found = tables.find(path.string());
  if (found != tables.end()) return found->second;
  try {
    return tables.emplace(path.string(), read_substrates_file(path)).first->second;
  } catch (const SubstrateFileError& e) {
    throw cli::UsageError(e.what());
  }
}

const std::vector<Substrate>* shipped_table_or_none() {
  try {
    return &substrate_table(shipped_substrates_path());
  } catch (const cli::UsageError&) {
    return nullptr;
  }
}

struct Material {
  double er = 1;
  std::optional<double> tand;
};

/// er and tand of a case: from --er and --tand, or from --substrate for
/// what they leave out. A laminate's figures go into the row.
Material material_of(const Case& c, Row* row) {
  Material m;
  if (c.has("er")) m.er = c.real64("er");
  if (c.has("tand")) m.tand = c.real64("tand");
  // A table given is read and checked whether or not a laminate is named.
  if (c.has("substrates")) substrate_table(c.text("substrates"));
  if (!c.has("substrate")) return m;

  const std::string& name = c.text("substrate");
  const Substrate* s = nullptr;
  if (c.has("substrates")) s = find_substrate(substrate_table(c.text("substrates")), name);
  if (!s) {
    const std::filesystem::path shipped = shipped_substrates_path();
    if (!c.has("substrates") || std::filesystem::exists(shipped)) s = find_substrate(substrate_table(shipped), name);
  }
  if (!s) {
    std::string names;
    if (c.has("substrates"))
      for (const Substrate& own : substrate_table(c.text("substrates"))) names += (names.empty() ? "" : ", ") + own.name;
    if (const auto* table = shipped_table_or_none())
      for (const Substrate& known : *table) names += (names.empty() ? "" : ", ") + known.name;
    throw cli::UsageError("--substrate '" + name + "' is not in the table; the laminates are " + names);
  }
  if (!c.has("er")) m.er = s->er;
  if (!c.has("tand")) m.tand = s->tand;
  if (row) {
    row->set("substrate", s->name);
    if (!c.has("er")) row->set("er", s->er);
    if (!c.has("tand")) row->set("tand", s->tand);
  }
  return m;
}

// ---- forms -------------------------------------------------------------

// Each command has its own enumeration of forms, so that a switch over a
// command's form that leaves one out does not compile (-Wswitch, no default).
enum class CoplanarForm { Strips, Gap };
enum class StriplineForm { Single, Coupled, Width, Pair, DiffWidth, DiffGap, DiffPair };
enum class MicrostripForm { Single, Coupled, Width, Pair, DiffWidth, DiffGap, DiffPair };
enum class CpwForm { Line, Width, Gap };

/// The options that make one form of a command, whatever its enumeration.
struct FormOptions {
  const char* what;                    ///< "a single microstrip"
  std::vector<const char*> required;
  std::vector<const char*> optional;
};

template <typename Form>
struct FormShape : FormOptions {
  FormShape(Form form, const char* what, std::vector<const char*> required, std::vector<const char*> optional)
      : FormOptions{what, std::move(required), std::move(optional)}, form(form) {}
  Form form;
};

std::vector<const char*> with_wave_options(std::vector<const char*> options) {
  options.insert(options.end(), kWaveOptionNames.begin(), kWaveOptionNames.end());
  return options;
}

/// The options a command knows besides these forms' own (flags).
bool is_form_option(const FormOptions& shape, const std::string& name) {
  auto match = [&](const char* option) { return name == option; };
  return std::any_of(shape.required.begin(), shape.required.end(), match) ||
         std::any_of(shape.optional.begin(), shape.optional.end(), match);
}

std::string shape_text(const FormOptions& shape) {
  std::string text;
  for (const char* option : shape.required) text += (text.empty() ? "--" : " --") + std::string(option);
  const bool wave = std::all_of(kWaveOptionNames.begin(), kWaveOptionNames.end(), [&](const char* name) {
    return std::find_if(shape.optional.begin(), shape.optional.end(),
                        [&](const char* option) { return std::string_view(option) == name; }) != shape.optional.end();
  });
  for (const char* option : shape.optional) {
    const bool is_wave = std::find(kWaveOptionNames.begin(), kWaveOptionNames.end(), std::string_view(option)) !=
                         kWaveOptionNames.end();
    if (!(wave && is_wave)) text += " [--" + std::string(option) + "]";
  }
  if (wave) text += " [line options]";
  return text;
}

/// The form a case's options make, or a UsageError that says which form
/// came nearest and what it lacks or does not take. Only the options some
/// form names count; flags such as --grounded go with every form. A
/// substrate stands for --er.
template <typename Form>
Form form_of(const std::vector<FormShape<Form>>& shapes, const Case& c) {
  std::vector<std::string> given;
  for (const FormOptions& shape : shapes) {
    auto note = [&](const char* option) {
      if (c.has(option) && std::find(given.begin(), given.end(), option) == given.end())
        given.push_back(option);
    };
    std::for_each(shape.required.begin(), shape.required.end(), note);
    std::for_each(shape.optional.begin(), shape.optional.end(), note);
  }
  std::vector<std::string> present = given;
  if (c.has("substrate") && std::find(present.begin(), present.end(), "er") == present.end())
    present.push_back("er");

  const FormShape<Form>* best = nullptr;
  int best_score = -1000;
  for (const FormShape<Form>& shape : shapes) {
    int found = 0, missing = 0, extra = 0;
    for (const char* option : shape.required) {
      if (std::find(present.begin(), present.end(), option) != present.end()) ++found;
      else ++missing;
    }
    for (const std::string& name : given)
      if (!is_form_option(shape, name)) ++extra;
    if (missing == 0 && extra == 0) return shape.form;
    const int score = 2 * found - missing - 2 * extra;
    if (score > best_score) {
      best_score = score;
      best = &shape;
    }
  }
  std::string forms;
  for (const FormOptions& shape : shapes) forms += "\n  " + shape_text(shape) + "   " + shape.what;
  for (const std::string& name : given) {
    if (!is_form_option(*best, name))
      throw cli::UsageError("--" + name + " does not go with " + shape_text(*best) + " (" + best->what +
                            "); the forms are:" + forms);
  }
  std::string missing;
  for (const char* option : best->required)
    if (std::find(present.begin(), present.end(), option) == present.end())
      missing += (missing.empty() ? "--" : ", --") + std::string(option);
  throw cli::UsageError(std::string(best->what) + " needs " + missing + " (" + shape_text(*best) +
                        "); the forms are:" + forms);
}

// ---- rows --------------------------------------------------------------

void set(Row& row, const char* name, console::Real value, const char* unit = "") {
  row.set(name, value.value(), unit);
}
void set(Row& row, const char* name, double value, const char* unit = "") { row.set(name, value, unit); }

/// A line's impedance and admittance from its 32-bit admittance (mhos).
void set_admittance(Row& row, const char* Z, const char* Y, console::Real admittance) {
  set(row, Z, 1.0f / admittance, "ohms");
  set(row, Y, admittance * 1000.0f, "mS");
}

/// The same in double precision, from the impedance.
void set_impedance(Row& row, double impedance) {
  set(row, "Zo", impedance, "ohms");
  set(row, "Yo", 1000.0 / impedance, "mS");
}

void set_notes(Row& row, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  row.set("note", text);
}

void set_model(Row& row, const char* model) { row.set("model", std::string(model)); }

void line_result(Row& row, console::Real Y, console::Real eff) {
  set_admittance(row, "Zo", "Yo", Y);
  set(row, "eff", eff);
}

/// The differential (2·Zoo) and common-mode (Zoe/2) impedances of a
/// symmetric pair.
void set_differential(Row& row, double Zoo, double Zoe, const char* Zdiff = "Zdiff", const char* Zcm = "Zcm") {
  set(row, Zdiff, 2.0 * Zoo, "ohms");
  set(row, Zcm, Zoe / 2.0, "ohms");
}

void even_odd_result(Row& row, console::Real Yoo, console::Real Yoe) {
  set(row, "Zoo", 1.0f / Yoo, "ohms");
  set(row, "Zoe", 1.0f / Yoe, "ohms");
  set(row, "Yoo", Yoo * 1000.0f, "mS");
  set(row, "Yoe", Yoe * 1000.0f, "mS");
  set_differential(row, (1.0f / Yoo).value(), (1.0f / Yoe).value());
}

void stripline_pair_result(Row& row, console::Real Wa, console::Real Wb, const StriplineCoupled& pair) {
  // Exactly equal widths make a symmetric pair, as in the dialogue; any
  // difference gives each line its own figures.
  if (Wa == Wb) {
    even_odd_result(row, pair.Yoo_a, pair.Yoe_a);
    return;
  }
  set(row, "Zooa", 1.0f / pair.Yoo_a, "ohms");
  set(row, "Zoea", 1.0f / pair.Yoe_a, "ohms");
  set(row, "Zoob", 1.0f / pair.Yoo_b, "ohms");
  set(row, "Zoeb", 1.0f / pair.Yoe_b, "ohms");
  set(row, "Yooa", pair.Yoo_a * 1000.0f, "mS");
  set(row, "Yoea", pair.Yoe_a * 1000.0f, "mS");
  set(row, "Yoob", pair.Yoo_b * 1000.0f, "mS");
  set(row, "Yoeb", pair.Yoe_b * 1000.0f, "mS");
}

void microstrip_modes_result(Row& row, bool equal, const CoupledModes& m) {
  if (equal) {
    // The pi mode of equal lines is the odd mode, the c mode the even one.
    set(row, "Zoo", m.Zpa, "ohms");
    set(row, "Zoe", m.Zca, "ohms");
    set(row, "Yoo", (1.0f / m.Zpa) * 1000.0f, "mS");
    set(row, "Yoe", (1.0f / m.Zca) * 1000.0f, "mS");
    set(row, "efo", m.ep);
    set(row, "efe", m.ec);
    set_differential(row, m.Zpa.value(), m.Zca.value());
    return;
  }
  set(row, "Zpa", m.Zpa, "ohms");
  set(row, "Zca", m.Zca, "ohms");
  set(row, "Zpb", m.Zpb, "ohms");
  set(row, "Zcb", m.Zcb, "ohms");
  set(row, "Ypa", (1.0f / m.Zpa) * 1000.0f, "mS");
  set(row, "Yca", (1.0f / m.Zca) * 1000.0f, "mS");
  set(row, "Ypb", (1.0f / m.Zpb) * 1000.0f, "mS");
  set(row, "Ycb", (1.0f / m.Zcb) * 1000.0f, "mS");
  set(row, "ep", m.ep);
  set(row, "ec", m.ec);
  set(row, "Rp", m.Rp);
  set(row, "Rc", m.Rc);
}

/// The classic microstrip formulas are fitted over these ranges.
void classic_microstrip_notes(std::vector<std::string>& notes, double W_over_H, double er) {
  if (W_over_H < 0.05 || W_over_H > 20)
    notes.push_back("W/H outside 0.05 to 20, where the classic microstrip model is fitted");
  if (er > 16) notes.push_back("er above 16, where the classic microstrip model is fitted");
}

/// The width and gap of a symmetric pair for the differential target of
/// the case: with --zcm both, with --s the width, with --w the gap.
PairGeometry differential_geometry(const Case& c, double H, const PairImpedanceModel& model) {
  const double Zdiff = c.real64("zdiff");
  if (c.has("zcm")) {
    if (!(2.0 * c.real64("zcm") > Zdiff / 2.0))
      throw cli::UsageError("--zcm " + number_text(c.real64("zcm")) + " is out of range: the common-mode Zoe/2 of a "
                            "pair must be above a quarter of --zdiff (Zoe above Zoo), " +
                            number_text(Zdiff / 4.0) + " ohms");
    return synthesize_pair(2.0 * c.real64("zcm"), Zdiff / 2.0, H, model);
  }
  if (c.has("s")) return {synthesize_pair_width(Zdiff, c.real64("s"), H, model), c.real64("s")};
  return {c.real64("w"), synthesize_pair_gap(Zdiff, c.real64("w"), H, model)};
}

/// Sets the lengths the differential synthesis found (the given one stays).
void set_found_lengths(Row& row, const Case& c, double W, double S) {
  if (!c.has("w")) set(row, "W", W, "mm");
  if (!c.has("s")) set(row, "S", S, "mm");
}

/// The case's inputs for a pair's figures at a frequency; each mode's
/// figures and the conductors are filled in by the structure.
PairWaveInputs pair_wave_inputs(const Case& c, double er, std::optional<double> tand) {
  PairWaveInputs in;
  in.er = er;
  in.tand = tand;
  if (c.has("f")) in.f_GHz = c.real64("f");
  if (c.has("len")) in.length_mm = c.real64("len");
  if (c.has("rho")) in.rho = c.real64("rho");
  if (c.has("rough")) in.rough_mm = c.real64("rough");
  if (c.has("rough-model")) roughness_model_named(c.text("rough-model"), in.rough_model);
  return in;
}

/// The case's inputs for the figures at a frequency; the line's own Zo, ef
/// and conductors are filled in by the structure.
WaveInputs wave_inputs(const Case& c, const Material& m) {
  WaveInputs in;
  in.er = m.er;
  in.tand = m.tand;
  if (c.has("f")) in.f_GHz = c.real64("f");
  if (c.has("len")) in.length_mm = c.real64("len");
  if (c.has("deg")) in.degrees = c.real64("deg");
  if (c.has("rho")) in.rho = c.real64("rho");
  if (c.has("rough")) in.rough_mm = c.real64("rough");
  if (c.has("rough-model")) roughness_model_named(c.text("rough-model"), in.rough_model);
  return in;
}

/// Whether the case asks for conductor loss in so many words.
bool asks_conductor_loss(const Case& c) { return c.has("rho") || c.has("rough"); }

// ---- coplanar strips ---------------------------------------------------

const std::vector<FormShape<CoplanarForm>> kCoplanarForms = {
    {CoplanarForm::Strips, "two coplanar strips", {"wa", "wb", "s", "er"}, {}},
    {CoplanarForm::Gap, "the gap of two equal strips for --zo", {"zo", "wa", "er"}, {}},
};

void coplanar_row(const Case& c, Row& row) {
  check_ranges(c);
  const console::Real Wa = c.real("wa"), er = c.real("er");
  switch (form_of(kCoplanarForms, c)) {
    case CoplanarForm::Strips: {
      CoplanarLine line = coplanar_line(Wa, c.real("wb"), c.real("s"), er);
      line_result(row, line.Y, line.eff);
      break;
    }
    case CoplanarForm::Gap: {
      CoplanarDesign d = synthesize_coplanar_gap(c.real("zo"), Wa, er);
      set(row, "S", d.S, "mm");
      line_result(row, d.line.Y, d.line.eff);
      break;
    }
  }
  set_model(row, "classic");
}

// ---- stripline -----------------------------------------------------------

const std::vector<FormShape<StriplineForm>> kStriplineForms = {
    {StriplineForm::Single, "a single stripline", {"w", "h", "er"}, with_wave_options({"model"})},
    {StriplineForm::Coupled, "a coupled stripline pair", {"wa", "wb", "h", "s", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {StriplineForm::Width, "the stripline width for --zo", {"zo", "h", "er"}, with_wave_options({"model"})},
    {StriplineForm::Pair, "a symmetric pair for --zoe and --zoo", {"zoe", "zoo", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {StriplineForm::DiffWidth, "the pair's width for --zdiff at the gap --s", {"zdiff", "s", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {StriplineForm::DiffGap, "the pair's gap for --zdiff with strips of width --w", {"zdiff", "w", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {StriplineForm::DiffPair, "a symmetric pair for --zdiff and --zcm", {"zdiff", "zcm", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
};

/// A single stripline of impedance Zo (ohms) and width W: its figures at f.
void stripline_wave(Row& row, const Case& c, const Material& m, double Zo, double W, std::vector<std::string>& notes) {
  WaveInputs in = wave_inputs(c, m);
  in.Zo = Zo;
  in.ef = m.er;
  const double H = c.real64("h"), t = c.has("t") ? c.real64("t") : 0.0;
  if (t > 0) {
    in.conductors.air_impedance_rise = [=](double delta) {
      return (wheeler_stripline(W - delta, H + delta, t - delta, 1.0) - wheeler_stripline(W, H, t, 1.0)).value();
    };
    in.conductors.W_mm = W;
    in.conductors.t_mm = t;
  } else if (c.has("t")) {
    in.conductors.missing = "no conductor loss for a strip of thickness 0 (give --t above 0)";
  } else if (asks_conductor_loss(c)) {
    in.conductors.missing = "no conductor loss without --t (strip thickness)";
  }
  set_wave_figures(row, in, notes);
}

bool is_pair_form(StriplineForm form) { return form != StriplineForm::Single && form != StriplineForm::Width; }

/// True for the dialogue's model: asked for, or the only one a pair of
/// unequal widths has. Otherwise a thin strip and every symmetric pair are
/// Cohn's, a single strip of thickness Wheeler's.
bool classic_stripline(const Case& c, StriplineForm form) {
  const bool unequal = form == StriplineForm::Coupled && c.real("wa") != c.real("wb");
  const bool thick = c.has("t") && c.real64("t") > 0;
  const std::string model = c.has("model") ? c.text("model") : unequal ? "classic" : "";
  if (model == "classic") {
    if (is_pair_form(form))
      for (const char* option : {"f", "len", "tand", "rho", "rough"})
        if (c.has(option))
          throw cli::UsageError(std::string(unequal && !c.has("model") ? "a stripline pair of unequal widths has the "
                                                                         "classic model only"
                                                                       : "--model classic is the dialogue's model") +
                                ", without --" + option + "; a symmetric pair on Cohn's model takes it");
    if (c.has("t"))
      throw cli::UsageError(unequal && !c.has("model")
                                ? "a stripline pair of unequal widths has the classic model only, without --t; make "
                                  "--wa equal to --wb for Cohn's"
                                : "--model classic is the dialogue's model of a thin strip, without --t; leave --model "
                                  "out for Cohn's and Wheeler's");
    return true;
  }
  if (model.empty()) return false;
  const bool wheeler = !is_pair_form(form) && thick;
  if (model == "cohn" && !wheeler) return false;
  if (model == "wheeler" && wheeler) return false;
  if (model == "cohn" || model == "wheeler")
    throw cli::UsageError("--model " + model + " is not this line's model: a thin strip and every symmetric pair "
                          "take cohn, a single strip with --t wheeler (each the default), or classic");
  throw cli::UsageError("--model '" + model + "' is not a stripline model: cohn (a thin strip's and a pair's "
                        "default), wheeler (a single strip's with --t) or classic");
}

/// Zoe and Zoo of the symmetric pair W, S on Cohn's forms (with --t the thick one).
PairImpedanceModel cohn_pair_model(const Case& c, const Material& m) {
  const double H = c.real64("h"), t = c.has("t") ? c.real64("t") : 0.0, er = m.er;
  return [=](double W, double S) {
    const StriplinePair p = t > 0 ? cohn_thick_coupled_stripline(W, S, H, t, er) : cohn_coupled_stripline(W, S, H, er);
    return std::pair<double, double>(p.Zoe.value(), p.Zoo.value());
  };
}

/// The figures of a symmetric pair on Cohn's forms.
void cohn_pair_result(Row& row, const Case& c, const Material& m, double W, double S, std::vector<std::string>& notes) {
  auto [Zoe, Zoo] = cohn_pair_model(c, m)(W, S);
  set(row, "Zoo", Zoo, "ohms");
  set(row, "Zoe", Zoe, "ohms");
  set(row, "Yoo", 1000.0 / Zoo, "mS");
  set(row, "Yoe", 1000.0 / Zoe, "mS");
  set_differential(row, Zoo, Zoe);
  const double H = c.real64("h"), t = c.has("t") ? c.real64("t") : 0.0;
  if (t > 0) notes = cohn_thick_validity_notes(W, S, H, t);
  PairWaveInputs in = pair_wave_inputs(c, m.er, m.tand);
  in.Zoe = Zoe;
  in.Zoo = Zoo;
  in.efe = in.efo = m.er;
  if (c.has("t")) {
    in.air_impedance_rise = [=](double delta) {
      auto pair_in_air = [](double W_, double S_, double H_, double t_) {
        return t_ > 0 ? cohn_thick_coupled_stripline(W_, S_, H_, t_, 1.0) : cohn_coupled_stripline(W_, S_, H_, 1.0);
      };
      const StriplinePair before = pair_in_air(W, S, H, t);
      const StriplinePair after = pair_in_air(W - delta, S + delta, H + delta, t > 0 ? t - delta : 0.0);
      return std::pair<double, double>((after.Zoe - before.Zoe).value(), (after.Zoo - before.Zoo).value());
    };
    in.W_mm = W;
    in.t_mm = t;
  } else if (asks_conductor_loss(c)) {
    in.missing = "no conductor loss without --t (strip thickness)";
  }
  set_pair_wave_figures(row, in, notes);
}

void stripline_row(const Case& c, Row& row) {
  check_ranges(c);
  const StriplineForm form = form_of(kStriplineForms, c);
  const bool classic = classic_stripline(c, form);
  const Material m = material_of(c, &row);
  const console::Real H = c.real("h"), er = static_cast<float>(m.er);
  const console::Real Hg = H / 2.0f;
  const double t = c.has("t") ? c.real64("t") : 0.0;
  const bool thick = t > 0;
  std::vector<std::string> notes;
  const char* model = classic ? "classic" : thick && !is_pair_form(form) ? "wheeler" : "cohn";
  switch (form) {
    case StriplineForm::Single: {
      const double W = c.real64("w");
      if (thick) {
        const double Zo = wheeler_stripline(W, c.real64("h"), t, m.er).value();
        set_impedance(row, Zo);
        notes = wheeler_validity_notes(W, c.real64("h"), t);
        stripline_wave(row, c, m, Zo, W, notes);
      } else if (!classic) {
        const double Zo = cohn_stripline(W, c.real64("h"), m.er).value();
        set_impedance(row, Zo);
        stripline_wave(row, c, m, Zo, W, notes);
      } else {
        const console::Real Y = stripline_single(c.real("w"), Hg, er);
        set_admittance(row, "Zo", "Yo", Y);
        stripline_wave(row, c, m, (1.0f / Y).value(), W, notes);
      }
      break;
    }
    case StriplineForm::Coupled: {
      if (!classic) {
        cohn_pair_result(row, c, m, c.real64("wa"), c.real64("s"), notes);
        break;
      }
      const console::Real Wa = c.real("wa"), Wb = c.real("wb");
      stripline_pair_result(row, Wa, Wb, stripline_coupled(Wa, Wb, Hg, c.real("s"), er));
      break;
    }
    case StriplineForm::Width: {
      if (thick || !classic) {
        WheelerDesign d = thick ? synthesize_wheeler_stripline(c.real64("zo"), c.real64("h"), t, m.er)
                                : synthesize_cohn_stripline(c.real64("zo"), c.real64("h"), m.er);
        set(row, "W", d.W, "mm");
        set_impedance(row, d.Zo);
        if (thick) notes = wheeler_validity_notes(d.W, c.real64("h"), t);
        stripline_wave(row, c, m, d.Zo, d.W, notes);
      } else {
        StriplineDesign d = synthesize_stripline(c.real("zo"), H, er);
        set(row, "W", d.W, "mm");
        set_admittance(row, "Zo", "Yo", d.Y);
        stripline_wave(row, c, m, (1.0f / d.Y).value(), d.W.value(), notes);
      }
      break;
    }
    case StriplineForm::Pair: {
      if (!classic) {
        const PairGeometry found = synthesize_pair(c.real64("zoe"), c.real64("zoo"), c.real64("h"), cohn_pair_model(c, m));
        set(row, "W", found.W, "mm");
        set(row, "S", found.S, "mm");
        cohn_pair_result(row, c, m, found.W, found.S, notes);
        break;
      }
      StriplinePairDesign d = synthesize_stripline_pair(c.real("zoe"), c.real("zoo"), H, er);
      set(row, "W", d.W, "mm");
      set(row, "S", d.S, "mm");
      even_odd_result(row, d.pair.Yoo_a, d.pair.Yoe_a);
      break;
    }
    case StriplineForm::DiffWidth:
    case StriplineForm::DiffGap:
    case StriplineForm::DiffPair: {
      if (!classic) {
        const PairGeometry found = differential_geometry(c, c.real64("h"), cohn_pair_model(c, m));
        set_found_lengths(row, c, found.W, found.S);
        cohn_pair_result(row, c, m, found.W, found.S, notes);
        break;
      }
      // The dialogue's 32-bit pair: lengths rounded to 32 bits as it reads them.
      auto pair_at = [&](double W, double S) {
        const StriplineCoupled p = stripline_coupled(float(W), float(W), Hg, float(S), er);
        return std::pair<double, double>((1.0f / p.Yoe_a).value(), (1.0f / p.Yoo_a).value());
      };
      const PairGeometry found = differential_geometry(c, c.real64("h"), pair_at);
      const console::Real W = float(found.W), S = float(found.S);
      set_found_lengths(row, c, W.value(), S.value());
      const StriplineCoupled p = stripline_coupled(W, W, Hg, S, er);
      even_odd_result(row, p.Yoo_a, p.Yoe_a);
      break;
    }
  }
  set_model(row, model);
  set_notes(row, notes);
}

// ---- microstrip ----------------------------------------------------------

const std::vector<FormShape<MicrostripForm>> kMicrostripForms = {
    {MicrostripForm::Single, "a single microstrip", {"w", "h", "er"}, with_wave_options({"model"})},
    {MicrostripForm::Coupled, "a coupled microstrip pair", {"wa", "wb", "h", "s", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {MicrostripForm::Width, "the microstrip width for --zo", {"zo", "h", "er"}, with_wave_options({"model"})},
    {MicrostripForm::Pair, "a symmetric pair for --zoe and --zoo", {"zoe", "zoo", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {MicrostripForm::DiffWidth, "the pair's width for --zdiff at the gap --s", {"zdiff", "s", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {MicrostripForm::DiffGap, "the pair's gap for --zdiff with strips of width --w", {"zdiff", "w", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
    {MicrostripForm::DiffPair, "a symmetric pair for --zdiff and --zcm", {"zdiff", "zcm", "h", "er"},
     {"model", "t", "f", "tand", "len", "rho", "rough", "rough-model", "substrate", "substrates"}},
};

bool is_pair_form(MicrostripForm form) { return form != MicrostripForm::Single && form != MicrostripForm::Width; }

/// A coupled pair of unequal widths, which only the classic model takes.
bool unequal_pair(const Case& c, MicrostripForm form) {
  return form == MicrostripForm::Coupled && c.real("wa") != c.real("wb");
}

/// True for the dialogue's model: asked for, or the only one an unequal
/// pair has. A single line defaults to Hammerstad-Jensen, a symmetric pair
/// to Kirschning-Jansen.
bool classic_microstrip(const Case& c, MicrostripForm form) {
  const bool pair = is_pair_form(form);
  const bool unequal = unequal_pair(c, form);
  const std::string model = c.has("model") ? c.text("model") : unequal ? "classic" : "";
  if (model == "classic") {
    for (const char* option : {"t", "f", "len", "deg", "tand", "rho", "rough"})
      if (c.has(option))
        throw cli::UsageError(unequal && !c.has("model")
                                  ? std::string("a pair of unequal widths has the classic model only, without --") +
                                        option + "; make --wa equal to --wb for Kirschning-Jansen"
                                  : std::string("--model classic is the dialogue's model, without --") + option +
                                        "; leave --model out for " + (pair ? "Kirschning-Jansen" : "Hammerstad-Jensen"));
    return true;
  }
  if (model.empty()) return false;
  if (model == "hammerstad-jensen") {
    if (pair)
      throw cli::UsageError("hammerstad-jensen is the single line's model; a coupled pair takes kirschning-jansen "
                            "(the default) or classic");
    return false;
  }
  if (model == "kirschning-jansen") {
    if (!pair)
      throw cli::UsageError("kirschning-jansen is the coupled pair's model; a single microstrip takes "
                            "hammerstad-jensen (the default) or classic");
    if (unequal)
      throw cli::UsageError("kirschning-jansen takes a symmetric pair (--wa equal to --wb); a pair of unequal "
                            "widths has the classic model only");
    return false;
  }
  throw cli::UsageError("--model '" + model + "' is not a microstrip model: hammerstad-jensen (a single line's "
                        "default), kirschning-jansen (a pair's default) or classic");
}

/// The figures of a symmetric pair on the double-precision model: both
/// modes, Zdiff and Zcm, and with --f the same at f.
void kj_pair_result(Row& row, const Case& c, const Material& m, double W, double S) {
  const double H = c.real64("h");
  const double t = c.has("t") ? c.real64("t") : 0.0;
  std::optional<double> f;
  if (c.has("f")) f = c.real64("f");
  const CoupledMicrostrip pair = kj_coupled_microstrip(W, S, H, t, m.er, f);
  const PairModes& q = pair.quasi_static;
  set(row, "Zoo", q.Zoo.value(), "ohms");
  set(row, "Zoe", q.Zoe.value(), "ohms");
  set(row, "Yoo", 1000.0 / q.Zoo.value(), "mS");
  set(row, "Yoe", 1000.0 / q.Zoe.value(), "mS");
  set(row, "efo", q.efo.value());
  set(row, "efe", q.efe.value());
  set_differential(row, q.Zoo.value(), q.Zoe.value());
  if (pair.at_f) {
    const PairModes& a = *pair.at_f;
    set(row, "Zoo_f", a.Zoo.value(), "ohms");
    set(row, "Zoe_f", a.Zoe.value(), "ohms");
    set(row, "efo_f", a.efo.value());
    set(row, "efe_f", a.efe.value());
    set_differential(row, a.Zoo.value(), a.Zoe.value(), "Zdiff_f", "Zcm_f");
  }
  std::vector<std::string> notes = kj_coupled_validity_notes(W, S, H, m.er, f);
  PairWaveInputs in = pair_wave_inputs(c, m.er, m.tand);
  const PairModes& at = pair.at_f ? *pair.at_f : q;
  in.Zoe = at.Zoe.value();
  in.Zoo = at.Zoo.value();
  in.efe = at.efe.value();
  in.efo = at.efo.value();
  if (c.has("t")) {
    const double er_air = 1.0;
    in.air_impedance_rise = [=](double delta) {
      const PairModes before = kj_coupled_microstrip(W, S, H, t, er_air).quasi_static;
      const PairModes after =
          kj_coupled_microstrip(W - delta, S + delta, H + delta, t > 0 ? t - delta : 0.0, er_air).quasi_static;
      return std::pair<double, double>((after.Zoe - before.Zoe).value(), (after.Zoo - before.Zoo).value());
    };
    in.W_mm = W;
    in.t_mm = t;
  } else if (asks_conductor_loss(c)) {
    in.missing = "no conductor loss without --t (strip thickness)";
  }
  set_pair_wave_figures(row, in, notes);
  set_model(row, "kirschning-jansen");
  set_notes(row, notes);
}

/// Zoe and Zoo of the symmetric pair W, S on the case's default pair model.
PairImpedanceModel kj_pair_model(const Case& c, const Material& m) {
  const double H = c.real64("h"), t = c.has("t") ? c.real64("t") : 0.0, er = m.er;
  return [=](double W, double S) {
    const PairModes q = kj_coupled_microstrip(W, S, H, t, er).quasi_static;
    return std::pair<double, double>(q.Zoe.value(), q.Zoo.value());
  };
}

/// The double-precision microstrip: quasi-static figures and, with --f,
/// the dispersive permittivity and impedance and the figures at f.
void hj_result(Row& row, const Case& c, const Material& m, double W, double H, const HjMicrostrip& line) {
  const double er = m.er;
  // Far outside its fitted range the model's permittivity leaves [1, er]
  // (W/H of 1e-30 gives 1e33) or its impedance reaches 0 (W/H of 1e30): no
  // figure then, only the reason.
  if (!(line.eff.value() >= 1 && line.eff.value() <= er && line.Zo.value() > 0))
    throw cli::Impossible("microstrip: W/H = " + ratio_text(W / H) + " is so far outside the model's range "
                          "(0.01 to 100) that it gives no line");
  set_impedance(row, line.Zo.value());
  set(row, "eff", line.eff.value());
  std::vector<std::string> notes = hj_validity_notes(W, H, er);
  WaveInputs in = wave_inputs(c, m);
  in.Zo = line.Zo.value();
  in.ef = line.eff.value();
  if (c.has("f")) {
    const double fn = c.real64("f") * H;
    const double u = W / H;
    const Real64 ef = kj_effective_permittivity(fn, u, line.eff, er);
    const Real64 Zo_f = jk_impedance(fn, u, er, line.eff, ef, line.Zo);
    set(row, "eff_f", ef.value());
    set(row, "Zo_f", Zo_f.value(), "ohms");
    for (const std::string& note : kj_validity_notes(fn)) notes.push_back(note);
    in.Zo = Zo_f.value();
    in.ef = ef.value();
  }
  if (c.has("t")) {
    // A strip of thickness 0 is a sheet: only its width and the height recede.
    const double t = c.real64("t");
    in.conductors.air_impedance_rise = [=](double delta) {
      return (hj_air_line_impedance(W - delta, H + delta, t > 0 ? t - delta : 0.0) - hj_air_line_impedance(W, H, t))
          .value();
    };
    in.conductors.W_mm = W;
    in.conductors.t_mm = t;
  } else if (asks_conductor_loss(c)) {
    in.conductors.missing = "no conductor loss without --t (strip thickness)";
  }
  set_wave_figures(row, in, notes);
  set_model(row, "hammerstad-jensen");
  set_notes(row, notes);
}

void microstrip_row(const Case& c, Row& row) {
  check_ranges(c);
  const MicrostripForm form = form_of(kMicrostripForms, c);
  const bool classic = classic_microstrip(c, form);
  const Material m = material_of(c, &row);
  const console::Real H = c.real("h"), er = static_cast<float>(m.er);
  const double t = c.has("t") ? c.real64("t") : 0.0;
  std::vector<std::string> notes;
  switch (form) {
    case MicrostripForm::Single: {
      if (!classic) {
        const double W = c.real64("w");
        hj_result(row, c, m, W, c.real64("h"), hj_microstrip(W, c.real64("h"), t, m.er));
        return;
      }
      MicrostripLine line = microstrip_single(c.real("w"), H, er);
      line_result(row, line.Y, line.eff);
      classic_microstrip_notes(notes, c.real64("w") / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::Coupled: {
      if (!classic) {
        kj_pair_result(row, c, m, c.real64("wa"), c.real64("s"));
        return;
      }
      const console::Real Wa = c.real("wa"), Wb = c.real("wb");
      microstrip_modes_result(row, Wa == Wb, microstrip_coupled_modes(Wa, Wb, H, c.real("s"), er));
      classic_microstrip_notes(notes, std::min(c.real64("wa"), c.real64("wb")) / c.real64("h"), m.er);
      if (notes.empty()) classic_microstrip_notes(notes, std::max(c.real64("wa"), c.real64("wb")) / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::Width: {
      if (!classic) {
        HjDesign d = synthesize_hj_microstrip(c.real64("zo"), c.real64("h"), t, m.er);
        set(row, "W", d.W, "mm");
        hj_result(row, c, m, d.W, c.real64("h"), d.line);
        return;
      }
      MicrostripDesign d = synthesize_microstrip(c.real("zo"), H, er);
      set(row, "W", d.W, "mm");
      line_result(row, d.line.Y, d.line.eff);
      classic_microstrip_notes(notes, d.W.value() / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::Pair: {
      if (!classic) {
        const PairGeometry found = synthesize_pair(c.real64("zoe"), c.real64("zoo"), c.real64("h"), kj_pair_model(c, m));
        set(row, "W", found.W, "mm");
        set(row, "S", found.S, "mm");
        kj_pair_result(row, c, m, found.W, found.S);
        return;
      }
      MicrostripPairDesign d = synthesize_microstrip_pair(c.real("zoe"), c.real("zoo"), H, er);
      set(row, "W", d.W, "mm");
      set(row, "S", d.S, "mm");
      microstrip_modes_result(row, true, d.modes);
      classic_microstrip_notes(notes, d.W.value() / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::DiffWidth:
    case MicrostripForm::DiffGap:
    case MicrostripForm::DiffPair: {
      if (!classic) {
        const PairGeometry found = differential_geometry(c, c.real64("h"), kj_pair_model(c, m));
        set_found_lengths(row, c, found.W, found.S);
        kj_pair_result(row, c, m, found.W, found.S);
        return;
      }
      // The dialogue's 32-bit pair: lengths rounded to 32 bits as it reads them.
      auto pair_at = [&](double W, double S) {
        const CoupledModes p = microstrip_coupled_modes(float(W), float(W), H, float(S), er);
        return std::pair<double, double>(p.Zca.value(), p.Zpa.value());
      };
      const PairGeometry found = differential_geometry(c, c.real64("h"), pair_at);
      const console::Real W = float(found.W), S = float(found.S);
      set_found_lengths(row, c, W.value(), S.value());
      microstrip_modes_result(row, true, microstrip_coupled_modes(W, W, H, S, er));
      classic_microstrip_notes(notes, W.value() / c.real64("h"), m.er);
      break;
    }
  }
  set_model(row, "classic");
  set_notes(row, notes);
}

// ---- coplanar waveguide ----------------------------------------------------

const std::vector<FormShape<CpwForm>> kCpwForms = {
    {CpwForm::Line, "a coplanar waveguide", {"w", "s", "h", "er"}, with_wave_options({})},
    {CpwForm::Width, "the centre strip for --zo", {"zo", "s", "h", "er"}, with_wave_options({})},
    {CpwForm::Gap, "the gaps for --zo", {"zo", "w", "h", "er"}, with_wave_options({})},
};

void cpw_row(const Case& c, Row& row) {
  check_ranges(c);
  const bool grounded = c.flag("grounded");
  const Material m = material_of(c, &row);
  const double H = c.real64("h"), er = m.er;
  const double t = c.has("t") ? c.real64("t") : 0.0;
  CoplanarWaveguide line;
  double W = 0, S = 0;
  switch (form_of(kCpwForms, c)) {
    case CpwForm::Line:
      W = c.real64("w");
      S = c.real64("s");
      line = coplanar_waveguide_with_thickness(W, S, H, t, er, grounded);
      break;
    case CpwForm::Width: {
      CpwDesign d = synthesize_cpw_width(c.real64("zo"), c.real64("s"), H, t, er, grounded);
      set(row, "W", d.W, "mm");
      W = d.W;
      S = d.S;
      line = d.line;
      break;
    }
    case CpwForm::Gap: {
      CpwDesign d = synthesize_cpw_gap(c.real64("zo"), c.real64("w"), H, t, er, grounded);
      set(row, "S", d.S, "mm");
      W = d.W;
      S = d.S;
      line = d.line;
      break;
    }
  }
  set_impedance(row, line.Zo.value());
  set(row, "eff", line.eff.value());
  std::vector<std::string> notes = cpw_validity_notes(W, S, t);
  WaveInputs in = wave_inputs(c, m);
  in.Zo = line.Zo.value();
  in.ef = line.eff.value();
  if (c.has("f") && !grounded) {
    // The plain line's dispersion; the conductor-backed one has no model
    // here and keeps its quasi-static eff.
    in.ef = frankel_cpw_permittivity(c.real64("f"), W, S, H, er, line.eff).value();
    set(row, "eff_f", in.ef);
    for (const std::string& note : frankel_validity_notes(c.real64("f"), W, S, H, er)) notes.push_back(note);
  }
  in.conductors.air_impedance_rise = [=](double delta) {
    return cpw_air_impedance_rise(W, S, H, t, grounded, delta).value();
  };
  in.conductors.W_mm = W;
  in.conductors.t_mm = t;
  set_wave_figures(row, in, notes);
  set_model(row, grounded ? "grounded-cpw" : "cpw");
  set_notes(row, notes);
}

// ---- faults in the user's terms ------------------------------------------

// The classic models form the modulus tanh(pi·W/(4·Hg)) in 32 bits; it
// reaches 1 and the elliptic figure divides by zero at these W/H (found by
// bisection on the models themselves). Close strips reach it sooner, since
// the odd-mode modulus is a quotient of two such values.
constexpr double kStriplineWidestRatio = 5.7365;
constexpr double kMicrostripPairWidestRatio = 11.473;

std::string explain_stripline_fault(const Case& c, const std::string&) {
  if (!c.has("h")) return "";
  const bool classic = (c.has("model") && c.text("model") == "classic") ||
                       (c.has("wa") && c.has("wb") && c.real("wa") != c.real("wb"));
  if (!classic) return "";
  const double H = c.real64("h");
  if (c.has("w") && c.real64("w") / H > kStriplineWidestRatio)
    return "stripline: W/H = " + ratio_text(c.real64("w") / H) +
           " is beyond what the model computes in 32 bits (up to about 5.74)";
  if (c.has("wa") && c.has("wb") && c.has("s")) {
    const double wide = std::max(c.real64("wa"), c.real64("wb")) / H;
    if (wide + c.real64("s") / H > kStriplineWidestRatio || wide > 0.85 * kStriplineWidestRatio)
      return "stripline pair: W/H = " + ratio_text(wide) + " with S/H = " + ratio_text(c.real64("s") / H) +
             " is beyond what the model computes in 32 bits (W/H up to about 5.74, less for close strips)";
  }
  return "";
}

/// Frequency-height products far beyond the dispersion's fitted range
/// overflow its powers (the first near 1e15 GHz·mm).
constexpr double kDispersionFarBeyond = 1000;

std::string explain_microstrip_fault(const Case& c, const std::string&) {
  if (c.has("f") && c.has("h") && c.real64("f") * c.real64("h") > kDispersionFarBeyond)
    return "microstrip: f*H = " + ratio_text(c.real64("f") * c.real64("h")) +
           " GHz*mm is far beyond what the dispersion model computes (it is fitted up to 25 GHz*mm)";
  if (!c.has("h") || !c.has("wa") || !c.has("wb")) return "";
  const bool classic_pair = (c.has("model") && c.text("model") == "classic") || c.real("wa") != c.real("wb");
  if (!classic_pair) return "";
  const double wide = std::max(c.real64("wa"), c.real64("wb")) / c.real64("h");
  if (wide > 0.85 * kMicrostripPairWidestRatio)
    return "microstrip pair: W/H = " + ratio_text(wide) +
           " is beyond what the model computes in 32 bits (up to about 11.5, less for close strips)";
  return "";
}

/// A number the row holds (an option restated or a figure found), if any.
std::optional<double> row_number(const Row& row, const char* field) {
  const cli::Cell* cell = row.find(field);
  if (!cell) return std::nullopt;
  if (const float* f = std::get_if<float>(cell)) return double(*f);
  if (const double* d = std::get_if<double>(cell)) return *d;
  return std::nullopt;
}

/// The row's measured bound: bound_pct, the worst error of its model against
/// the field solver in the part of the geometry the row lies in, and a note
/// where that exceeds 1 %. Rows of models the measurement does not cover
/// (the dialogue's, a single thin stripline's exact map) have none.
void add_bound(Row& row, const Case& c, const std::string& command) {
  const cli::Cell* model_cell = row.find("model");
  const std::string* model_text = model_cell ? std::get_if<std::string>(model_cell) : nullptr;
  if (!model_text || row.failed()) return;
  const std::string model_name = *model_text;  // a copy: setting fields below may move the row's cells
  const std::string* model = &model_name;
  std::optional<double> W = row_number(row, "W");
  if (!W) W = row_number(row, "Wa");
  const std::optional<double> H = row_number(row, "H"), S = row_number(row, "S");
  if (!W || !H) return;
  // Measured for symmetric pairs only.
  if (const std::optional<double> Wb = row_number(row, "Wb"); Wb && *Wb != *W) return;
  const bool thick = c.has("t") && c.real64("t") > 0;
  const double u = *W / *H, g = S ? *S / *H : 0.0;
  // The table's name: the model's, the dialogue's by structure and form.
  std::string table = *model;
  if (*model == "classic") table = "classic " + command + (S ? " pair" : "");
  if (*model == "cohn" && !S) table = "cohn single";
  const std::optional<double> bound = model_bound_pct(table, thick, u, g);
  if (!bound) return;
  row.set("bound", *bound, "%");
  if (*bound <= 1.0) return;
  char text[200];
  std::snprintf(text, sizeof text, "%s at W/H = %.3g%s: the closed form is up to %.3g %% off here; use --verify or "
                "tracecalc solve", model->c_str(), u, S ? (", S/H = " + ratio_text(g)).c_str() : "", *bound);
  const cli::Cell* note = row.find("note");
  const std::string* before = note ? std::get_if<std::string>(note) : nullptr;
  row.set("note", before ? *before + "; " + text : std::string(text));
}

template <typename Form>
std::function<void(const Case&)> checker(const std::vector<FormShape<Form>>& forms) {
  return [&forms](const Case& c) {
    check_ranges(c);
    form_of(forms, c);
    material_of(c, nullptr);
  };
}

const char* const kLineOptionsNote =
    " Line options of a single line: --t, --f, --len or --deg, --tand, --rho, --rough, --rough-model, "
    "--substrate, --substrates. With --f: lambda_g (mm), delta (skin depth, um), L and C (nH/m, pF/m); "
    "with --len: elec_len (degrees) and delay (ps), or with --deg: len (mm); with --tand: alpha_d (dB/m) and G (mS/m); "
    "with --t: alpha_c (dB/m; Wheeler's incremental inductance on the line's own impedance in air, times "
    "the roughness factor, passing smoothly to the strip's DC resistance as the skin depth grows past t) "
    "and R (ohms/m); --t 0 is a thin strip; with both, "
    "alpha (dB/m) and with --len the total loss (dB). A symmetric pair takes --t, --f, --tand, --len, --rho, "
    "--rough and --rough-model: each mode's lambda_g_o, lambda_g_e, alpha_c_o, alpha_c_e, alpha_d_o, "
    "alpha_d_e, the differential alpha_diff (the odd mode's) and alpha_cm, and with --len delay_o, "
    "delay_e, their skew (ps) and loss_diff (dB).";

cli::Program build_program() {
  cli::Program program;
  program.name = "tracecalc";
  program.summary =
      "tracecalc: impedances, wavelengths and loss of coplanar strips, stripline, microstrip and coplanar "
      "waveguide, and the geometry for a target impedance.";
  const std::string laminates = laminates_help();

  cli::Command coplanar;
  coplanar.name = "coplanar";
  coplanar.summary = std::string("Two coplanar strips on a dielectric half-space: Zo, Yo and eff; "
                                 "--zo finds the gap S of two strips of width --wa (model: classic, the "
                                 "dialogue's). ") + kUnitsNote;
  coplanar.examples = {"tracecalc coplanar --wa 1 --wb 2 --s 0.5 --er 4",
                       "tracecalc coplanar --zo 100 --wa 1 --er 4.4"};
  coplanar.options = {opt_wa(), opt_wb(), opt_s("gap between the strips"), opt_er(),
                      opt_zo("target impedance: find the gap S for two strips of width --wa")};
  coplanar.check = checker(kCoplanarForms);
  coplanar.compute = coplanar_row;

  cli::Command stripline;
  stripline.name = "stripline";
  stripline.summary = std::string(
      "A strip centred between two ground planes H apart: Zo and Yo of a single line (--w), "
      "Zoo, Zoe, Yoo and Yoe of a coupled pair (--wa --wb --s; each line's own when the widths "
      "differ) and of a symmetric pair also Zdiff = 2*Zoo and Zcm = Zoe/2; --zo finds W, --zoe with --zoo "
      "find W and S of a symmetric pair, --zdiff with --s finds W, with --w finds S, with --zcm both. A thin strip and a "
      "symmetric pair use Cohn's exact forms with the exact eta0 (model: cohn), a pair with --t Cohn's thick "
      "coupled strips (within 0.7 % of the field solver in Zoe; in Zoo up to 9 % high where the gap is "
      "under ten thicknesses, with a note); a single strip with --t Wheeler's model (model: wheeler, within "
      "0.6 % of Cohn's exact forms for W/(H - t) up to 10 and t/H up to 0.25); --model classic gives the "
      "dialogue's model, which pairs of unequal widths always use. ") +
      kUnitsNote + kLineOptionsNote + laminates;
  stripline.examples = {"tracecalc stripline --w 1 --h 2 --er 2.2",
                        "tracecalc stripline --wa 1 --wb 2 --h 2 --s 0.5 --er 2.2",
                        "tracecalc stripline --zo 50 --h 3.2 --er 2.2",
                        "tracecalc stripline --zdiff 100 --zcm 40 --h 0.5 --er 3.66",
                        "tracecalc stripline --zo 50 --h 1.6 --t 35um --substrate RO4350B --f 5 --len 100"};
  stripline.options = {opt_w("strip width"), opt_wa(), opt_wb(), opt_h("ground-plane spacing"),
                       opt_s("gap between the strips"), opt_er(),
                       opt_zo("target impedance: find the width W"), opt_zoe(), opt_zoo(), opt_zdiff(), opt_zcm(),
                       cli::text("model", "cohn (a thin strip's and a symmetric pair's default), wheeler (a single "
                                          "strip's with --t) or classic (the dialogue's)")};
  for (cli::Option& option : wave_options("strip thickness: Wheeler's model of a single strip, Cohn's of a pair, "
                                          "and the conductor loss"))
    stripline.options.push_back(option);
  stripline.check = checker(kStriplineForms);
  stripline.compute = stripline_row;
  stripline.explain_fault = explain_stripline_fault;

  cli::Command microstrip;
  microstrip.name = "microstrip";
  microstrip.summary = std::string(
      "A strip on a substrate of height H over one ground plane: Zo, Yo and eff of a single "
      "line (--w), the even and odd figures of a coupled pair (--wa --wb --s; the c- and pi-mode "
      "figures when the widths differ) and of a symmetric pair Zdiff = 2*Zoo and Zcm = Zoe/2; --zo finds "
      "W, --zoe with --zoo find W and S of a symmetric pair, --zdiff with --s finds W, with --w finds S, "
      "with --zcm both. A single line uses Hammerstad and Jensen's model (model: hammerstad-jensen, "
      "fitted over 0.01 <= W/H <= 100 and er up to 128), with --t its thickness correction and with --f "
      "eff_f after Kirschning and Jansen and Zo_f after Jansen and Kirschning (f*H up to 25 GHz*mm); "
      "a symmetric pair Kirschning and Jansen's coupled model (model: kirschning-jansen, fitted over "
      "0.1 <= W/H <= 10, 0.1 <= S/H <= 10, er up to 18; within 0.5 % of the field solver for thin strips), "
      "with --t Jansen's widening and the gap walls (within 1.6 %) and with --f each mode's eff_f and Zo_f "
      "(efe_f, efo_f, Zoe_f, Zoo_f, Zdiff_f, Zcm_f; f*H up to 15 GHz*mm); "
      "--model classic gives the dialogue's model and figures, which pairs of unequal widths always use "
      "(model: classic, fitted over 0.05 <= W/H <= 20 and er up to 16). A note says when an input lies "
      "outside. ") +
      kUnitsNote + kLineOptionsNote + laminates;
  microstrip.examples = {"tracecalc microstrip --w 3 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zo 50 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zo 70.71 --h 1.6 --substrate FR4 --f 2.4 --deg 90",
                         "tracecalc microstrip --w 3 --h 3 --t 35.56um --er 4.8 --tand 0.001 --rough 1um --f 1.8",
                         "tracecalc microstrip --zoe 60 --zoo 40 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zdiff 100 --s 0.2 --h 0.2 --substrate FR4 --t 35um",
                         "tracecalc microstrip --w 3.06 --h 1.6 --t 0.035 --er 4.4 --f 1:10:1"};
  microstrip.options = {opt_w("strip width"), opt_wa(), opt_wb(), opt_h("substrate height"),
                        opt_s("gap between the strips"), opt_er(), opt_zo("target impedance: find the width W"),
                        opt_zoe(), opt_zoo(), opt_zdiff(), opt_zcm(),
                        cli::text("model", "hammerstad-jensen (a single line's default), kirschning-jansen (a "
                                           "symmetric pair's default) or classic (the dialogue's)")};
  for (cli::Option& option : wave_options("strip thickness: the thickness correction, and the conductor loss"))
    microstrip.options.push_back(option);
  microstrip.check = checker(kMicrostripForms);
  microstrip.compute = microstrip_row;
  microstrip.explain_fault = explain_microstrip_fault;

  cli::Command cpw;
  cpw.name = "cpw";
  cpw.summary = std::string(
      "Coplanar waveguide: a centre strip W between gaps S and wide ground planes on a substrate "
      "of height H (conformal mapping), plain or with --grounded conductor-backed: "
      "Zo, Yo and eff; --zo with --s finds W, --zo with --w finds S (model: cpw or grounded-cpw). With "
      "--t the metal's thickness by Gupta et al.'s effective slot width (within 2.5 % of the field solver "
      "where the correction is at most S/2; a note otherwise), and the "
      "conductor loss on that thick form. ") + kUnitsNote + kLineOptionsNote + laminates;
  cpw.examples = {"tracecalc cpw --w 1 --s 0.2 --h 1.6 --er 4.4",
                  "tracecalc cpw --zo 50 --s 0.2 --h 1.6 --er 4.4 --grounded",
                  "tracecalc cpw --w 1 --s 0.2 --h 1.6 --substrate FR4 --f 5"};
  cpw.options = {opt_w("centre strip width"), opt_s("gap on each side of the centre strip"),
                 opt_h("substrate height"), opt_er(),
                 opt_zo("target impedance: find W (with --s) or S (with --w)"),
                 cli::flag("grounded", "conductor-backed: a ground plane under the substrate")};
  for (cli::Option& option : wave_options("metal thickness: a note where the skin depth exceeds it"))
    cpw.options.push_back(option);
  cpw.check = checker(kCpwForms);
  cpw.compute = cpw_row;

  // --verify: the field solver's figures for the same geometry beside a
  // closed-form row.
  for (cli::Command* command : {&coplanar, &stripline, &microstrip, &cpw}) {
    command->options.push_back(cli::flag(
        "verify", "adds the field solver's Zo_solved and eff_solved for the same geometry, and model_error: "
                  "this row's Zo against the solved one, in per cent (see tracecalc solve)"));
    // Each row routine starts with the checks of checker().
    command->compute_checks = true;
    // Every model but the dialogue's computes from the inputs' doubles.
    command->inputs_in_double = [](const Case&, const Row& row) {
      const cli::Cell* model = row.find("model");
      return model && std::holds_alternative<std::string>(*model) && std::get<std::string>(*model) != "classic";
    };
    auto closed_form = command->compute;
    command->compute = [closed_form, name = command->name](const Case& c, Row& row) {
      closed_form(c, row);
      add_bound(row, c, name);
      if (c.flag("verify")) add_solved_figures(name, c, row);
    };
  }

  // Listed for --help; run_command_line hands `tracecalc solve ...` on whole.
  cli::Command solve;
  solve.name = "solve";
  solve.summary =
      "tracecalc solve microstrip|stripline|cpw|coplanar ...: a two-dimensional field solve of the line's "
      "cross-section (Zo, eff, C and L per metre, an error estimate), with thickness on every structure, "
      "--offset, --cover, --above and --ground-width. See tracecalc solve --help.";
  solve.run = [](const cli::Invocation& run) {
    run.err << "tracecalc solve: give a structure: tracecalc solve microstrip|stripline|cpw|coplanar --help\n";
    return 2;
  };

  coplanar.brief = "two coplanar strips on a dielectric half-space; --zo finds the gap";
  stripline.brief = "a strip between two ground planes, single or a coupled pair";
  microstrip.brief = "a strip over one ground plane, single or a coupled pair";
  cpw.brief = "coplanar waveguide, plain or conductor-backed";
  solve.brief = "a field solve of any of them: tracecalc solve STRUCTURE --help";
  program.commands = {coplanar, stripline, microstrip, cpw, solve, substrates_command()};
  return program;
}

}  // namespace

const cli::Program& command_line_program() {
  static const cli::Program program = build_program();
  return program;
}

int run_command_line(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "solve") return run_solve_command(argc - 1, argv + 1);
  return cli::run_command_line(command_line_program(), argc, argv);
}

}  // namespace tracecalc
