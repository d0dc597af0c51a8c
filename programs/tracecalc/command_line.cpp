// Each command accepts a few forms, told apart by which options are given
// (--w for a single line, --wa --wb --s for a pair, --zo or --zoe --zoo for
// a synthesis). Microstrip answers with Hammerstad-Jensen unless --model
// classic asks for the dialogue's 32-bit model; stripline uses the dialogue's
// model for a thin strip and Wheeler's for one of thickness --t; coupled
// pairs and coplanar strips have the dialogue's model only. Every row names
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
#include "programs/tracecalc/coupled_modes.hpp"
#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/jansen_kirschning.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"
#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/stripline.hpp"
#include "programs/tracecalc/substrate_table.hpp"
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

// Joined into the command summaries, directly after text that ends in a space. It has no space at
// its own end, so whatever is added after it must begin with one.
const char* const kUnitsNote =
    "A bare length is in mm and a bare frequency in GHz; a value with a unit (62mil, 35um, 2.4GHz, "
    "900MHz) is converted.";

// Shared by the length options that must be above zero, since widths, gaps and heights end up as
// divisors or in ratios. Roughness does not come through here because 0, a smooth conductor, is a
// valid value for it.
cli::Option opt_length(const char* name, const char* field, const char* help) {
  return cli::number(name, field, length(), help).positive();
}
cli::Option opt_w(const char* help) { return opt_length("w", "W", help); }
cli::Option opt_wa() { return opt_length("wa", "Wa", "width of line a (strip a)"); }
cli::Option opt_wb() { return opt_length("wb", "Wb", "width of line b (strip b)"); }
cli::Option opt_s(const char* help) { return opt_length("s", "S", help); }
cli::Option opt_h(const char* help) { return opt_length("h", "H", help); }
// A lower bound of 1 is air. hj_result accepts an effective permittivity from 1 to er, a range
// that would be empty for a smaller er.
cli::Option opt_er() {
  return cli::number("er", "er", cli::quantity::plain(), "relative permittivity of the dielectric").at_least(1);
}
// The field is Zo_target because the rows write Zo themselves, for the impedance of the line that
// was found.
cli::Option opt_zo(const char* help) {
  return cli::number("zo", "Zo_target", cli::quantity::ohms(), help).positive();
}
// Useful only together with --zoo: the pair forms require both, so form_of refuses one without the
// other.
cli::Option opt_zoe() {
  return cli::number("zoe", "Zoe_target", cli::quantity::ohms(),
                     "target even-mode impedance: find W and S of a symmetric pair (with --zoo)")
      .positive();
}
cli::Option opt_zoo() {
  return cli::number("zoo", "Zoo_target", cli::quantity::ohms(), "target odd-mode impedance (with --zoe)")
      .positive();
}

/// The options of a single line at a frequency: lengths and loss.
std::vector<cli::Option> wave_options(const char* thickness_help) {
  // The names here must stay the same as those in kWaveOptionNames. form_of looks only at names
  // some form lists, so an option added here alone would be accepted with every form, pairs
  // included, without a word.
  return {
      opt_length("t", "t", thickness_help),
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
      cli::number("rho", "rho", cli::quantity::plain(),
                  "resistivity of the conductors in ohm·m (default copper, 1.72e-8)")
          .positive(),
      cli::number("rough", "rough", length(), "RMS surface roughness of the conductors (default 0; 1um for a micrometre)")
          .non_negative(),
      cli::text("rough-model", "roughness model: hammerstad (default) or groiss"),
      cli::text("substrate", "a laminate by name (its er and tand; see the list below); --er and --tand win"),
      cli::text("substrates", "a CSV file of your own laminates, searched before the shipped table"),
  };
}

// Must be defined above the form tables. They call with_wave_options while the program's static
// objects are initialised, in order of definition within the file; a table placed above this list
// would read it before it is constructed.
const std::vector<const char*> kWaveOptionNames = {"t",   "f",     "len",         "deg",       "tand",
                                                   "rho", "rough", "rough-model", "substrate", "substrates"};

// ---- checks -------------------------------------------------------------

std::string ratio_text(double x) {
  // Three significant digits, for ratios in messages: 5.7365 prints as 5.74. The longest such
  // text, with sign and exponent, fits well within 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", x);
  return text;
}

