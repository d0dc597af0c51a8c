// Each command accepts a few forms, told apart by which options are given
// (--w for a single line, --wa --wb --s for a pair, --zo or --zoe --zoo for
// a synthesis). The classic forms compute exactly the dialogue's 32-bit
// figures; --t, --f and the cpw command use the double-precision models and
// say so in the row's `model` field, with a `note` when an input lies
// outside the range the model is known to hold.
#include "programs/tracecalc/command_line.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/tracecalc/coplanar.hpp"
#include "programs/tracecalc/coplanar_waveguide.hpp"
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/stripline.hpp"
#include "programs/tracecalc/synthesis.hpp"

namespace tracecalc {

namespace {

using cli::Case;
using cli::Row;

// ---- options ---------------------------------------------------------

/// Lengths: a bare number is taken as it stands (any one unit, since the
/// classic models use ratios only; millimetres where --f needs them); a
/// length with its own unit is converted to millimetres.
cli::Quantity length() {
  cli::Quantity q = cli::quantity::millimetres();
  q.unit = "";
  return q;
}

cli::Quantity gigahertz() { return {cli::Dimension::Frequency, 9, "GHz", false}; }

const char* const kLengthsNote =
    "Lengths may be in any one unit; a length with a unit (1.6mm, 62mil, 0.0016m) is taken in mm.";

cli::Option opt_w(const char* help) { return cli::number("w", "W", length(), help); }
cli::Option opt_wa() { return cli::number("wa", "Wa", length(), "width of line a (strip a)"); }
cli::Option opt_wb() { return cli::number("wb", "Wb", length(), "width of line b (strip b)"); }
cli::Option opt_s(const char* help) { return cli::number("s", "S", length(), help); }
cli::Option opt_h(const char* help) { return cli::number("h", "H", length(), help); }
cli::Option opt_er() {
  return cli::number("er", "er", cli::quantity::plain(), "relative permittivity of the dielectric");
}
cli::Option opt_zo(const char* help) { return cli::number("zo", "Zo_target", cli::quantity::ohms(), help); }
cli::Option opt_zoe() {
  return cli::number("zoe", "Zoe_target", cli::quantity::ohms(),
                     "target even-mode impedance: find W and S of a symmetric pair (with --zoo)");
}
cli::Option opt_zoo() {
  return cli::number("zoo", "Zoo_target", cli::quantity::ohms(), "target odd-mode impedance (with --zoe)");
}

// ---- forms -------------------------------------------------------------

// Each command has its own enumeration of forms, so that a switch over a
// command's form that leaves one out does not compile (-Wswitch, no default).
enum class CoplanarForm { Strips, Gap };
enum class StriplineForm { Single, Coupled, Width, Pair };
enum class MicrostripForm { Single, Coupled, Width, Pair };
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

/// The options a command knows besides these forms' own (flags).
bool is_form_option(const FormOptions& shape, const std::string& name) {
  auto match = [&](const char* option) { return name == option; };
  return std::any_of(shape.required.begin(), shape.required.end(), match) ||
         std::any_of(shape.optional.begin(), shape.optional.end(), match);
}

std::string shape_text(const FormOptions& shape) {
  std::string text;
  for (const char* option : shape.required) text += (text.empty() ? "--" : " --") + std::string(option);
  for (const char* option : shape.optional) text += " [--" + std::string(option) + "]";
  return text;
}

/// The form a case's options make, or a UsageError that says which form
/// came nearest and what it lacks or does not take. Only the options some
/// form names count; flags such as --grounded go with every form.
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

