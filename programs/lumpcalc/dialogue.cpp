// The lumpcalc dialogue, step by step as the user meets it, on the terminal
// channel (unit 0). Commands and target letters are compared exactly as
// typed, so lower case never matches. The values persist from one command to
// the next: an empty free-form answer leaves a value as it was.
#include "programs/lumpcalc/dialogue.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.hpp"
#include "programs/lumpcalc/quality.hpp"
#include "programs/lumpcalc/reactance.hpp"
#include "programs/lumpcalc/resonance.hpp"
#include "programs/lumpcalc/series_parallel.hpp"

namespace lumpcalc {

namespace {

// Unit 0 is the terminal channel: questions and answers share it.
constexpr int kInput = 0;
constexpr int kOutput = 0;

constexpr std::string_view kBanner = "('             [Quarvel-Vexo-27MAR87] ',////)";
constexpr std::string_view kCapsLock = "(/,'  --please set CAPS LOCK now--   RETURN when ready ',/)";
constexpr std::string_view kTitle =
    "(2X,'  calculator of lumped element:','  reactances, resonances, impedances, & Q')";
constexpr std::string_view kGap = "(/)";
constexpr std::string_view kAskCommand = "(5X,'parameters? FLz,FCz,LCf,SE/p,or EXit:   _')";
constexpr std::string_view kAskTargetFL = "(5X,'solve for F,L,or Z   _')";
constexpr std::string_view kAskTargetFC = "(5X,'solve for F,C,or Z   _')";
constexpr std::string_view kAskTargetLC = "(5X,'solve for F,L,or C     _')";
constexpr std::string_view kAskConversion = "(5X,'series to parallel or parallel to series --SP/PS:  _')";
constexpr std::string_view kAskZ = "(5X,'impedance(ohms)=   _')";
constexpr std::string_view kAskL = "(5X,'inductance(nhy)=    _')";
constexpr std::string_view kAskF = "(5X,'frequency(Mhz)=    _')";
constexpr std::string_view kAskC = "(5X,'capacity(pf)=   _')";
constexpr std::string_view kAskResonance = "(5X,'resonant frequency(Mhz)=   _')";
constexpr std::string_view kAskQ = "(5X,'Q=  _')";
constexpr std::string_view kAskSeries = "(5X,'series resistance, reactance (ohms)=:  _')";
constexpr std::string_view kAskParallel = "(5X,'parallel resistance, reactance (ohms)=  _')";
constexpr std::string_view kShowZ = "(5X,'impedance(ohms)=',F12.3)";
constexpr std::string_view kShowL = "(5X,'inductance(nhy)=',F12.3)";
constexpr std::string_view kShowF = "(5X,'frequency(Mhz)=',F12.3)";
constexpr std::string_view kShowC = "(5X,'capacity(pf)=',F12.3)";
constexpr std::string_view kShowResonance = "(5X,'resonant frequency(Mhz)',F12.3)";
constexpr std::string_view kShowRse = "(5X,'equivalent series R (ohms)=  ',F12.3)";
constexpr std::string_view kShowRpe = "(5X,'equivalent parallel R (ohms)= ',F12.3)";
constexpr std::string_view kShowQ = "(5X,'Q= ',F7.1)";
constexpr std::string_view kShowRp = "(5X,'equivalent parallel resistance=',F12.3,'ohms')";
constexpr std::string_view kShowXp = "(5X,'equivalent parallel reactance=',F12.3,'ohms')";
constexpr std::string_view kShowRs = "(5X,'equivalent series resistance=',F12.3,'ohms')";
constexpr std::string_view kShowXs = "(5X,'equivalent series reactance=',F12.3,'ohms')";

/// A two-character answer, blank-padded: commands are read with "(A2)",
/// target letters with "(A1)" (the letter and a blank).
using Answer = std::array<char, 2>;

bool is(const Answer& answer, std::string_view text) {
  return std::equal(answer.begin(), answer.end(), text.begin(), text.end());
}

/// Everything the commands ask for; kept for the whole run.
struct Values {
  Real F;
  Real L;
  Real C;
  Real Z;
  Real Q;
  Real Rs;
  Real Xs;
  Real Rp;
  Real Xp;
};

void ask(std::string_view prompt, Real& value) {
  console::write_formatted(kOutput, prompt);
  console::read_free(kInput, {value});
}

Answer ask_letter(std::string_view prompt) {
  Answer target{};
  console::write_formatted(kOutput, prompt);
  console::read_formatted(kInput, "(A1)", {target});
  return target;
}

Answer ask_letters(std::string_view prompt) {
  Answer command{};
  console::write_formatted(kOutput, prompt);
  console::read_formatted(kInput, "(A2)", {command});
  return command;
}

void show(std::string_view result, Real value) { console::write_formatted(kOutput, result, {value}); }

/// The loss resistances of the reactance Z, for any Q above the threshold.
void quality_part(const Values& v) {
  if (!has_loss_resistances(v.Q)) return;
  const LossResistances loss = loss_resistances(v.Z, v.Q);
  show(kShowRse, loss.Rse);
  show(kShowRpe, loss.Rpe);
  show(kShowQ, v.Q);
}

// Each solver asks for every value except the one its target names; a target
// that names none of the three asks for all of them and solves nothing.

void inductive(Values& v, Real twopi) {
  const Answer target = ask_letter(kAskTargetFL);
  if (!is(target, "Z ")) ask(kAskZ, v.Z);
  if (!is(target, "L ")) ask(kAskL, v.L);
  if (!is(target, "F ")) ask(kAskF, v.F);
  ask(kAskQ, v.Q);
  if (is(target, "Z ")) {
    v.Z = inductive_reactance(twopi, v.F, v.L);
    show(kShowZ, v.Z);
  } else if (is(target, "L ")) {
    v.L = inductance_for_reactance(twopi, v.Z, v.F);
    show(kShowL, v.L);
  } else if (is(target, "F ")) {
    v.F = frequency_for_inductive_reactance(twopi, v.Z, v.L);
    show(kShowF, v.F);
  }
  quality_part(v);
}

void capacitive(Values& v, Real twopi) {
  const Answer target = ask_letter(kAskTargetFC);
  if (!is(target, "Z ")) ask(kAskZ, v.Z);
  if (!is(target, "C ")) ask(kAskC, v.C);
  if (!is(target, "F ")) ask(kAskF, v.F);
  ask(kAskQ, v.Q);
  if (is(target, "Z ")) {
    v.Z = capacitive_reactance(twopi, v.F, v.C);
    show(kShowZ, v.Z);
  } else if (is(target, "C ")) {
    v.C = capacitance_for_reactance(twopi, v.Z, v.F);
    show(kShowC, v.C);
  } else if (is(target, "F ")) {
    v.F = frequency_for_capacitive_reactance(twopi, v.Z, v.C);
    show(kShowF, v.F);
  }
  quality_part(v);
}

void resonance(Values& v, Real twopi) {
  const Answer target = ask_letter(kAskTargetLC);
  if (!is(target, "F ")) ask(kAskResonance, v.F);
  if (!is(target, "L ")) ask(kAskL, v.L);
  if (!is(target, "C ")) ask(kAskC, v.C);
  if (is(target, "F ")) {
    v.F = resonant_frequency(twopi, v.L, v.C);
    show(kShowResonance, v.F);
  } else if (is(target, "L ")) {
    v.L = resonant_inductance(twopi, v.C, v.F);
    show(kShowL, v.L);
  } else if (is(target, "C ")) {
    v.C = resonant_capacitance(twopi, v.L, v.F);
    show(kShowC, v.C);
  }
}

/// Only SP and PS are accepted here; anything else asks this question again.
void conversion(Values& v) {
  Answer direction = ask_letters(kAskConversion);
  while (!is(direction, "SP") && !is(direction, "PS")) direction = ask_letters(kAskConversion);
  if (is(direction, "SP")) {
    console::write_formatted(kOutput, kAskSeries);
    console::read_free(kInput, {v.Rs, v.Xs});
    const ParallelPair parallel = series_to_parallel(v.Rs, v.Xs);
    v.Rp = parallel.Rp;
    v.Xp = parallel.Xp;
    show(kShowRp, v.Rp);
    show(kShowXp, v.Xp);
  } else {
    console::write_formatted(kOutput, kAskParallel);
    console::read_free(kInput, {v.Rp, v.Xp});
    const SeriesPair series = parallel_to_series(v.Rp, v.Xp);
    v.Rs = series.Rs;
    v.Xs = series.Xs;
    show(kShowRs, v.Rs);
    show(kShowXs, v.Xs);
  }
}

}  // namespace

void run_dialogue() {
  console::write_formatted(kOutput, kBanner);
  console::write_formatted(kOutput, kCapsLock);
  std::array<char, 1> ready{};
  console::read_formatted(kInput, "(a)", {ready});
  const Real twopi = make_twopi();
  console::write_formatted(kOutput, kTitle);

  Values values;
  for (;;) {
    console::write_formatted(kOutput, kGap);
    const Answer command = ask_letters(kAskCommand);
    if (is(command, "FL")) inductive(values, twopi);
    else if (is(command, "FC")) capacitive(values, twopi);
    else if (is(command, "LC")) resonance(values, twopi);
    else if (is(command, "SE")) conversion(values);
    else if (is(command, "EX")) console::stop_run();
    // Anything else, lower case included, simply asks again.
  }
}

}  // namespace lumpcalc