// Six significant digits, so that a length is quoted back nearly as given: 0.03556 stays 0.03556,
// where ratio_text would print 0.0356.
std::string number_text(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

/// What the options' own ranges cannot say: one option against another.
void check_ranges(const Case& c) {
  // Both lengths are already in mm here, so --t 35um against --h 1.6 compares 0.035 with 1.6.
  // Equality is refused too: a stripline as thick as its plane spacing would touch both planes.
  if (c.has("t") && c.has("h") && c.real64("t") >= c.real64("h"))
    throw cli::UsageError("--t " + number_text(c.real64("t")) + " is out of range: it must be below --h, " +
                          number_text(c.real64("h")) + " mm");
  // Both would set the length of the line, one directly and one through the wavelength, and could
  // contradict each other.
  if (c.has("len") && c.has("deg")) throw cli::UsageError("--len and --deg do not go together: give one");
  if (c.has("deg") && !c.has("f")) throw cli::UsageError("--deg needs --f: an electrical length is at a frequency");
  // The parsed model is thrown away; the call serves as a test of the name. wave_inputs parses it
  // again and ignores the result, relying on this check having run first.
  if (c.has("rough-model")) {
    RoughnessModel model;
    if (!roughness_model_named(c.text("rough-model"), model))
      throw cli::UsageError("--rough-model '" + c.text("rough-model") + "' is not a model: hammerstad or groiss");
  }
}

// ---- substrates --------------------------------------------------------

/// Tables read once per run, by path.
const std::vector<Substrate>& substrate_table(const std::filesystem::path& path) {
  // Entries are not erased, and inserting into a std::map leaves its other elements in place, so
  // the references returned here and the pointers taken into the tables stay valid for the rest of
  // the run. The key is the path as spelled, so two spellings of one file make two entries.
  static std::map<std::string, std::vector<Substrate>> tables;
  auto found = tables.find(path.string());
  if (found != tables.end()) return found->second;
  try {
    // The file is read before anything is inserted. A read that throws leaves no entry behind, and
    // a later call tries the file again.
    return tables.emplace(path.string(), read_substrates_file(path)).first->second;
  } catch (const SubstrateFileError& e) {
    // Turned into a usage error so that callers have one exception type to handle, as
    // shipped_table_or_none does.
    throw cli::UsageError(e.what());
  }
}

// For callers that can do without the table, namely the help text and the list of names in an
// error message. laminate_list runs while the program description is built, so a throw from it
// would stop commands that need no laminate at all.
const std::vector<Substrate>* shipped_table_or_none() {
  try {
    return &substrate_table(shipped_substrates_path());
  } catch (const cli::UsageError&) {
    return nullptr;
  }
}

// An empty tand means that no loss tangent was given, which is not the same as 0, a lossless
// dielectric. The er of 1 stands until --er or a laminate replaces it; the forms require one of
// the two.
struct Material {
  double er = 1;
  std::optional<double> tand;
};

/// er and tand of a case: from --er and --tand, or from --substrate for
/// what they leave out. A laminate's figures go into the row.
Material material_of(const Case& c, Row* row) {
  // row may be null, as it is when checker only wants to know whether the laminate can be found.
  Material m;
  if (c.has("er")) m.er = c.real64("er");
  if (c.has("tand")) m.tand = c.real64("tand");
  // Without --substrate no table is opened, so a case with --er works even where the laminate
  // table is absent.
  if (!c.has("substrate")) return m;

  const std::string& name = c.text("substrate");
  const Substrate* s = nullptr;
  // The user's own file is searched first, so a laminate in it hides one of the same name in the
  // shipped table.
  if (c.has("substrates")) s = find_substrate(substrate_table(c.text("substrates")), name);
  if (!s) {
    const std::filesystem::path shipped = shipped_substrates_path();
    // With an own file given, an absent shipped table is passed over and the search ends in the
    // "not in the table" message below. Without one, the shipped table is the sole source, so it
    // is read regardless and a failure to read it is reported as such.
    if (!c.has("substrates") || std::filesystem::exists(shipped)) s = find_substrate(substrate_table(shipped), name);
  }
  if (!s) {
    // Lists the own laminates first and then the shipped ones, the order of the search. A name
    // found in both tables appears twice.
    std::string names;
    if (c.has("substrates"))
      for (const Substrate& own : substrate_table(c.text("substrates"))) names += (names.empty() ? "" : ", ") + own.name;
    if (const auto* table = shipped_table_or_none())
      for (const Substrate& known : *table) names += (names.empty() ? "" : ", ") + known.name;
    throw cli::UsageError("--substrate '" + name + "' is not in the table; the laminates are " + names);
  }
  // The two figures are settled separately: --substrate FR4 --er 4.2 uses 4.2 for er and still
  // takes tand from the laminate.
  if (!c.has("er")) m.er = s->er;
  if (!c.has("tand")) m.tand = s->tand;
  // The laminate's name goes into the row, but a figure is written only if it came from the
  // laminate, so a value given by option is not overwritten.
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
// Single and Coupled compute the impedances of a given geometry; Width and Pair search for the
// geometry that has the target impedances.
enum class StriplineForm { Single, Coupled, Width, Pair };
enum class MicrostripForm { Single, Coupled, Width, Pair };
// Width and Gap both start from --zo. They differ in which dimension is given: --s leaves the
// strip width to be found, --w leaves the gap.
enum class CpwForm { Line, Width, Gap };

/// The options that make one form of a command, whatever its enumeration.
struct FormOptions {
  // Starts or sits inside the messages of form_of, as in "a single microstrip needs --er", so it
  // is a noun phrase with its article and no full stop.
  const char* what;                    ///< "a single microstrip"
  // Each of these must be given, except that form_of lets --substrate stand in for er.
  std::vector<const char*> required;
  std::vector<const char*> optional;
};

// The part without the enumeration sits in a plain base, so is_form_option and shape_text are
// ordinary functions and need not be templates over each command's forms.
template <typename Form>
struct FormShape : FormOptions {
  FormShape(Form form, const char* what, std::vector<const char*> required, std::vector<const char*> optional)
      : FormOptions{what, std::move(required), std::move(optional)}, form(form) {}
  Form form;
};

// Takes its argument by value and appends the whole list of line options after the command's own.
// shape_text depends on the list being added whole.
std::vector<const char*> with_wave_options(std::vector<const char*> options) {
  options.insert(options.end(), kWaveOptionNames.begin(), kWaveOptionNames.end());
  return options;
}

/// The options a command knows besides these forms' own (flags).
bool is_form_option(const FormOptions& shape, const std::string& name) {
  // name is a std::string, so == compares characters. Comparing two const char* here would compare
  // addresses and could miss equal names.
  auto match = [&](const char* option) { return name == option; };
  return std::any_of(shape.required.begin(), shape.required.end(), match) ||
         std::any_of(shape.optional.begin(), shape.optional.end(), match);
}

// Makes the short form used in messages. A single microstrip gives "--w --h --er [--model] [line
// options]", a coupled one "--wa --wb --h --s --er [--model] [--substrate] [--substrates]".
std::string shape_text(const FormOptions& shape) {
  std::string text;
  for (const char* option : shape.required) text += (text.empty() ? "--" : " --") + std::string(option);
  // The count stands for "has the whole set of line options". It works because with_wave_options
  // adds all ten, while the pair forms have two or three optional names; a form with ten optional
  // names of its own would be taken for one with line options.
  const bool wave = shape.optional.size() >= kWaveOptionNames.size();
  for (const char* option : shape.optional) {
    // The string_view makes std::find compare the text of the names and not their addresses.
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
  // The options of this case that at least one form names, without repeats. An option outside this
  // list cannot count against a form.
  std::vector<std::string> given;
  for (const FormOptions& shape : shapes) {
    // The same name, such as h, occurs in several forms; the search keeps it from being added
    // again.
    auto note = [&](const char* option) {
      if (c.has(option) && std::find(given.begin(), given.end(), option) == given.end())
        given.push_back(option);
    };
    std::for_each(shape.required.begin(), shape.required.end(), note);
    std::for_each(shape.optional.begin(), shape.optional.end(), note);
  }
  // Two lists are needed. present has er added when a laminate supplies it and decides what is
  // missing; given holds what the user really typed and decides what is too much, so an er that
  // was not typed is not reported as misplaced.
  std::vector<std::string> present = given;
  if (c.has("substrate") && std::find(present.begin(), present.end(), "er") == present.end())
    present.push_back("er");

  const FormShape<Form>* best = nullptr;
  // Below any score these short lists can give, so the first form that does not match becomes the
  // first candidate and best is not null after the loop, provided shapes is not empty.
  int best_score = -1000;
  for (const FormShape<Form>& shape : shapes) {
    int found = 0, missing = 0, extra = 0;
    for (const char* option : shape.required) {
      if (std::find(present.begin(), present.end(), option) != present.end()) ++found;
      else ++missing;
    }
    for (const std::string& name : given)
      if (!is_form_option(shape, name)) ++extra;
    // A form matches when nothing is missing and nothing is left over; the scores below matter
    // only for choosing the error message.
    if (missing == 0 && extra == 0) return shape.form;
    // For microstrip --w 3 --h 1.6 the single line finds 2 and lacks er: 4 - 1 = 3. The width form
    // finds h, lacks zo and er and does not take w: 2 - 2 - 2 = -2. The message is therefore about
    // the single line and its missing --er.
    const int score = 2 * found - missing - 2 * extra;
    // On a tie the earlier form in the table is kept. A cpw case with zo, w, s, h and er scores
    // 2·4 - 2 = 6 for each of the three forms, so it is reported against the plain line, which
    // does not take --zo.
    if (score > best_score) {
      best_score = score;
      best = &shape;
    }
  }
  std::string forms;
  for (const FormOptions& shape : shapes) forms += "\n  " + shape_text(shape) + "   " + shape.what;
  // A misplaced option is reported before a missing one, and the first one found ends the search.
  for (const std::string& name : given) {
    if (!is_form_option(*best, name))
      throw cli::UsageError("--" + name + " does not go with " + shape_text(*best) + " (" + best->what +
                            "); the forms are:" + forms);
  }
  // Reached only if the best form takes every given option. Since it did not match above, at least
  // one required option is missing and the list cannot be empty.
  std::string missing;
  for (const char* option : best->required)
    if (std::find(present.begin(), present.end(), option) == present.end())
      missing += (missing.empty() ? "--" : ", --") + std::string(option);
  throw cli::UsageError(std::string(best->what) + " needs " + missing + " (" + shape_text(*best) +
                        "); the forms are:" + forms);
}

// ---- rows --------------------------------------------------------------

void set(Row& row, const char* name, console::Real value, const char* unit = "") {
  // Widens a 32-bit result to double for the row. With the double overload below it, callers write
  // the same call for figures of the classic and of the double-precision models.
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

// A row has one note field, so several notes are joined with "; ". With no notes the field is not
// set at all.
void set_notes(Row& row, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
  row.set("note", text);
}

void set_model(Row& row, const char* model) { row.set("model", std::string(model)); }

// For the classic models that give an admittance and an effective permittivity: coplanar strips
// and the single microstrip. Y is in mhos; 0.02 becomes 50 ohms and 20 mmhos.
void line_result(Row& row, console::Real Y, console::Real eff) {
  set_admittance(row, "Zo", "Yo", Y);
  set(row, "eff", eff);
}

// The odd mode comes first and the even mode second. Both have the same type, so swapped arguments
// would compile and exchange the figures. A Yoo of 0.025 mhos gives a Zoo of 40 ohms and a Yoo of
// 25 mmhos in the row.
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
    // The widths are equal, so the figures of strip a stand for both strips.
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

// equal chooses the set of field names as well as the values: an equal pair gets Zoo, Zoe, efo and
// efe, an unequal one gets figures for each line and the ratios Rp and Rc. The caller decides it,
// from Wa == Wb in analysis and as true in synthesis, which yields a single W.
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

/// The classic microstrip formulas are fitted over these ranges.
void classic_microstrip_notes(std::vector<std::string>& notes, double W_over_H, double er) {
  // The ends belong to the range: W/H of exactly 20 gives no note. The test on er is separate, so
  // one call can add two notes.
  if (W_over_H < 0.05 || W_over_H > 20)
    notes.push_back("W/H outside 0.05 to 20, where the classic microstrip model is fitted");
  if (er > 16) notes.push_back("er above 16, where the classic microstrip model is fitted");
}

/// The case's inputs for the figures at a frequency; the line's own Zo, ef
/// and conductors are filled in by the structure.
WaveInputs wave_inputs(const Case& c, const Material& m) {
  // Fields whose option is absent keep the defaults of WaveInputs. The caller must still fill in
  // Zo, ef and the conductors before passing the result to set_wave_figures.
  WaveInputs in;
  in.er = m.er;
  in.tand = m.tand;
  if (c.has("f")) in.f_GHz = c.real64("f");
  if (c.has("len")) in.length_mm = c.real64("len");
  if (c.has("deg")) in.degrees = c.real64("deg");
  if (c.has("rho")) in.rho = c.real64("rho");
  if (c.has("rough")) in.rough_mm = c.real64("rough");
  // The result can be ignored because check_ranges has already refused an unknown name; the row
  // functions call it first.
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
  // Both forms require wa and er, so these are read ahead of the switch; wb, s and zo are read in
  // the case that has them.
  const console::Real Wa = c.real("wa"), er = c.real("er");
  switch (form_of(kCoplanarForms, c)) {
    case CoplanarForm::Strips: {
      CoplanarLine line = coplanar_line(Wa, c.real("wb"), c.real("s"), er);
      line_result(row, line.Y, line.eff);
      break;
    }
    case CoplanarForm::Gap: {
      // --wa serves as the width of both strips and S alone is found. The impedance written
      // afterwards is that of the line found, not a copy of the target.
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
    {StriplineForm::Single, "a single stripline", {"w", "h", "er"}, with_wave_options({})},
    {StriplineForm::Coupled, "a coupled stripline pair", {"wa", "wb", "h", "s", "er"}, {"substrate", "substrates"}},
    {StriplineForm::Width, "the stripline width for --zo", {"zo", "h", "er"}, with_wave_options({})},
    {StriplineForm::Pair, "a symmetric pair for --zoe and --zoo", {"zoe", "zoo", "h", "er"},
     {"substrate", "substrates"}},
};

/// A single stripline of impedance Zo (ohms) and width W: its figures at f.
void stripline_wave(Row& row, const Case& c, const Material& m, double Zo, double W, std::vector<std::string>& notes) {
  // Wants Zo and W as doubles from whichever model produced them, so the thin and the thick strip
  // and both syntheses share the same figures at a frequency.
  WaveInputs in = wave_inputs(c, m);
  in.Zo = Zo;
  // The field lies wholly inside one dielectric, so the effective permittivity is er itself, at
  // any width.
  in.ef = m.er;
  if (c.has("t")) {
    const double H = c.real64("h"), t = c.real64("t");
    // The rise in air impedance when each metal surface recedes by delta/2: the strip loses delta
    // in width and in thickness, and the two planes move apart by delta. For W 1, H 2, t 0.035 and
    // delta 0.002 it compares (0.998, 2.002, 0.033) with (1, 2, 0.035). Wheeler's incremental
    // inductance rule builds on this difference. The values are captured by copy, so the function
    // does not depend on this scope.
    in.conductors.air_impedance_rise = [=](double delta) {
      return (wheeler_stripline(W - delta, H + delta, t - delta, 1.0) - wheeler_stripline(W, H, t, 1.0)).value();
    };
    in.conductors.W_mm = W;
    in.conductors.t_mm = t;
  } else if (asks_conductor_loss(c)) {
    // Said only when --rho or --rough shows that conductor loss was wanted; a plain case without
    // --t gets no such remark.
    in.conductors.missing = "no conductor loss without --t (strip thickness)";
  }
  set_wave_figures(row, in, notes);
}

// Settles the material first, lets the form and --t pick the model, and sends the single-line
// results through stripline_wave. Pairs get their even and odd figures without any at a frequency,
// which is why their forms take no line options.
void stripline_row(const Case& c, Row& row) {
  check_ranges(c);
  const Material m = material_of(c, &row);
  // The classic model works in 32 bits, so er is narrowed for it. Wheeler's model gets the double
  // m.er.
  const console::Real H = c.real("h"), er = static_cast<float>(m.er);
  // The classic analysis functions take the distance from the strip to one plane, half the
  // spacing: --h 3.2 gives 1.6. Wheeler's functions and the classic syntheses take the full H, so
  // the two must not be exchanged.
  const console::Real Hg = H / 2.0f;
  // Giving --t is what selects Wheeler's model. The pair forms do not list t, so form_of refuses
  // it there and a pair reaches the end of the function with thick false.
  const bool thick = c.has("t");
  std::vector<std::string> notes;
  switch (form_of(kStriplineForms, c)) {
    case StriplineForm::Single: {
      if (thick) {
        const double W = c.real64("w"), t = c.real64("t");
        const double Zo = wheeler_stripline(W, c.real64("h"), t, m.er).value();
        set_impedance(row, Zo);
        // Assigned before stripline_wave, which receives the same list and may add to it. In the
        // other order the assignment would discard those notes.
        notes = wheeler_validity_notes(W, c.real64("h"), t);
        stripline_wave(row, c, m, Zo, W, notes);
      } else {
        const console::Real Y = stripline_single(c.real("w"), Hg, er);
        set_admittance(row, "Zo", "Yo", Y);
        stripline_wave(row, c, m, (1.0f / Y).value(), c.real64("w"), notes);
      }
      break;
    }
    case StriplineForm::Coupled: {
      const console::Real Wa = c.real("wa"), Wb = c.real("wb");
      stripline_pair_result(row, Wa, Wb, stripline_coupled(Wa, Wb, Hg, c.real("s"), er));
      break;
    }
    case StriplineForm::Width: {
      if (thick) {
        const double t = c.real64("t");
        // Finds W for the given thickness, then treats it like a width typed by the user: the
        // validity notes and the figures at a frequency are those of the W found.
        WheelerDesign d = synthesize_wheeler_stripline(c.real64("zo"), c.real64("h"), t, m.er);
        set(row, "W", d.W, "mm");
        set_impedance(row, d.Zo);
        notes = wheeler_validity_notes(d.W, c.real64("h"), t);
        stripline_wave(row, c, m, d.Zo, d.W, notes);
      } else {
        // Takes the full spacing H, unlike stripline_single above, which takes Hg.
        StriplineDesign d = synthesize_stripline(c.real("zo"), H, er);
        set(row, "W", d.W, "mm");
        set_admittance(row, "Zo", "Yo", d.Y);
        stripline_wave(row, c, m, (1.0f / d.Y).value(), d.W.value(), notes);
      }
      break;
    }
    case StriplineForm::Pair: {
      StriplinePairDesign d = synthesize_stripline_pair(c.real("zoe"), c.real("zoo"), H, er);
      set(row, "W", d.W, "mm");
      set(row, "S", d.S, "mm");
      // The pair found is symmetric, so the figures of strip a are enough.
      even_odd_result(row, d.pair.Yoo_a, d.pair.Yoe_a);
      break;
    }
  }
  set_model(row, thick ? "wheeler" : "classic");
  set_notes(row, notes);
}

// ---- microstrip ----------------------------------------------------------

const std::vector<FormShape<MicrostripForm>> kMicrostripForms = {
    {MicrostripForm::Single, "a single microstrip", {"w", "h", "er"}, with_wave_options({"model"})},
    {MicrostripForm::Coupled, "a coupled microstrip pair", {"wa", "wb", "h", "s", "er"},
     {"model", "substrate", "substrates"}},
    {MicrostripForm::Width, "the microstrip width for --zo", {"zo", "h", "er"}, with_wave_options({"model"})},
    {MicrostripForm::Pair, "a symmetric pair for --zoe and --zoo", {"zoe", "zoo", "h", "er"},
     {"model", "substrate", "substrates"}},
};

/// True for the dialogue's model: asked for, or the only one a pair has.
bool classic_microstrip(const Case& c, MicrostripForm form) {
  // Without --model the answer depends on the form alone: pairs are classic, single lines and
  // their synthesis are Hammerstad-Jensen.
  const bool pair = form == MicrostripForm::Coupled || form == MicrostripForm::Pair;
  if (!c.has("model")) return pair;
  const std::string& model = c.text("model");
  if (model == "classic") {
    // These options would have no effect on the classic figures, so they are refused instead of
    // being dropped in silence. --substrate is not among them, because the classic model can use
    // its er.
    for (const char* option : {"t", "f", "len", "deg", "tand", "rho", "rough"})
      if (c.has(option))
        throw cli::UsageError(std::string("--model classic is the dialogue's model, without --") + option +
                              "; leave --model out for Hammerstad-Jensen");
    return true;
  }
  if (model == "hammerstad-jensen") {
    if (pair)
      throw cli::UsageError("a coupled microstrip pair has the classic model only; leave --model out");
    // Naming the default model for a single line is allowed and changes nothing.
    return false;
  }
  throw cli::UsageError("--model '" + model + "' is not a microstrip model: hammerstad-jensen (the default) or classic");
}

/// The double-precision microstrip: quasi-static figures and, with --f,
/// the dispersive permittivity and impedance and the figures at f.
void hj_result(Row& row, const Case& c, const Material& m, double W, double H, const HjMicrostrip& line) {
  // The test below negates the acceptable range instead of listing the bad ones. Comparisons with
  // a NaN are false, so a NaN in eff or Zo also ends in the refusal.
  const double er = m.er;
  // Far outside its fitted range the model's permittivity leaves [1, er]
  // (W/H of 1e-30 gives 1e33) or its impedance reaches 0 (W/H of 1e30): no
  // figure then, only the reason.
  if (!(line.eff.value() >= 1 && line.eff.value() <= er && line.Zo.value() > 0))
    throw cli::Impossible("microstrip: W/H = " + ratio_text(W / H) + " is so far outside the model's range "
                          "(0.01 to 100) that it gives no line");
  // Zo, Yo and eff in the row are the quasi-static figures even with --f; the values at the
  // frequency go into Zo_f and eff_f beside them.
  set_impedance(row, line.Zo.value());
  set(row, "eff", line.eff.value());
  std::vector<std::string> notes = hj_validity_notes(W, H, er);
  WaveInputs in = wave_inputs(c, m);
  // Starts with the quasi-static values; with --f they are replaced below by the dispersive ones
  // before any figure is computed from them.
  in.Zo = line.Zo.value();
  in.ef = line.eff.value();
  if (c.has("f")) {
    // Frequency times height in GHz·mm, the variable the dispersion formulas use: 2.4 GHz on 1.6
    // mm gives 3.84.
    const double fn = c.real64("f") * H;
    const double u = W / H;
    // The permittivity at the frequency comes first because the impedance formula takes it as an
    // input, along with the quasi-static eff and Zo.
    const Real64 ef = kj_effective_permittivity(fn, u, line.eff, er);
    const Real64 Zo_f = jk_impedance(fn, u, er, line.eff, ef, line.Zo);
    set(row, "eff_f", ef.value());
    set(row, "Zo_f", Zo_f.value(), "ohms");
    for (const std::string& note : kj_validity_notes(fn)) notes.push_back(note);
    // From here the wavelength and loss figures rest on the line as it is at f, in place of the
    // quasi-static one.
    in.Zo = Zo_f.value();
    in.ef = ef.value();
  }
  if (c.has("t")) {
    const double t = c.real64("t");
    // As for stripline, each surface recedes by delta/2. The strip's underside and the one ground
    // plane each give up half, so H grows by delta. The impedance is that of the same
    // cross-section in air, thickness included.
    in.conductors.air_impedance_rise = [=](double delta) {
      return (hj_air_line_impedance(W - delta, H + delta, t - delta) - hj_air_line_impedance(W, H, t)).value();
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

// Finds the form first, since the choice of model depends on it. The Hammerstad-Jensen cases hand
// over to hj_result and return; the classic ones fall through to the common end.
void microstrip_row(const Case& c, Row& row) {
  check_ranges(c);
  const MicrostripForm form = form_of(kMicrostripForms, c);
  const bool classic = classic_microstrip(c, form);
  const Material m = material_of(c, &row);
  const console::Real H = c.real("h"), er = static_cast<float>(m.er);
  // Without --t the strip has zero thickness in the Hammerstad-Jensen model. The classic model
  // refuses --t and does not use this value.
  const double t = c.has("t") ? c.real64("t") : 0.0;
  std::vector<std::string> notes;
  switch (form) {
    case MicrostripForm::Single: {
      if (!classic) {
        const double W = c.real64("w");
        hj_result(row, c, m, W, c.real64("h"), hj_microstrip(W, c.real64("h"), t, m.er));
        // Returns instead of breaking because hj_result has already written the model and the
        // notes; the lines after the switch would label the row "classic".
        return;
      }
      MicrostripLine line = microstrip_single(c.real("w"), H, er);
      line_result(row, line.Y, line.eff);
      classic_microstrip_notes(notes, c.real64("w") / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::Coupled: {
      const console::Real Wa = c.real("wa"), Wb = c.real("wb");
      // Equality is tested on the 32-bit widths that the model itself receives, so widths that
      // round to the same value count as a symmetric pair.
      microstrip_modes_result(row, Wa == Wb, microstrip_coupled_modes(Wa, Wb, H, c.real("s"), er));
      // Tries the narrower strip first, which is the one that can fall below 0.05.
      classic_microstrip_notes(notes, std::min(c.real64("wa"), c.real64("wb")) / c.real64("h"), m.er);
      // The wider strip is checked only if nothing was noted yet; otherwise an er above 16 would
      // be reported twice. With ratios of 1 and 25 and an er of 4.4 the first call is silent and
      // this one adds the W/H note.
      if (notes.empty()) classic_microstrip_notes(notes, std::max(c.real64("wa"), c.real64("wb")) / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::Width: {
      if (!classic) {
        // The design carries both the width and the line computed for it, so hj_result needs no
        // second evaluation of the model.
        HjDesign d = synthesize_hj_microstrip(c.real64("zo"), c.real64("h"), t, m.er);
        set(row, "W", d.W, "mm");
        hj_result(row, c, m, d.W, c.real64("h"), d.line);
        return;
      }
      MicrostripDesign d = synthesize_microstrip(c.real("zo"), H, er);
      set(row, "W", d.W, "mm");
      line_result(row, d.line.Y, d.line.eff);
      // The range is judged by the width found: a target impedance can lead to a W/H outside the
      // fit although the inputs look ordinary.
      classic_microstrip_notes(notes, d.W.value() / c.real64("h"), m.er);
      break;
    }
    case MicrostripForm::Pair: {
      MicrostripPairDesign d = synthesize_microstrip_pair(c.real("zoe"), c.real("zoo"), H, er);
      set(row, "W", d.W, "mm");
      set(row, "S", d.S, "mm");
      microstrip_modes_result(row, true, d.modes);
      classic_microstrip_notes(notes, d.W.value() / c.real64("h"), m.er);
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
  CoplanarWaveguide line;
  // The three cases must leave both dimensions here as well as the line, because the
  // conductor-loss function below needs the full geometry whichever one was searched for.
  double W = 0, S = 0;
  switch (form_of(kCpwForms, c)) {
    case CpwForm::Line:
      W = c.real64("w");
      S = c.real64("s");
      line = coplanar_waveguide(W, S, H, er, grounded);
      break;
    case CpwForm::Width: {
      CpwDesign d = synthesize_cpw_width(c.real64("zo"), c.real64("s"), H, er, grounded);
      set(row, "W", d.W, "mm");
      // The design returns the given dimension along with the one found. Only the one found is
      // written to the row above.
      W = d.W;
      S = d.S;
      line = d.line;
      break;
    }
    case CpwForm::Gap: {
      CpwDesign d = synthesize_cpw_gap(c.real64("zo"), c.real64("w"), H, er, grounded);
      set(row, "S", d.S, "mm");
      W = d.W;
      S = d.S;
      line = d.line;
      break;
    }
  }
  set_impedance(row, line.Zo.value());
  set(row, "eff", line.eff.value());
  std::vector<std::string> notes;
  WaveInputs in = wave_inputs(c, m);
  in.Zo = line.Zo.value();
  in.ef = line.eff.value();
  // Zero-thickness conductors: the strip recedes from both gaps and, with a
  // ground plane below, from it too.
  in.conductors.air_impedance_rise = [=](double delta) {
    // Both impedances use er = 1 and the same grounded setting, so their difference comes from the
    // change in geometry alone. The strip gives up delta/2 at each edge, and each gap gains that
    // plus delta/2 from the ground beside it.
    return (coplanar_waveguide(W - delta, S + delta, H + delta, 1.0, grounded).Zo -
            coplanar_waveguide(W, S, H, 1.0, grounded).Zo)
        .value();
  };
  // Set without asking for --t, unlike in stripline and microstrip: the conductors are sheets, so
  // their loss needs no thickness. t_mm below merely allows the comparison with the skin depth.
  in.conductors.W_mm = W;
  if (c.has("t")) in.conductors.t_mm = c.real64("t");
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
// Twice the stripline ratio, since here the height H takes the place of the half spacing. Either
// limit makes the argument of tanh about 9.011: pi·5.7365/2 or pi·11.473/4. There 1 - tanh is
// about 3e-8, half the step between 32-bit numbers just below 1, so the result rounds to 1.
constexpr double kMicrostripPairWidestRatio = 11.473;

// Looks at the inputs alone for a cause it can name in terms of W/H and S/H. An empty string means
// that it has no explanation.
std::string explain_stripline_fault(const Case& c, const std::string&) {
  if (!c.has("h")) return "";
  const double H = c.real64("h");
  if (c.has("w") && c.real64("w") / H > kStriplineWidestRatio)
    return "stripline: W/H = " + ratio_text(c.real64("w") / H) +
           " is beyond what the model computes in 32 bits (up to about 5.74)";
  if (c.has("wa") && c.has("wb") && c.has("s")) {
    // The wider strip decides, since its modulus reaches 1 first. W + S is tested as well as W,
    // because a pair's even and odd moduli also contain the tanh of that sum: W/H 4 with S/H 2
    // gives 6, above 5.7365. The factor 0.85 puts the limit for W/H alone near 4.88, leaving room
    // for close strips.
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

// Tests the dispersion product first, which concerns a single line with --f, and then the widths
// of a pair. An empty string means that neither applies.
std::string explain_microstrip_fault(const Case& c, const std::string&) {
  if (c.has("f") && c.has("h") && c.real64("f") * c.real64("h") > kDispersionFarBeyond)
    return "microstrip: f*H = " + ratio_text(c.real64("f") * c.real64("h")) +
           " GHz*mm is far beyond what the dispersion model computes (it is fitted up to 25 GHz*mm)";
  if (!c.has("h") || !c.has("wa") || !c.has("wb")) return "";
  const double wide = std::max(c.real64("wa"), c.real64("wb")) / c.real64("h");
  // 0.85 of 11.473 is about 9.75; the margin covers close strips, which reach the limit earlier.
  if (wide > 0.85 * kMicrostripPairWidestRatio)
    return "microstrip pair: W/H = " + ratio_text(wide) +
           " is beyond what the model computes in 32 bits (up to about 11.5, less for close strips)";
  return "";
}

template <typename Form>
std::function<void(const Case&)> checker(const std::vector<FormShape<Form>>& forms) {
  // Holds a reference to the form table, so the table must outlive the returned function. The
  // tables passed in are constants at namespace scope; a temporary would leave the reference
  // dangling.
  return [&forms](const Case& c) {
    check_ranges(c);
    // The form itself is not needed, only the usage error thrown when the options make none. The
    // next call likewise just tests that the laminate can be found.
    form_of(forms, c);
    material_of(c, nullptr);
  };
}

/// The laminates of the shipped table, one a line, for --help.
std::string laminate_list() {
  const std::filesystem::path path = shipped_substrates_path();
  const std::vector<Substrate>* table = shipped_table_or_none();
  // A table that cannot be loaded becomes a sentence in the help text, so the program can still be
  // described and run with --er.
  if (!table) return " (The laminate table " + path.string() + " is missing.)";
  std::string text = " Laminates for --substrate (" + path.string() + "):";
  for (const Substrate& s : *table) text += "\n  " + substrate_line(s);
  return text;
}

// Begins with a space because it follows kUnitsNote, which ends without one.
const char* const kLineOptionsNote =
    " Line options of a single line: --t, --f, --len or --deg, --tand, --rho, --rough, --rough-model, "
    "--substrate, --substrates. With --f: lambda_g (mm), delta (skin depth, um), L and C (nH/m, pF/m); "
    "with --len: elec_len (degrees) and delay (ps), or with --deg: len (mm); with --tand: alpha_d (dB/m) and G (mS/m); "
    "with --t: alpha_c (dB/m; Wheeler's incremental inductance on the line's own impedance in air, times "
    "the roughness factor; the DC resistance where the skin depth exceeds t) and R (ohms/m); with both, "
    "alpha (dB/m) and with --len the total loss (dB).";

// Fills in the commands one by one, then adds --verify to the four closed-form ones, and last
// copies them into the program. Changes to a command have to come before that copy.
cli::Program build_program() {
  cli::Program program;
  program.name = "tracecalc";
  program.summary =
      "tracecalc: impedances, wavelengths and loss of coplanar strips, stripline, microstrip and coplanar "
      "waveguide, and the geometry for a target impedance.";
  // Built once and shared by the three commands that accept --substrate. The coplanar command has
  // no such option, so its summary leaves the list out.
  const std::string laminates = laminate_list();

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
      "differ); --zo finds W, --zoe with --zoo find W and S of a symmetric pair. A thin strip uses the "
      "dialogue's model (model: classic); --t takes Wheeler's model of a strip of that thickness "
      "(model: wheeler, within 0.6 % of Cohn's exact forms for W/(H - t) up to 10 and t/H up to 0.25). ") +
      kUnitsNote + kLineOptionsNote + laminates;
  stripline.examples = {"tracecalc stripline --w 1 --h 2 --er 2.2",
                        "tracecalc stripline --wa 1 --wb 2 --h 2 --s 0.5 --er 2.2",
                        "tracecalc stripline --zo 50 --h 3.2 --er 2.2",
                        "tracecalc stripline --zo 50 --h 1.6 --t 35um --substrate RO4350B --f 5 --len 100"};
  stripline.options = {opt_w("strip width"), opt_wa(), opt_wb(), opt_h("ground-plane spacing"),
                       opt_s("gap between the strips"), opt_er(),
                       opt_zo("target impedance: find the width W"), opt_zoe(), opt_zoo()};
  // Added after the command's own options. The command as a whole knows them, but its pair forms
  // list just the laminate options, so --f with a pair is refused by form_of.
  for (cli::Option& option : wave_options("strip thickness: Wheeler's model, and the conductor loss"))
    stripline.options.push_back(option);
  stripline.check = checker(kStriplineForms);
  stripline.compute = stripline_row;
  stripline.explain_fault = explain_stripline_fault;

  cli::Command microstrip;
  microstrip.name = "microstrip";
  microstrip.summary = std::string(
      "A strip on a substrate of height H over one ground plane: Zo, Yo and eff of a single "
      "line (--w), the even and odd figures of a coupled pair (--wa --wb --s; the c- and pi-mode "
      "figures when the widths differ); --zo finds W, --zoe with --zoo find W and S of a "
      "symmetric pair. A single line uses Hammerstad and Jensen's model (model: hammerstad-jensen, "
      "fitted over 0.01 <= W/H <= 100 and er up to 128), with --t its thickness correction and with --f "
      "eff_f after Kirschning and Jansen and Zo_f after Jansen and Kirschning (f*H up to 25 GHz*mm); "
      "--model classic gives the dialogue's model and figures, which coupled pairs always use (model: "
      "classic, fitted over 0.05 <= W/H <= 20 and er up to 16). A note says when an input lies outside. ") +
      kUnitsNote + kLineOptionsNote + laminates;
  microstrip.examples = {"tracecalc microstrip --w 3 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zo 50 --h 1.6 --er 4.4",
                         "tracecalc microstrip --zo 70.71 --h 1.6 --substrate FR4 --f 2.4 --deg 90",
                         "tracecalc microstrip --w 3 --h 3 --t 35.56um --er 4.8 --tand 0.001 --rough 1um --f 1.8",
                         "tracecalc microstrip --zoe 60 --zoo 40 --h 1.6 --er 4.4",
                         "tracecalc microstrip --w 3.06 --h 1.6 --t 0.035 --er 4.4 --f 1:10:1"};
  microstrip.options = {opt_w("strip width"), opt_wa(), opt_wb(), opt_h("substrate height"),
                        opt_s("gap between the strips"), opt_er(), opt_zo("target impedance: find the width W"),
                        opt_zoe(), opt_zoo(),
                        cli::text("model", "hammerstad-jensen (the default) or classic (the dialogue's)")};
  for (cli::Option& option : wave_options("strip thickness: the thickness correction, and the conductor loss"))
    microstrip.options.push_back(option);
  microstrip.check = checker(kMicrostripForms);
  microstrip.compute = microstrip_row;
  microstrip.explain_fault = explain_microstrip_fault;

  cli::Command cpw;
  cpw.name = "cpw";
  cpw.summary = std::string(
      "Coplanar waveguide: a centre strip W between gaps S and wide ground planes on a substrate "
      "of height H (zero thickness, conformal mapping), plain or with --grounded conductor-backed: "
      "Zo, Yo and eff; --zo with --s finds W, --zo with --w finds S (model: cpw or grounded-cpw). The "
      "conductor loss takes the conductors as zero-thickness sheets; --t only says where the skin depth "
      "exceeds the metal. ") + kUnitsNote + kLineOptionsNote + laminates;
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
    // No form lists this flag, so it does not take part in the choice of form and may accompany
    // any of them.
    command->options.push_back(cli::flag(
        "verify", "adds the field solver's Zo_solved and eff_solved for the same geometry, and model_error: "
                  "this row's Zo against the solved one, in per cent (see tracecalc solve)"));
    // A copy of the original function, taken before compute is replaced. Calling through
    // command->compute inside the new function would call itself without end.
    auto closed_form = command->compute;
    // name is copied as well: command points to a local variable of build_program, which is gone
    // by the time a case is computed.
    command->compute = [closed_form, name = command->name](const Case& c, Row& row) {
      // The closed form must run first, since model_error compares the Zo it puts into the row
      // with the solved one. If it throws, no field solve is started.
      closed_form(c, row);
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
  // run_command_line takes solve as the first argument before the general parser sees it, so this
  // reply, with exit code 2, is for a program description run by another route.
  solve.run = [](const cli::Invocation& run) {
    run.err << "tracecalc solve: give a structure: tracecalc solve microstrip|stripline|cpw|coplanar --help\n";
    return 2;
  };

  program.commands = {coplanar, stripline, microstrip, cpw, solve};
  return program;
}

}  // namespace

const cli::Program& command_line_program() {
  // Built on the first call and kept, so the laminate table is read for the help text once and the
  // reference stays valid until the program ends. Waiting for the first call also means the form
  // tables are ready when main asks for it.
  static const cli::Program program = build_program();
  return program;
}

int run_command_line(int argc, char** argv) {
  // Dropping the program's name makes "solve" the first entry of the argument list handed on. The
  // argc test comes first because argv[1] is not a string when no argument was given.
  if (argc > 1 && std::string_view(argv[1]) == "solve") return run_solve_command(argc - 1, argv + 1);
  return cli::run_command_line(command_line_program(), argc, argv);
}

}  // namespace tracecalc