  const FormShape<Form>* best = nullptr;
  int best_score = -1000;
  for (const FormShape<Form>& shape : shapes) {
    int present = 0, missing = 0, extra = 0;
    for (const char* option : shape.required) {
      if (std::find(given.begin(), given.end(), option) != given.end()) ++present;
      else ++missing;
    }
    for (const std::string& name : given)
      if (!is_form_option(shape, name)) ++extra;
    if (missing == 0 && extra == 0) return shape.form;
    const int score = 2 * present - missing - 2 * extra;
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
    if (std::find(given.begin(), given.end(), option) == given.end())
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
  set(row, Y, admittance * 1000.0f, "mmhos");
}

/// The same in double precision, from the impedance.
void set_impedance(Row& row, double impedance) {
  set(row, "Zo", impedance, "ohms");
  set(row, "Yo", 1000.0 / impedance, "mmhos");
}

void set_notes(Row& row, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  row.set("note", text);
}

void line_result(Row& row, console::Real Y, console::Real eff) {
  set_admittance(row, "Zo", "Yo", Y);
  set(row, "eff", eff);
}

void even_odd_result(Row& row, console::Real Yoo, console::Real Yoe) {
  set(row, "Zoo", 1.0f / Yoo, "ohms");
  set(row, "Zoe", 1.0f / Yoe, "ohms");
  set(row, "Yoo", Yoo * 1000.0f, "mmhos");
  set(row, "Yoe", Yoe * 1000.0f, "mmhos");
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
  set(row, "Yooa", pair.Yoo_a * 1000.0f, "mmhos");
  set(row, "Yoea", pair.Yoe_a * 1000.0f, "mmhos");
  set(row, "Yoob", pair.Yoo_b * 1000.0f, "mmhos");
  set(row, "Yoeb", pair.Yoe_b * 1000.0f, "mmhos");
}

void microstrip_modes_result(Row& row, bool equal, const CoupledModes& m) {
  if (equal) {
    // The pi mode of equal lines is the odd mode, the c mode the even one.
    set(row, "Zoo", m.Zpa, "ohms");
    set(row, "Zoe", m.Zca, "ohms");
    set(row, "Yoo", (1.0f / m.Zpa) * 1000.0f, "mmhos");
    set(row, "Yoe", (1.0f / m.Zca) * 1000.0f, "mmhos");
    set(row, "efo", m.ep);
    set(row, "efe", m.ec);
    return;
  }
  set(row, "Zpa", m.Zpa, "ohms");
  set(row, "Zca", m.Zca, "ohms");
  set(row, "Zpb", m.Zpb, "ohms");
  set(row, "Zcb", m.Zcb, "ohms");
  set(row, "Ypa", (1.0f / m.Zpa) * 1000.0f, "mmhos");
  set(row, "Yca", (1.0f / m.Zca) * 1000.0f, "mmhos");
  set(row, "Ypb", (1.0f / m.Zpb) * 1000.0f, "mmhos");
  set(row, "Ycb", (1.0f / m.Zcb) * 1000.0f, "mmhos");
  set(row, "ep", m.ep);
  set(row, "ec", m.ec);
  set(row, "Rp", m.Rp);
  set(row, "Rc", m.Rc);
}

/// The double-precision microstrip: quasi-static figures, and with --f the
/// dispersive permittivity (the height in mm).
void hj_result(Row& row, const Case& c, double W, double H, double er, const HjMicrostrip& line) {
  set_impedance(row, line.Zo.value());
  set(row, "eff", line.eff.value());
  std::vector<std::string> notes = hj_validity_notes(W, H, er);
  if (c.has("f")) {
    const double fn = c.real64("f") * H;
    set(row, "eff_f", kj_effective_permittivity(fn, line.ur, line.eff, er).value());
    for (const std::string& note : kj_validity_notes(fn)) notes.push_back(note);
  }
  row.set("model", std::string("hammerstad-jensen"));
  set_notes(row, notes);
}

void classic_model(Row& row) { row.set("model", std::string("classic")); }

/// With --f the lengths are millimetres; the table header says so.
void mark_millimetres(Row& row, const Case& c, std::initializer_list<const char*> fields) {
  if (!c.has("f")) return;
  for (const char* field : fields) {
    if (const cli::Cell* cell = row.find(field)) {
      cli::Cell value = *cell;
      row.set(field, value, "mm");
    }
  }
}

// ---- commands ----------------------------------------------------------

const std::vector<FormShape<CoplanarForm>> kCoplanarForms = {
    {CoplanarForm::Strips, "two coplanar strips", {"wa", "wb", "s", "er"}, {}},
    {CoplanarForm::Gap, "the gap of two equal strips for --zo", {"zo", "wa", "er"}, {}},
};

void coplanar_row(const Case& c, Row& row) {
  const console::Real Wa = c.real("wa"), er = c.real("er");
  switch (form_of(kCoplanarForms, c)) {
    case CoplanarForm::Strips: {
      CoplanarLine line = coplanar_line(Wa, c.real("wb"), c.real("s"), er);
      line_result(row, line.Y, line.eff);
      return;
    }
    case CoplanarForm::Gap: {
      CoplanarDesign d = synthesize_coplanar_gap(c.real("zo"), Wa, er);
      set(row, "S", d.S);
      line_result(row, d.line.Y, d.line.eff);
      return;
    }
  }
}

const std::vector<FormShape<StriplineForm>> kStriplineForms = {
    {StriplineForm::Single, "a single stripline", {"w", "h", "er"}, {}},
    {StriplineForm::Coupled, "a coupled stripline pair", {"wa", "wb", "h", "s", "er"}, {}},
    {StriplineForm::Width, "the stripline width for --zo", {"zo", "h", "er"}, {}},
    {StriplineForm::Pair, "a symmetric pair for --zoe and --zoo", {"zoe", "zoo", "h", "er"}, {}},
};

void stripline_row(const Case& c, Row& row) {
  const console::Real H = c.real("h"), er = c.real("er");
  const console::Real Hg = H / 2.0f;
  switch (form_of(kStriplineForms, c)) {
    case StriplineForm::Single: {
      set_admittance(row, "Zo", "Yo", stripline_single(c.real("w"), Hg, er));
      return;
    }
    case StriplineForm::Coupled: {
      const console::Real Wa = c.real("wa"), Wb = c.real("wb");
      stripline_pair_result(row, Wa, Wb, stripline_coupled(Wa, Wb, Hg, c.real("s"), er));
      return;
    }
    case StriplineForm::Width: {
      StriplineDesign d = synthesize_stripline(c.real("zo"), H, er);
      set(row, "W", d.W);
      set_admittance(row, "Zo", "Yo", d.Y);
      return;
    }
    case StriplineForm::Pair: {
      StriplinePairDesign d = synthesize_stripline_pair(c.real("zoe"), c.real("zoo"), H, er);
      set(row, "W", d.W);
      set(row, "S", d.S);
      even_odd_result(row, d.pair.Yoo_a, d.pair.Yoe_a);
      return;
    }
  }
}

const std::vector<FormShape<MicrostripForm>> kMicrostripForms = {
    {MicrostripForm::Single, "a single microstrip", {"w", "h", "er"}, {"t", "f"}},
    {MicrostripForm::Coupled, "a coupled microstrip pair", {"wa", "wb", "h", "s", "er"}, {}},
    {MicrostripForm::Width, "the microstrip width for --zo", {"zo", "h", "er"}, {"t", "f"}},
    {MicrostripForm::Pair, "a symmetric pair for --zoe and --zoo", {"zoe", "zoo", "h", "er"}, {}},
};

void microstrip_row(const Case& c, Row& row) {
  const console::Real H = c.real("h"), er = c.real("er");
  const bool precise = c.has("t") || c.has("f");
  const double t = c.has("t") ? c.real64("t") : 0.0;
  switch (form_of(kMicrostripForms, c)) {
    case MicrostripForm::Single: {
      if (precise) {
        const double W = c.real64("w");
        hj_result(row, c, W, c.real64("h"), c.real64("er"),
                  hj_microstrip(W, c.real64("h"), t, c.real64("er")));
      } else {
        MicrostripLine line = microstrip_single(c.real("w"), H, er);
        line_result(row, line.Y, line.eff);
        classic_model(row);
      }
      break;
    }
    case MicrostripForm::Coupled: {
      const console::Real Wa = c.real("wa"), Wb = c.real("wb");
      microstrip_modes_result(row, Wa == Wb, microstrip_coupled_modes(Wa, Wb, H, c.real("s"), er));
      classic_model(row);
      break;
    }
    case MicrostripForm::Width: {
      if (precise) {
        HjDesign d = synthesize_hj_microstrip(c.real64("zo"), c.real64("h"), t, c.real64("er"));
        set(row, "W", d.W);
        hj_result(row, c, d.W, c.real64("h"), c.real64("er"), d.line);
      } else {
        MicrostripDesign d = synthesize_microstrip(c.real("zo"), H, er);
        set(row, "W", d.W);
        line_result(row, d.line.Y, d.line.eff);
        classic_model(row);
      }
      break;
    }
    case MicrostripForm::Pair: {
      MicrostripPairDesign d = synthesize_microstrip_pair(c.real("zoe"), c.real("zoo"), H, er);
      set(row, "W", d.W);
      set(row, "S", d.S);
      microstrip_modes_result(row, true, d.modes);
      classic_model(row);
      break;
    }
  }
  mark_millimetres(row, c, {"W", "H", "t"});
}

const std::vector<FormShape<CpwForm>> kCpwForms = {
    {CpwForm::Line, "a coplanar waveguide", {"w", "s", "h", "er"}, {}},
    {CpwForm::Width, "the centre strip for --zo", {"zo", "s", "h", "er"}, {}},
    {CpwForm::Gap, "the gaps for --zo", {"zo", "w", "h", "er"}, {}},
};

void cpw_row(const Case& c, Row& row) {
  const bool grounded = c.flag("grounded");
  const double H = c.real64("h"), er = c.real64("er");
  CoplanarWaveguide line;
  switch (form_of(kCpwForms, c)) {
    case CpwForm::Line:
      line = coplanar_waveguide(c.real64("w"), c.real64("s"), H, er, grounded);
      break;
    case CpwForm::Width: {
      CpwDesign d = synthesize_cpw_width(c.real64("zo"), c.real64("s"), H, er, grounded);
      set(row, "W", d.W);
      line = d.line;
      break;
    }
    case CpwForm::Gap: {
      CpwDesign d = synthesize_cpw_gap(c.real64("zo"), c.real64("w"), H, er, grounded);
      set(row, "S", d.S);
      line = d.line;
      break;
    }
  }
  set_impedance(row, line.Zo.value());
  set(row, "eff", line.eff.value());
  row.set("model", std::string(grounded ? "grounded-cpw" : "cpw"));
}

template <typename Form>
std::function<void(const Case&)> checker(const std::vector<FormShape<Form>>& forms) {
  return [&forms](const Case& c) { form_of(forms, c); };
}

cli::Program build_program() {
  cli::Program program;
  program.name = "tracecalc";
  program.summary =
      "tracecalc: impedances of coplanar strips, stripline, microstrip and coplanar waveguide, "
      "and the geometry for a target impedance.";

  cli::Command coplanar;
  coplanar.name = "coplanar";
  coplanar.summary = std::string("Two coplanar strips on a dielectric half-space: Zo, Yo and eff; "
                                 "--zo finds the gap S of two strips of width --wa. ") + kLengthsNote;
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
      "differ); --zo finds W, --zoe with --zoo find W and S of a symmetric pair. ") + kLengthsNote;
  stripline.examples = {"tracecalc stripline --w 1 --h 2 --er 2.2",
                        "tracecalc stripline --wa 1 --wb 2 --h 2 --s 0.5 --er 2.2",
                        "tracecalc stripline --zo 50 --h 3.2 --er 2.2"};
  stripline.options = {opt_w("strip width"), opt_wa(), opt_wb(), opt_h("ground-plane spacing"),
                       opt_s("gap between the strips"), opt_er(),
                       opt_zo("target impedance: find the width W"), opt_zoe(), opt_zoo()};
  stripline.check = checker(kStriplineForms);
  stripline.compute = stripline_row;

