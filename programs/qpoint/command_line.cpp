// One row per circuit: the inputs VCC, VBE, Bb, Brf, R1, R2, R3 (ohms), the
// model, the intermediates V (the drop across R3), Rth, Req and the results
// Vce (V) and Ic in mA: by default in double precision with the Vce that Req
// implies, with --model classic the dialogue's 32-bit figures. Values outside what a circuit can
// have (a zero resistor, which ends the dialogue) are refused; a circuit
// whose RF device is cut off fails its row with a note.
#include "programs/qpoint/command_line.hpp"

#include <cstdio>
#include <string>

#include "cli/command.hpp"
#include "programs/qpoint/operating_point.hpp"

namespace qpoint {

namespace {

/// "0.52", for a note: the figure as a reader takes it in.
std::string figure(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
  return text;
}

const char kClassic[] = "classic";
const char kBaseCurrent[] = "base-current";

bool classic(const cli::Case& c) {
  if (!c.has("model")) return false;
  const std::string& model = c.text("model");
  if (model == kClassic) return true;
  if (model == kBaseCurrent) return false;
  throw cli::UsageError("--model is base-current (the default) or classic (the dialogue's), not '" + model + "'");
}

/// The note of a circuit whose RF device does not conduct.
[[noreturn]] void cut_off(double divider_drop, double VBE) {
  throw cli::Impossible("RF device cut off: the divider's drop below VCC (" + figure(static_cast<float>(divider_drop)) +
                        " V) does not exceed VBE (" + figure(static_cast<float>(VBE)) +
                        " V), so no collector current flows");
}

/// The dialogue's figures, in its 32-bit arithmetic.
void compute_classic(const cli::Case& c, cli::Row& row) {
  Circuit circuit;
  circuit.VCC = c.real("vcc");
  circuit.VBE = c.real("vbe");
  circuit.Bb = c.real("bb");
  circuit.Brf = c.real("brf");
  circuit.R1 = c.real("r1");
  circuit.R2 = c.real("r2");
  circuit.R3 = c.real("r3");
  OperatingPoint op = operating_point(circuit);
  row.set("V", op.V.value(), "V");
  row.set("Rth", op.Rth.value(), "ohms");
  row.set("Req", op.Req.value(), "ohms");
  // The formulas hold while both devices conduct: with V at or below 0 they
  // give a negative current and Vce above VCC, which is no operating point.
  // (Ic x R3 stays below V, so Vce never drops below 0.)
  if (op.V.value() <= 0.0f) cut_off((circuit.R2 * circuit.VCC / (circuit.R1 + circuit.R2)).value(), circuit.VBE.value());
  row.set("Vce", op.Vce.value(), "V");
  row.set("Ic", (op.Ic * 1000.0f).value(), "mA");
}

/// In double precision, Vce from the current Req counts through R3.
void compute_with_base_current(const cli::Case& c, cli::Row& row) {
  const CircuitValues circuit{c.real64("vcc"), c.real64("vbe"), c.real64("bb"), c.real64("brf"),
                              c.real64("r1"),  c.real64("r2"),  c.real64("r3")};
  const OperatingPointValues op = operating_point_with_base_current(circuit);
  row.set("V", op.V, "V");
  row.set("Rth", op.Rth, "ohms");
  row.set("Req", op.Req, "ohms");
  // Ic (1 + 1/Brf) R3 stays below V here too, so Vce stays above 0.
  if (op.V <= 0) cut_off(circuit.R2 * circuit.VCC / (circuit.R1 + circuit.R2), circuit.VBE);
  row.set("Vce", op.Vce, "V");
  row.set("Ic", op.Ic * 1000, "mA");
}

void compute(const cli::Case& c, cli::Row& row) {
  const bool dialogue = classic(c);
  row.set("model", std::string(dialogue ? kClassic : kBaseCurrent));
  if (dialogue) compute_classic(c, row);
  else compute_with_base_current(c, row);
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "qpoint: the operating point (Vce, Ic) of a grounded-emitter NPN RF stage whose base\n"
      "current comes from a PNP bias device: emitter to the RF collector (R3 to VCC),\n"
      "collector to the RF base, base to the divider R1 to ground and R2 to VCC.\n"
      "In double precision, R3 carrying Ic (1 + 1/Brf) as Req counts it: Vce = VCC - Ic (1 + 1/Brf) R3 "
      "(model base-current); --model classic gives the dialogue's 32-bit figures, Vce = VCC - Ic R3, "
      "higher by Ic R3 / Brf (0.2 % at Brf 50, 1.1 % at Brf 10).";
  command.examples = {
      "qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 50 --r1 10k --r2 2k --r3 100",
      "qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 30:150:30 --r1 10k --r2 2k --r3 100 --csv"};
  command.options = {
      cli::number("vcc", "VCC", cli::quantity::volts(), "supply voltage").needed().positive(),
      cli::number("vbe", "VBE", cli::quantity::volts(), "base-emitter voltage of the bias device")
          .needed()
          .positive(),
      cli::number("bb", "Bb", cli::quantity::plain(), "current gain of the bias device").needed().positive(),
      cli::number("brf", "Brf", cli::quantity::plain(), "current gain of the RF device").needed().positive(),
      cli::number("r1", "R1", cli::quantity::ohms(), "divider resistor to ground").needed().positive(),
      cli::number("r2", "R2", cli::quantity::ohms(), "divider resistor to VCC").needed().positive(),
      cli::number("r3", "R3", cli::quantity::ohms(), "collector resistor, from VCC to the RF collector")
          .needed()
          .positive(),
      cli::text("model", "base-current (the default) or classic (the dialogue's Vce, in 32 bits)"),
  };
  command.columns = {"VCC", "VBE", "Bb", "Brf", "R1", "R2", "R3", "model"};
  command.check = [](const cli::Case& c) { classic(c); };
  command.compute = compute;
  command.inputs_in_double = [](const cli::Case& c, const cli::Row&) { return !classic(c); };
  return cli::Program{"qpoint", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) { return cli::run_command_line(program(), argc, argv); }

}  // namespace qpoint
