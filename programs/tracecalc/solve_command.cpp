// Each structure is a command of the solve program; its options build a
// solver::LineGeometry, a geometry the solver cannot mesh is a usage error
// naming the option, and a solve that stops short of its accuracy fails its
// row with the reason. Lengths are millimetres (the solver itself needs only
// their ratios); C and L come per metre.
#include "programs/tracecalc/solve_command.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/command.hpp"
#include "cli/stop_request.hpp"
#include "programs/tracecalc/solver/line_solution.hpp"

namespace tracecalc {

namespace {

using cli::Case;
using cli::Row;
using solver::LineGeometry;
using solver::Structure;

// Applies when a row has no --time-limit, and to every solve of add_solved_figures, which reads no
// such option. The help text in common_options spells out the same 60, so the two must change
// together.
constexpr double kDefaultTimeLimit = 60.0;  // seconds per row

// Refuses zero and negative values at the option itself. A quantity that may be zero or negative,
// such as --t or --offset, is built with cli::number directly instead.
cli::Option length(const char* name, const char* field, const char* help) {
  return cli::number(name, field, cli::quantity::millimetres(), help).positive();
}

// Options that structure_command appends to every structure's own. The defaults quoted in the help
// are applied elsewhere: t in geometry_of, the accuracy in accuracy_of and the time limit in
// time_limit_of.
std::vector<cli::Option> common_options() {
  return {
      cli::number("er", "er", cli::quantity::plain(), "relative permittivity of the dielectric").at_least(1),
      cli::number("t", "t", cli::quantity::millimetres(), "strip thickness (default 0, a thin strip)").non_negative(),
      cli::number("accuracy", "", cli::quantity::plain(),
                  "the estimated error of Zo to reach, in per cent (default 0.1)")
          .range(0.001, 10),
      cli::number("time-limit", "", cli::quantity::plain(),
                  "give up a row's solve after so many seconds (default 60)")
          .positive(),
  };
}

// None of these is marked needed, because which ones are required depends on which others are
// given; read_widths makes that decision and words the error.
std::vector<cli::Option> pair_options() {
  return {length("w", "W", "strip width (a single line)"),
          length("wa", "Wa", "width of strip a of a pair (equal to --wb: the solver takes symmetric pairs)"),
          length("wb", "Wb", "width of strip b of a pair"), length("s", "S", "gap between the strips of a pair")};
}

/// The values of a geometry: an option of the case, or for a closed-form
/// synthesis the field its row found (W, S) or was given (er from a
/// laminate's table).
class Inputs {
 public:
  // Keeps a reference and a pointer to its arguments, so it must not outlive them. With a null row
  // only the command line's options count.
  Inputs(const Case& c, const Row* row) : case_(c), row_(row) {}
  // Leaving out the field asks a narrower question: has("w") is true only for an option that was
  // given, while has("w", "W") also accepts a number in the row. read_widths depends on the
  // difference to tell a typed width from a synthesized one.
  bool has(const char* option, const char* field = nullptr) const {
    return case_.has(option) || (row_ && field && number(field));
  }
  // An option given on the command line wins over the row's field of the same quantity.
  double operator()(const char* option, const char* field = nullptr) const {
    if (case_.has(option)) return case_.real64(option);
    if (row_ && field)
      if (std::optional<double> v = number(field)) return *v;
    return case_.real64(option);  // raises the runner's own fault for a missing option
  }
  bool flag(const char* option) const { return case_.flag(option); }
  const std::string& text(const char* option) const { return case_.text(option); }