  cli::Command microstrip;
  microstrip.name = "microstrip";
  microstrip.summary = std::string(
      "A strip on a substrate of height H over one ground plane: Zo, Yo and eff of a single "
      "line (--w), the even and odd figures of a coupled pair (--wa --wb --s; the c- and pi-mode "
      "figures when the widths differ); --zo finds W, --zoe with --zoo find W and S of a "
      "symmetric pair. These use the dialogue's model (model: classic). --t (strip thickness) "
      "or --f (frequency) take the Hammerstad-Jensen model instead (model: hammerstad-jensen, "
      "about 0.01 <= W/H <= 100 and er up to 128), and --f adds eff_f, the effective "
      "permittivity at f after Kirschning and Jansen (f*H up to about 25 GHz*mm); a note says "
      "when an input lies outside. ") + kLengthsNote +
      " With --f every length is in mm unless it carries its own unit.";
  microstrip.examples = {"tracecalc microstrip --w 3 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zo 50 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zoe 60 --zoo 40 --h 1.6 --er 4.4",
                         "tracecalc microstrip --w 3.06 --h 1.6 --t 0.035 --er 4.4 --f 1G:10G:1G"};
  microstrip.options = {
      opt_w("strip width"), opt_wa(), opt_wb(), opt_h("substrate height"),
      opt_s("gap between the strips"), opt_er(), opt_zo("target impedance: find the width W"),
      opt_zoe(), opt_zoo(),
      cli::number("t", "t", length(), "strip thickness (Hammerstad-Jensen model)"),
      cli::number("f", "f", gigahertz(),
                  "frequency for eff_f (2.4G, 2.4GHz; a bare number is GHz); with --f every length "
                  "is in mm unless it carries its own unit")};
  microstrip.check = checker(kMicrostripForms);
  microstrip.compute = microstrip_row;

