// One row per impedance pair and loss: Z1 (the larger, as the dialogue
// exchanges them), Z2, Lmin, and with --loss the loss and R1, R2, R3. A loss
// below the minimum has no pad; that row says so, where the dialogue's
// table would silently begin just above the minimum instead.
#include "programs/lossnet/command_line.hpp"

#include <cstdio>
#include <utility>

#include "cli/command.hpp"
#include "programs/lossnet/pad.hpp"

namespace lossnet {

namespace {

void compute(const cli::Case& c, cli::Row& row) {
  Real Z1 = c.real("z1");
  Real Z2 = c.real("z2");
  if (Z2 > Z1) std::swap(Z1, Z2);
  row.set("Z1", Z1.value(), "ohms");
  row.set("Z2", Z2.value(), "ohms");
  Real Lmin = minimum_loss(Z1, Z2);
  row.set("Lmin", Lmin.value(), "dB");
  if (!c.has("loss")) return;
  // The loss follows the minimum loss it is measured against.
  Real L = c.real("loss");
  row.erase("L");
  row.set("L", L.value(), "dB");
  if (L < Lmin) {
    char message[128];
    std::snprintf(message, sizeof message, "not realisable: below the minimum loss of %.3f dB",
                  static_cast<double>(Lmin.value()));
    throw cli::RowError(message);
  }
  PadRow pad = pad_row(Z1, Z2, L);
  row.set("R1", pad.R1.value(), "ohms");
  row.set("R2", pad.R2.value(), "ohms");
  row.set("R3", pad.R3.value(), "ohms");
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "lossnet: the minimum loss of a resistive pad between two impedances, and the pi pad's\n"
      "resistors (R1 shunt at the Z1 side, R2 series, R3 shunt at the Z2 side) for each loss.";
  command.examples = {"lossnet --z1 75 --z2 50", "lossnet --z1 75 --z2 50 --loss 6:20:1",
                      "lossnet --z1 75 --z2 50 --loss 10 --json"};
  command.options = {
      cli::number("z1", "Z1", cli::quantity::ohms(), "one terminating impedance").needed(),
      cli::number("z2", "Z2", cli::quantity::ohms(), "the other terminating impedance").needed(),
      cli::number("loss", "L", cli::quantity::decibels(), "the pad's loss"),
  };
  command.compute = compute;
  return cli::Program{"lossnet", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) { return cli::run_command_line(program(), argc, argv); }

}  // namespace lossnet