 private:
  // Callers test row_ first, since it is dereferenced here. A cell holding neither float nor
  // double counts as absent, just like a field that does not exist.
  std::optional<double> number(const char* field) const {
    const cli::Cell* cell = row_->find(field);
    if (!cell) return std::nullopt;
    if (const float* f = std::get_if<float>(cell)) return double(*f);
    if (const double* d = std::get_if<double>(cell)) return *d;
    return std::nullopt;
  }
  const Case& case_;
  const Row* row_;
};

/// A length of a stack ("0.2", "20um") or a permittivity, or the usage
/// error naming the option and the item.
double stack_number(const char* option, const std::string& item, const std::string& text, const cli::Quantity& q) {
  // Checks only that the text reads as a quantity of kind q. The finished values are judged later,
  // when geometry_of hands the whole geometry to geometry_fault.
  const cli::ParsedValue parsed = cli::parse_value(text, q);
  if (!parsed.value)
    throw cli::UsageError(std::string("--") + option + " '" + item + "': '" + text + "' " + parsed.error);
  return parsed.value->precise;
}

/// "0.2:4.4,0.1:3.9": layers from the bottom up, each a height (a bare
/// number in mm) and an er.
std::vector<solver::Layer> parse_layers(const std::string& text) {
  std::vector<solver::Layer> layers;
  std::size_t start = 0;
  // The comparison includes the end of the text so that an empty text or a trailing comma still
  // yields one last, empty item, which then fails for want of a colon. For the 15 characters of
  // "0.2:4.4,0.1:3.9" the items end at 7 and 15, and start becomes 8 and then 16, which stops the
  // loop.
  while (start <= text.size()) {
    // Without a further comma find gives npos; clamping it to the size keeps end + 1 below from
    // wrapping round to 0 and restarting the loop.
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, end - start);
    const std::size_t colon = item.find(':');
    // Exactly one colon is accepted: "0.2" and "0.2:4.4:1" are both refused.
    if (colon == std::string::npos || item.find(':', colon + 1) != std::string::npos)
      throw cli::UsageError("--layers '" + text + "': each layer is HEIGHT:ER, such as 0.2:4.4,0.1:3.9 from the bottom up");
    layers.push_back({stack_number("layers", item, item.substr(0, colon), cli::quantity::millimetres()),
                      stack_number("layers", item, item.substr(colon + 1), cli::quantity::plain())});
    // Tested after the push, so 64 layers pass and the 65th raises the error before the rest of
    // the text is read.
    if (layers.size() > 64) throw cli::UsageError("--layers: at most 64 layers");
    start = end + 1;
  }
  return layers;
}

/// "20um:3.5": the mask's thickness and er.
std::pair<double, double> parse_mask(const std::string& text) {
  // The same one-colon rule as for a layer. The pair's order, thickness then er, is the one
  // geometry_of unpacks with std::tie.
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
    throw cli::UsageError("--mask '" + text + "' is THICKNESS:ER, such as 20um:3.5");
  return {stack_number("mask", text, text.substr(0, colon), cli::quantity::millimetres()),
          stack_number("mask", text, text.substr(colon + 1), cli::quantity::plain())};
}

/// The stack of the case: --layers, or --h and --er.
void read_stack(const Inputs& c, LineGeometry& g, bool height_needed) {
  // Only typed options can clash here: an er found in a closed form's row does not count against
  // --layers, because has is asked without a field.
  if (c.has("layers")) {
    if (c.has("h") || c.has("er"))
      throw cli::UsageError("--layers gives every layer's height and er: leave out --h and --er");
    g.layers = parse_layers(c.text("layers"));
    // The stack's height is the sum of its layers, so 0.2:4.4,0.1:3.9 gives H = 0.3 mm.
    g.H = 0.0;
    for (const solver::Layer& layer : g.layers) g.H += layer.height;
    // The bottom layer's er stands for the stack in g.er. parse_layers either throws or returns at
    // least one layer, so front() exists.
    g.er = g.layers.front().er;
    return;
  }
  if (!c.has("er", "er")) throw cli::UsageError("needs --er, the relative permittivity of the dielectric");
  g.er = c("er", "er");
  // Coplanar strips are the one structure that may go without a height; geometry_of then sets an
  // infinite one.
  if (height_needed && !c.has("h")) throw cli::UsageError("needs --h, or the layers of --layers");
  if (c.has("h")) g.H = c("h");
}

// Any one of the pair's options is enough, so an incomplete pair is reported as such by
// read_widths and not taken for a single line. A gap S in the row counts too.
bool is_pair_case(const Inputs& c) { return c.has("wa") || c.has("wb") || c.has("s", "S"); }

/// The single line or the symmetric pair the options give.
void read_widths(const Inputs& c, LineGeometry& g, Structure single, Structure pair) {
  if (!is_pair_case(c)) {
    if (!c.has("w", "W")) throw cli::UsageError("give --w for a single line, or --wa --wb --s for a pair");
    g.structure = single;
    g.W = c("w", "W");
    return;
  }
  // Must come before the test for a synthesized pair: once a typed --w is refused, a width found
  // by has("w", "W") can only be the row's W.
  if (c.has("w")) throw cli::UsageError("--w is a single line's width; a pair takes --wa --wb --s");
  const bool found = c.has("w", "W") && c.has("s", "S");  // a synthesized symmetric pair
  if (found) {
    g.structure = pair;
    g.W = c("w", "W");
    g.S = c("s", "S");
    return;
  }
  if (!c.has("wa") || !c.has("wb") || !c.has("s")) throw cli::UsageError("a pair needs all of --wa, --wb and --s");
  // The comparison is exact, with no tolerance, and only one of the widths is kept in the
  // geometry.
  if (c("wa") != c("wb")) throw cli::UsageError("--wa and --wb differ: the solver takes pairs of equal strips");
  g.structure = pair;
  g.W = c("wa");
  g.S = c("s");
}

// Shared by a command's check, its compute and add_solved_figures, so all three accept the same
// geometries. Every fault it finds itself is a UsageError. The stack is read first because the
// coplanar branch may then replace H. A command name matching none of the first three is treated
// as coplanar.
LineGeometry geometry_of(const std::string& command, const Inputs& c) {
  LineGeometry g;
  read_stack(c, g, command != "coplanar");
  g.t = c.has("t") ? c("t") : 0.0;
  if (command == "microstrip") {
    read_widths(c, g, Structure::Microstrip, Structure::CoupledMicrostrip);
    if (c.has("cover")) g.cover = c("cover");
    if (c.has("above")) g.above = c("above");
    if (c.has("above-er")) {
      if (!c.has("above")) throw cli::UsageError("--above-er is the er of --above's dielectric: give --above too");
      g.above_er = c("above-er");
    }
  } else if (command == "stripline") {
    read_widths(c, g, Structure::Stripline, Structure::CoupledStripline);
    if (c.has("offset")) g.offset = c("offset");
  } else if (command == "cpw") {
    // W and S are required options of this command, so read_widths is not used: here S is the gap
    // on each side of one strip and does not signal a pair.
    g.structure = Structure::Cpw;
    g.W = c("w", "W");
    g.S = c("s", "S");
    g.grounded = c.flag("grounded");
    if (c.has("ground-width")) g.ground_width = c("ground-width");
  } else {
    g.structure = Structure::CoplanarStrips;
    const double Wa = c("wa"), Wb = c("wb", "Wb");
    if (Wa != Wb) throw cli::UsageError("--wa and --wb differ: the solver takes coplanar strips of equal widths");
    g.W = Wa;
    g.S = c("s", "S");
    // An infinite height expresses the dielectric half-space. With --layers, H already holds the
    // stack's sum and must be left alone.
    if (!c.has("h") && !c.has("layers")) g.H = std::numeric_limits<double>::infinity();
  }
  if (c.has("mask")) std::tie(g.mask, g.mask_er) = parse_mask(c.text("mask"));
  // Comes last because it judges the complete geometry, the mask included.
  if (std::string fault = solver::geometry_fault(g); !fault.empty()) throw cli::UsageError(fault);
  return g;
}

/// Runs a solve under Ctrl-C and the row's time limit. Ctrl-C ends the
/// whole run as the signal would (nothing written); the time limit fails
/// only the row.
solver::LineSolution solve(const LineGeometry& g, double accuracy, double time_limit) {
  solver::SolveLimits limits;
  limits.accuracy = accuracy;
  // A limit beyond the clock's range (about 292 years) is no limit at all.
  const std::chrono::duration<double> limit(time_limit);
  // Read once, so that the range test and the deadline start from the same instant.
  const auto now = std::chrono::steady_clock::now();
  // Compared in floating-point seconds before the cast, since converting a too large value to the
  // clock's ticks would overflow.
  if (limit < std::chrono::duration<double>(std::chrono::steady_clock::time_point::max() - now))
    limits.deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
  // Only a signal interrupts the solve through this callback; any other stop reason lets it go on.
  limits.interrupted = [] { return cli::stop_reason() == cli::StopReason::Signal; };
  // Declared outside both try blocks because it carries the signal's number past the end of the
  // watch's life.
  int signal = 0;
  try {
    cli::StopWatch watch;
    try {
      return solver::solve_line(g, limits);
    } catch (const solver::SolveFailure&) {
      // A failed solve may be the effect of Ctrl-C, so the stop reason decides. With a signal,
      // control falls out of the block, the watch is destroyed and raise is reached; otherwise the
      // failure is thrown on and becomes a RowError.
      if (cli::stop_reason() == cli::StopReason::Signal) signal = cli::stop_signal();
      if (signal == 0) throw;
    }
  } catch (const solver::SolveFailure& e) {
    throw cli::RowError(e.what());
  } catch (const std::invalid_argument& e) {
    // An argument the solver rejects is reported as a usage error, not as a failed row.
    throw cli::UsageError(e.what());
  }
  std::raise(signal);  // the watch has given the signal its own handling back
  // Reached only if raise returns, as when the signal is ignored; the row then fails without a
  // solution.
  throw cli::RowError("interrupted");
}

// Turns the solver's SI figures into the row's units: C = 1.2e-10 F/m is set as 120 pF/m, and the
// error, a fraction, as per cent, 0.001 becoming 0.1. The caller supplies the field names, so one
// function serves a single line and either mode of a pair.
void set_mode(Row& row, const solver::ModeSolution& m, const char* Zo, const char* eff, const char* C, const char* L,
              const char* error) {
  row.set(Zo, m.Zo, "ohms");
  row.set(eff, m.eff);
  row.set(C, m.C * 1e12, "pF/m");
  row.set(L, m.L * 1e9, "nH/m");
  row.set(error, m.Zo_error * 100.0, "%");
}

// The option is in per cent and the solver takes a fraction, so 0.1 becomes 0.001, which is also
// the default.
double accuracy_of(const Case& c) { return c.has("accuracy") ? c.real64("accuracy") / 100.0 : 1e-3; }
double time_limit_of(const Case& c) { return c.has("time-limit") ? c.real64("time-limit") : kDefaultTimeLimit; }

// The lambda keeps its own copy of the command's name, as it is called after this function has
// returned. It passes no row to Inputs, so the geometry comes from the options alone.
std::function<void(const Case&, Row&)> compute_for(std::string command) {
  return [command](const Case& c, Row& row) {
    const LineGeometry g = geometry_of(command, Inputs(c, nullptr));
    const solver::LineSolution s = solve(g, accuracy_of(c), time_limit_of(c));
    for (const char* stack : {"layers", "mask"})
      if (c.has(stack)) row.set(stack, c.text(stack));
    // For a pair, s.line holds the even mode and s.odd the odd one; s.odd is read only in this
    // case.
    if (solver::is_pair(g.structure)) {
      set_mode(row, s.line, "Zoe", "efe", "Ce", "Le", "Zoe_error");
      set_mode(row, s.odd, "Zoo", "efo", "Co", "Lo", "Zoo_error");
      // One node count is reported for both modes, the larger of the two.
      row.set("nodes", std::int64_t(std::max(s.line.nodes, s.odd.nodes)));
    } else {
      set_mode(row, s.line, "Zo", "eff", "C", "L", "Zo_error");
      row.set("nodes", std::int64_t(s.line.nodes));
    }
    row.set("model", std::string("field-solver"));
  };
}

// The name serves twice: as the command the user types and as the key by which geometry_of picks
// its branch.
cli::Command structure_command(const char* name, std::string summary, std::vector<std::string> examples,
                               std::vector<cli::Option> own) {
  cli::Command command;
  command.name = name;
  command.summary = std::move(summary) +
                    " Two-dimensional quasi-static field solve on graded grids, extrapolated over grid "
                    "densities; Zo_error is its estimated error. A bare length is in mm.";
  command.examples = std::move(examples);
  command.options = std::move(own);
  for (cli::Option& o : common_options()) command.options.push_back(std::move(o));
  const std::string which = name;
  // The geometry is built only for the errors it may throw and then dropped, so a bad one can be
  // refused without a solve.
  command.check = [which](const Case& c) { geometry_of(which, Inputs(c, nullptr)); };
  command.compute = compute_for(which);
  return command;
}

cli::Program build_solve_program() {
  cli::Program program;
  program.name = "tracecalc solve";
  program.summary =
      "tracecalc solve: a line's Zo, eff, C and L per metre from a field solve of its cross-section, "
      "with an error estimate.";
  program.without_arguments = "";  // a usage error naming the structures

  // Held in variables because several structures take a copy; stripline words its own --layers,
  // its dielectric lying between two ground planes.
  const cli::Option layers = cli::text(
      "layers", "the dielectric as layers HEIGHT:ER from the bottom up, such as 0.2:4.4,0.1:3.9 (instead of --h "
                "and --er)");
  const cli::Option mask = cli::text(
      "mask", "a solder mask THICKNESS:ER over the face, the strips and the gaps, as printed, such as 20um:3.5");

  std::vector<cli::Option> microstrip = pair_options();
  microstrip.push_back(length("h", "H", "substrate height"));
  microstrip.push_back(layers);
  microstrip.push_back(mask);
  microstrip.push_back(length("cover", "cover", "a grounded shield this far above the substrate's top"));
  microstrip.push_back(length("above", "above", "dielectric this thick over the substrate, burying the strip"));
  microstrip.push_back(cli::number("above-er", "above_er", cli::quantity::plain(),
                                   "the er of --above's dielectric (default: that of the substrate's top layer)")
                           .at_least(1));

  std::vector<cli::Option> stripline = pair_options();
  stripline.push_back(length("h", "H", "ground-plane spacing"));
  stripline.push_back(cli::text("layers", "the dielectric between the ground planes as layers HEIGHT:ER from the "
                                          "bottom up, such as 0.2:3.66,0.2:3.5 for a core and a prepreg (instead "
                                          "of --h and --er)"));
  // Built with cli::number and no sign restriction, since an offset below the midplane is
  // negative.
  stripline.push_back(cli::number("offset", "offset", cli::quantity::millimetres(),
                                  "the strip's centre this far above the midplane (negative: below)"));

  std::vector<cli::Option> cpw = {
      length("w", "W", "centre strip width").needed(), length("s", "S", "gap on each side of the centre strip").needed(),
      length("h", "H", "substrate height"), layers, mask,
      cli::flag("grounded", "conductor-backed: a ground plane under the substrate"),
      length("ground-width", "G", "width of each coplanar ground (default: unbounded)")};

  // The height stays optional here, unlike the widths and the gap, because geometry_of has a
  // meaning for its absence.
  std::vector<cli::Option> coplanar = {
      length("wa", "Wa", "width of strip a").needed(), length("wb", "Wb", "width of strip b (equal to --wa)").needed(),
      length("s", "S", "gap between the strips").needed(),
      length("h", "H", "substrate height (default: a dielectric half-space)"), layers, mask};

  // The names must match the strings compared in geometry_of; a renamed command would silently
  // fall into its coplanar branch.
  program.commands = {
      structure_command("microstrip",
                        "Microstrip: a strip W on a substrate H over a ground plane, or a pair of strips W with "
                        "gap S (even and odd modes); --cover shields it, --above buries it.",
                        {"tracecalc solve microstrip --w 3.06 --h 1.6 --er 4.4 --t 0.035",
                         "tracecalc solve microstrip --wa 1 --wb 1 --s 0.3 --h 1.6 --er 4.4 --t 35um"},
                        microstrip),
      structure_command("stripline",
                        "Stripline: a strip W between ground planes H apart, or a pair of strips W with gap S; "
                        "--offset moves it off the midplane.",
                        {"tracecalc solve stripline --w 1 --h 2 --er 2.2 --t 0.035 --offset 0.3"}, stripline),
      structure_command("cpw",
                        "Coplanar waveguide: a centre strip W between gaps S and grounds on a substrate H; "
                        "--grounded backs it with a ground plane, --ground-width bounds the grounds.",
                        {"tracecalc solve cpw --w 1 --s 0.2 --h 1.6 --er 4.4 --grounded --ground-width 2"}, cpw),
      structure_command("coplanar",
                        "Two coplanar strips of equal width with gap S on a substrate H (default: a "
                        "dielectric half-space).",
                        {"tracecalc solve coplanar --wa 1 --wb 1 --s 0.5 --er 4"}, coplanar),
  };
  return program;
}

/// The closed form's figure of the row against the solved one, in per cent;
/// nothing where the row has no such figure.
void set_error(Row& row, const char* name, const char* figure, double solved) {
  // The error is signed: a closed form of 50.5 against a solved 50 gives +1 %. The model starts as
  // NaN, so a missing or non-numeric cell fails the isfinite test, as an infinite figure does, and
  // no field is set.
  const cli::Cell* cell = row.find(figure);
  double model = std::nan("");
  if (cell) {
    if (const float* f = std::get_if<float>(cell)) model = *f;
    if (const double* d = std::get_if<double>(cell)) model = *d;
  }
  if (std::isfinite(model)) row.set(name, (model / solved - 1.0) * 100.0, "%");
}

}  // namespace

