// Each command takes the values it needs as options and solves for the one
// left out, as the dialogue's target letter does. Rows carry F, L or C, Z,
// Q, Rse, Rpe (or Rs, Xs, Rp, Xp) in that order, whichever was solved for.
#include "programs/lumpcalc/command_line.hpp"

#include <optional>
#include <string>

#include "cli/command.hpp"
#include "programs/lumpcalc/quality.hpp"
#include "programs/lumpcalc/reactance.hpp"
#include "programs/lumpcalc/resonance.hpp"
#include "programs/lumpcalc/series_parallel.hpp"

namespace lumpcalc {

namespace {

// Picks the formula, the row's field, its unit and the option letter. The helpers below test for
// Inductor and take everything else as a capacitor, so a third element would need each of them
// changed.
enum class Element { Inductor, Capacitor };

/// Sets a field at the end of the row, so that fields come in the order put.
void put(cli::Row& row, const char* name, Real value, const char* unit) {
  // The name may already be in the row: loss puts Z again after solve_reactance has put it.
  // Erasing it first is what makes the new entry the last one.
  row.erase(name);
  row.set(name, value.value(), unit);
}

// Only these six spellings pass; "Inductor" with a capital is refused.
Element named_element(const std::string& word) {
  if (word == "L" || word == "l" || word == "inductor") return Element::Inductor;
  if (word == "C" || word == "c" || word == "capacitor") return Element::Capacitor;
  throw cli::UsageError("--element is L (inductor) or C (capacitor), not '" + word + "'");
}

/// The element a reactance is of: --l or --c, else --element.
std::optional<Element> element_of(const cli::Case& c) {
  // An option that carries a value wins over --element. check_element has already made sure that
  // the two agree, so the order here only decides which is read first.
  if (c.has("l")) return Element::Inductor;
  if (c.has("c")) return Element::Capacitor;
  if (c.has("element")) return named_element(c.text("element"));
  return std::nullopt;
}

/// --l and --c exclude each other; --element may only repeat what they say.
void check_element(const cli::Case& c) {
  // The later counts take --l and --c as one element, so without this test --l, --c and --f
  // together would pass as two values.
  if (c.has("l") && c.has("c")) throw cli::UsageError("give --l or --c, not both");
  if (!c.has("element")) return;
  // The word is parsed even when --l or --c already settles the element, so a misspelt --element
  // is refused instead of being ignored.
  Element named = named_element(c.text("element"));
  if ((c.has("l") && named != Element::Inductor) || (c.has("c") && named != Element::Capacitor)) {
    // With both options excluded above, --l being present is enough to tell which of the two is
    // contradicted.
    throw cli::UsageError("--element contradicts " + std::string(c.has("l") ? "--l" : "--c"));
  }
}

const char* element_field(Element element) { return element == Element::Inductor ? "L" : "C"; }
// Must stay the unit the option is declared with (nanohenry, picofarad): the value goes into the
// row as it is, with no conversion.
const char* element_unit(Element element) { return element == Element::Inductor ? "nH" : "pF"; }
const char* element_option(Element element) { return element == Element::Inductor ? "l" : "c"; }

// Sets up what solve_reactance relies on: exactly one of F, the element's value and Z is absent,
// and the element is known.
void check_reactance(const cli::Case& c) {
  check_element(c);
  // Each condition adds 0 or 1: --l with --f gives 1 + 1 + 0 = 2 and passes, while --l, --f and
  // --z give 3 and are refused, since nothing would be left to solve.
  int given = c.has("f") + (c.has("l") || c.has("c")) + c.has("z");
  if (given != 2) {
    throw cli::UsageError("give two of --f, --l (or --c) and --z; the third is worked out");
  }
  // With two values given, the element can be unknown in one case only: --f with --z and no
  // --element.
  if (!element_of(c)) {
    throw cli::UsageError("with --f and --z, say which element to work out: --element L or C");
  }
}

/// F, the element's value and Z with the missing one solved, put in the row.
Real solve_reactance(const cli::Case& c, cli::Row& row) {
  const Real twopi = make_twopi();
  // Dereferenced without a test, so a command that calls this must have checked first: reactance
  // refuses an unknown element, and loss comes here only with --l or --c.
  const Element element = *element_of(c);
  const char* option = element_option(element);
  bool inductor = element == Element::Inductor;
  // A value that was not given holds a placeholder here until its branch below assigns it.
  Real F = c.has("f") ? Real(c.real("f")) : Real();
  Real X = c.has(option) ? Real(c.real(option)) : Real();
  Real Z = c.has("z") ? Real(c.real("z")) : Real();
  if (!c.has("z")) {
    // For 100 nH at 100 MHz this is 6.2832 · 100 · 100 / 1000 = 62.832 ohms.
    Z = inductor ? inductive_reactance(twopi, F, X) : capacitive_reactance(twopi, F, X);
  } else if (!c.has(option)) {
    X = inductor ? inductance_for_reactance(twopi, Z, F) : capacitance_for_reactance(twopi, Z, F);
  } else {
    // Z = 0 is a valid input here. An inductor gives F = 0, but a capacitor's formula divides by Z
    // and faults, which explain_reactance_fault then puts into words.
    F = inductor ? frequency_for_inductive_reactance(twopi, Z, X)
                 : frequency_for_capacitive_reactance(twopi, Z, X);
  }
  // All three are put, the given ones too, so that the field order does not depend on which one
  // was solved.
  put(row, "F", F, "MHz");
  put(row, element_field(element), X, element_unit(element));
  put(row, "Z", Z, "ohms");
  return Z;
}

/// Rse and Rpe after Z and Q; false when Q is 0.01 or less, as the
/// dialogue then shows none.
bool put_loss(const cli::Case& c, cli::Row& row, Real Z) {
  Real Q = c.real("q");
  // Put before the test on Q, so the row still shows the Q that gave no resistances.
  put(row, "Q", Q, "");
  if (!has_loss_resistances(Q)) return false;
  // Z = 62.832 and Q = 50 give Rse = 62.832 / 50 = 1.25664 and Rpe = 62.832 · 50 + 1.25664 =
  // 3142.85664.
  LossResistances loss = loss_resistances(Z, Q);
  put(row, "Rse", loss.Rse, "ohms");
  put(row, "Rpe", loss.Rpe, "ohms");
  return true;
}

// Shared by two commands that treat it differently: a note in a reactance row, the row's error in
// loss.
const char kNoLoss[] = "Q of 0.01 or less: no loss resistances";

/// The one input that leads a reactance's formulas to a division by zero:
/// a reactance of 0 asked of a capacitor, which reaches it only at an
/// infinite frequency or with an infinite capacitance.
std::string explain_reactance_fault(const cli::Case& c, const std::string&) {
  // Judges by the input, not by the fault's text. --z is optional, so its presence is tested
  // before its value is read.
  if (c.has("z") && c.real("z") == 0.0f) {
    return "Z = 0: a capacitor's reactance reaches 0 only at an infinite frequency or capacitance";
  }
  return "";
}

cli::Command reactance() {
  cli::Command command;
  command.name = "reactance";
  command.summary = "reactance of an inductance or a capacitance: give two of F, L (or C), Z";
  command.examples = {"lumpcalc reactance --l 100n --f 100",
                      "lumpcalc reactance --l 100n --f 100M",
                      "lumpcalc reactance --c 10p --z 50 --q 200",
                      "lumpcalc reactance --f 100M --z 50 --element C",
                      "lumpcalc reactance --l 100n --f 10M:100M:10M --csv"};
  // F, L and C must be above 0 because the formulas divide by them. Z may be 0, as an inductor
  // reaches that at F = 0.
  command.options = {
      cli::number("f", "F", cli::quantity::megahertz(), "frequency").positive(),
      cli::number("l", "L", cli::quantity::nanohenry(), "inductance").positive(),
      cli::number("c", "C", cli::quantity::picofarad(), "capacitance").positive(),
      cli::number("z", "Z", cli::quantity::ohms(), "reactance, as a magnitude").non_negative(),
      cli::number("q", "Q", cli::quantity::plain(), "quality factor, for Rse and Rpe").positive(),
      cli::text("element", "L or C: the element to work out when only --f and --z are given"),
  };
  command.check = check_reactance;
  command.explain_fault = explain_reactance_fault;
  command.compute = [](const cli::Case& c, cli::Row& row) {
    Real Z = solve_reactance(c, row);
    // A low Q does not fail the row, because the reactance asked for has been found; it only adds
    // a note.
    if (c.has("q") && !put_loss(c, row, Z)) row.set("note", std::string(kNoLoss));
  };
  return command;
}

cli::Command resonance() {
  cli::Command command;
  command.name = "resonance";
  command.summary = "resonance of an inductance with a capacitance: give two of F, L, C";
  command.examples = {"lumpcalc resonance --l 100n --c 100p", "lumpcalc resonance --f 435M --c 10p",
                      "lumpcalc resonance --l 100n --c 10p:100p:10p --json"};
  command.options = {
      cli::number("f", "F", cli::quantity::megahertz(), "resonant frequency").positive(),
      cli::number("l", "L", cli::quantity::nanohenry(), "inductance").positive(),
      cli::number("c", "C", cli::quantity::picofarad(), "capacitance").positive(),
  };
  command.check = [](const cli::Case& c) {
    // L and C count separately here, unlike in reactance, because a resonance needs both.
    if (c.has("f") + c.has("l") + c.has("c") != 2) {
      throw cli::UsageError("give two of --f, --l and --c; the third is worked out");
    }
  };
  command.compute = [](const cli::Case& c, cli::Row& row) {
    const Real twopi = make_twopi();
    Real F = c.has("f") ? Real(c.real("f")) : Real();
    Real L = c.has("l") ? Real(c.real("l")) : Real();
    Real C = c.has("c") ? Real(c.real("c")) : Real();
    // The check leaves exactly one value to solve, so the last branch can only be C. The arguments
    // are all Real, so a swapped pair would still compile: the known element comes before F.
    if (!c.has("f")) F = resonant_frequency(twopi, L, C);
    else if (!c.has("l")) L = resonant_inductance(twopi, C, F);
    else C = resonant_capacitance(twopi, L, F);
    put(row, "F", F, "MHz");
    put(row, "L", L, "nH");
    put(row, "C", C, "pF");
  };
  return command;
}

cli::Command loss() {
  cli::Command command;
  command.name = "loss";
  command.summary =
      "equivalent series and parallel loss resistances of a reactance with quality factor Q:\n"
      "give --z, or --f with --l or --c";
  command.examples = {"lumpcalc loss --q 50 --z 62.832", "lumpcalc loss --q 50 --l 100n --f 100M"};
  command.options = {
      cli::number("q", "Q", cli::quantity::plain(), "quality factor").needed().positive(),
      cli::number("z", "Z", cli::quantity::ohms(), "reactance, as a magnitude").non_negative(),
      cli::number("f", "F", cli::quantity::megahertz(), "frequency").positive(),
      cli::number("l", "L", cli::quantity::nanohenry(), "inductance").positive(),
      cli::number("c", "C", cli::quantity::picofarad(), "capacitance").positive(),
  };
  command.check = [](const cli::Case& c) {
    // Needed before the two forms are told apart, as --l and --c together with --f would otherwise
    // match the second.
    check_element(c);
    bool element = c.has("l") || c.has("c");
    // Each form also rules out the other's options, so --z 50 --f 1 matches neither and is refused
    // instead of one value being dropped.
    bool by_reactance = c.has("z") && !c.has("f") && !element;
    bool by_element = !c.has("z") && c.has("f") && element;
    if (!by_reactance && !by_element) {
      throw cli::UsageError("give --z, or --f with --l or --c");
    }
  };
  command.explain_fault = explain_reactance_fault;
  command.compute = [](const cli::Case& c, cli::Row& row) {
    // Without --z the check guarantees --f and an element, so solve_reactance takes its first
    // branch, works out Z and puts F and the element ahead of it.
    Real Z = c.has("z") ? Real(c.real("z")) : solve_reactance(c, row);
    put(row, "Z", Z, "ohms");
    // Here the resistances are the whole answer, so a Q of 0.01 or less fails the row, where
    // reactance would only note it.
    if (!put_loss(c, row, Z)) throw cli::RowError(kNoLoss);
  };
  return command;
}

cli::Command series_to_parallel_command() {
  cli::Command command;
  command.name = "series-to-parallel";
  command.summary = "the parallel pair Rp, Xp equivalent to a series pair Rs, Xs";
  command.examples = {"lumpcalc series-to-parallel --rs 20 --xs 40"};
  command.explain_fault = [](const cli::Case& c, const std::string&) -> std::string {
    // Rs = 0 is let through by the option's range and faults in the division by Rs. Rs is a
    // required option, so it is read without asking whether it was given.
    if (c.real("rs") == 0.0f) {
      return "Rs = 0: a lossless series reactance has no finite parallel resistance (Rp would be "
             "infinite)";
    }
    return "";
  };
  // Xs has no range because its sign carries meaning: 3 and -4 ohms give Xp = -6.25, still
  // capacitive.
  command.options = {
      cli::number("rs", "Rs", cli::quantity::ohms(), "series resistance").needed().non_negative(),
      cli::number("xs", "Xs", cli::quantity::ohms(), "series reactance, + inductive, - capacitive")
          .needed(),
  };
  command.compute = [](const cli::Case& c, cli::Row& row) {
    // Rs = 20 and Xs = 40 give Rs² + Xs² = 2000, so Rp = 2000 / 20 = 100 and Xp = 2000 / 40 = 50.
    ParallelPair parallel = series_to_parallel(c.real("rs"), c.real("xs"));
    put(row, "Rp", parallel.Rp, "ohms");
    put(row, "Xp", parallel.Xp, "ohms");
  };
  return command;
}

cli::Command parallel_to_series_command() {
  cli::Command command;
  command.name = "parallel-to-series";
  command.summary = "the series pair Rs, Xs equivalent to a parallel pair Rp, Xp";
  command.examples = {"lumpcalc parallel-to-series --rp 100 --xp 50"};
  // Rp must be above 0, unlike Rs in the opposite conversion: with Xp = 0 as well, the divisor Rp²
  // + Xp² would be 0.
  command.options = {
      cli::number("rp", "Rp", cli::quantity::ohms(), "parallel resistance").needed().positive(),
      cli::number("xp", "Xp", cli::quantity::ohms(), "parallel reactance, + inductive, - capacitive")
          .needed(),
  };
  command.compute = [](const cli::Case& c, cli::Row& row) {
    // Rp = 100 and Xp = 50 give Rp² + Xp² = 12500, so Rs = 100 · 2500 / 12500 = 20 and Xs = 50 ·
    // 10000 / 12500 = 40.
    SeriesPair series = parallel_to_series(c.real("rp"), c.real("xp"));
    put(row, "Rs", series.Rs, "ohms");
    put(row, "Xs", series.Xs, "ohms");
  };
  return command;
}

}  // namespace

int run_command_line(int argc, char** argv) {
  // The order of this list is visible to users: the message for an unknown command names the
  // commands in it.
  cli::Program program{"lumpcalc",
                       "lumpcalc: reactances, resonance, loss resistances and series/parallel "
                       "conversion of lumped elements",
                       {reactance(), resonance(), loss(), series_to_parallel_command(),
                        parallel_to_series_command()}};
  return cli::run_command_line(program, argc, argv);
}

}  // namespace lumpcalc