  cli::Command cpw;
  cpw.name = "cpw";
  cpw.summary = std::string(
      "Coplanar waveguide: a centre strip W between gaps S and wide ground planes on a substrate "
      "of height H (zero thickness, conformal mapping), plain or with --grounded conductor-backed: "
      "Zo, Yo and eff; --zo with --s finds W, --zo with --w finds S. ") + kLengthsNote;
  cpw.examples = {"tracecalc cpw --w 1 --s 0.2 --h 1.6 --er 4.4",
                  "tracecalc cpw --zo 50 --s 0.2 --h 1.6 --er 4.4 --grounded"};
  cpw.options = {opt_w("centre strip width"), opt_s("gap on each side of the centre strip"),
                 opt_h("substrate height"), opt_er(),
                 opt_zo("target impedance: find W (with --s) or S (with --w)"),
                 cli::flag("grounded", "conductor-backed: a ground plane under the substrate")};
  cpw.check = checker(kCpwForms);
  cpw.compute = cpw_row;

  program.commands = {coplanar, stripline, microstrip, cpw};
  return program;
}

}  // namespace

const cli::Program& command_line_program() {
  static const cli::Program program = build_program();
  return program;
}

int run_command_line(int argc, char** argv) {
  return cli::run_command_line(command_line_program(), argc, argv);
}

}  // namespace tracecalc