// Built on the first call and kept until the process ends, so the returned reference stays valid.
const cli::Program& solve_program() {
  static const cli::Program program = build_solve_program();
  return program;
}

// Skips the program's name in argv[0], so argc must be at least 1.
int run_solve_command(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return cli::run_command_line(solve_program(), arguments, std::cout, std::cerr);
}

// The closed form must have filled the row beforehand: its W, S and er can complete the geometry,
// and its impedances are what the solved ones are compared with. Results go into separate _solved
// and model_error fields, leaving the closed form's own figures as they were. Accuracy and time
// limit are fixed at 0.1 % and the default, and a failed solve throws before anything is set.
void add_solved_figures(const std::string& command, const Case& c, Row& row) {
  const LineGeometry g = geometry_of(command, Inputs(c, &row));
  const solver::LineSolution s = solve(g, 1e-3, kDefaultTimeLimit);
  if (solver::is_pair(g.structure)) {
    row.set("Zoe_solved", s.line.Zo, "ohms");
    row.set("Zoo_solved", s.odd.Zo, "ohms");
    row.set("efe_solved", s.line.eff);
    row.set("efo_solved", s.odd.eff);
    set_error(row, "model_error_e", "Zoe", s.line.Zo);
    set_error(row, "model_error_o", "Zoo", s.odd.Zo);
    return;
  }
  row.set("Zo_solved", s.line.Zo, "ohms");
  row.set("eff_solved", s.line.eff);
  set_error(row, "model_error", "Zo", s.line.Zo);
}

}  // namespace tracecalc
