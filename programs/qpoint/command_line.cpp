// One row per circuit: the inputs VCC, VBE, Bb, Brf, R1, R2, R3 (ohms), the
// intermediates V, Rth, Req and the results Vce (V) and Ic in mA, as the
// dialogue prints it. A zero resistor, which ends the dialogue, fails its
// row here.
#include "programs/qpoint/command_line.hpp"

#include <string>

#include "cli/command.hpp"
#include "programs/qpoint/operating_point.hpp"

namespace qpoint {

namespace {

void compute(const cli::Case& c, cli::Row& row) {
  Circuit circuit;
  circuit.VCC = c.real("vcc");
  circuit.VBE = c.real("vbe");
  circuit.Bb = c.real("bb");
  circuit.Brf = c.real("brf");
  circuit.R1 = c.real("r1");
  circuit.R2 = c.real("r2");
  circuit.R3 = c.real("r3");
  for (auto [name, value] : {std::pair{"R1", circuit.R1}, {"R2", circuit.R2}, {"R3", circuit.R3}}) {
    if (value == 0.0f) throw cli::RowError(std::string(name) + " is 0: a zero resistor has no operating point");
  }
  OperatingPoint op = operating_point(circuit);
  row.set("V", op.V.value(), "V");
  row.set("Rth", op.Rth.value(), "ohms");
  row.set("Req", op.Req.value(), "ohms");
  row.set("Vce", op.Vce.value(), "V");
  row.set("Ic", (op.Ic * 1000.0f).value(), "mA");
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "qpoint: the operating point (Vce, Ic) of a grounded-emitter NPN RF stage whose base\n"
      "current comes from a PNP bias device: emitter to the RF collector (R3 to VCC),\n"
      "collector to the RF base, base to the divider R1 to ground and R2 to VCC.";
  command.examples = {
      "qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 50 --r1 10k --r2 2k --r3 100",
      "qpoint --vcc 12 --vbe 0.7 --bb 100 --brf 30:150:30 --r1 10k --r2 2k --r3 100 --csv"};
  command.options = {
      cli::number("vcc", "VCC", cli::quantity::volts(), "supply voltage").needed(),
      cli::number("vbe", "VBE", cli::quantity::volts(), "base-emitter voltage of the bias device").needed(),
      cli::number("bb", "Bb", cli::quantity::plain(), "current gain of the bias device").needed(),
      cli::number("brf", "Brf", cli::quantity::plain(), "current gain of the RF device").needed(),
      cli::number("r1", "R1", cli::quantity::ohms(), "divider resistor to ground").needed(),
      cli::number("r2", "R2", cli::quantity::ohms(), "divider resistor to VCC").needed(),
      cli::number("r3", "R3", cli::quantity::ohms(), "collector resistor").needed(),
  };
  command.compute = compute;
  return cli::Program{"qpoint", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) { return cli::run_command_line(program(), argc, argv); }

}  // namespace qpoint
