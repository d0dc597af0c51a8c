// One row per impedance pair and loss, in double precision: Z1 and Z2 as
// typed, the minimum loss, and with a loss (or a type that has its own)
// the pad's resistors, each named for its place, and the pad analysed back
// from its resistors as a circuit. --power adds the power in each resistor
// and the load, --series the nearest standard values and that pad analysed
// anew. A pad that cannot be built fails its row and says why.
#include "programs/lossnet/command_line.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "programs/lossnet/pad_design.hpp"
#include "programs/lossnet/resistive_network.hpp"
#include "programs/lossnet/standard_values.hpp"

namespace lossnet {

namespace {

// Terminations and a loss the analysis must give back, relative and in dB:
// far above the double-precision rounding of the formulas and the solve,
// far below any resistor's tolerance.
constexpr double kImpedanceAgreement = 1e-7;
constexpr double kLossAgreement_dB = 1e-6;

std::string number_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

const cli::Quantity kWatts{cli::Dimension::Power, 0, "W", false};

PadType type_of(const cli::Case& c) { return *pad_type_named(c.text("type")); }

void check(const cli::Case& c) {
  const std::string& type = c.text("type");
  std::optional<PadType> named = pad_type_named(type);
  if (!named) {
    throw cli::UsageError("--type '" + type +
                          "' is not a pad type: use pi, tee, bridged-tee, min-loss or splitter");
  }
  if ((*named == PadType::MinimumLoss || *named == PadType::Splitter) && c.has("loss")) {
    throw cli::UsageError("--type " + type + " has a loss of its own; leave out --loss");
  }
  if (c.has("series") && !value_series_named(c.text("series"))) {
    throw cli::UsageError("--series '" + c.text("series") +
                          "' is not a series of standard values: use E6, E12, E24, E48 or E96");
  }
  if ((c.has("power") || c.has("series")) && !c.has("loss") && *named != PadType::MinimumLoss &&
      *named != PadType::Splitter) {
    throw cli::UsageError(std::string(c.has("power") ? "--power" : "--series") +
                          " needs a pad: give --loss, or --type min-loss or splitter");
  }
}

void put_figures(cli::Row& row, const PortFigures& f, const std::string& suffix) {
  row.set("Zin" + suffix, f.Zin, "ohms");
  row.set("Zout" + suffix, f.Zout, "ohms");
  row.set("loss" + suffix, f.loss, "dB");
}

void put_powers(cli::Row& row, const PadDesign& design, const ResistiveNetwork& network,
                double Z1, double Z2, double available) {
  PowerFigures p = powers(network, Z1, Z2, available);
  for (std::size_t i = 0; i < design.resistors.size(); ++i) {
    row.set("P_" + design.resistors[i].name, p.resistors[i], "W");
  }
  row.set("P_load", p.load, "W");
  if (design.third_port > 0.0) row.set("P_port3", p.resistors.back(), "W");
}

/// The nearest standard values, and the pad built of them analysed anew
/// (with its powers, when asked for).
void put_standard_pad(const cli::Case& c, cli::Row& row, const PadDesign& design, double Z1,
                      double Z2) {
  const ValueSeries series = *value_series_named(c.text("series"));
  row.set("series", std::string(series.name));
  std::vector<double> standard;
  for (const PlacedResistor& r : design.resistors) {
    standard.push_back(nearest_standard_value(series, r.resistor.ohms));
    row.set(r.name + "_std", standard.back(), "ohms");
  }
  const ResistiveNetwork built = network_of(design, standard);
  const PortFigures anew = analyse(built, Z1, Z2);
  put_figures(row, anew, "_std");
  std::string matched;
  if (std::optional<double> rl = return_loss(anew.Zin, Z1)) row.set("RL1_std", *rl, "dB");
  else matched = "the Z1 side";
  if (std::optional<double> rl = return_loss(anew.Zout, Z2)) row.set("RL2_std", *rl, "dB");
  else matched += matched.empty() ? "the Z2 side" : " and the Z2 side";
  if (!matched.empty()) row.set("note", "matched exactly at " + matched + ": no return loss");
  if (c.has("power")) put_powers(row, design, built, Z1, Z2, c.real64("power"));
}

void compute(const cli::Case& c, cli::Row& row) {
  const double Z1 = c.real64("z1");
  const double Z2 = c.real64("z2");
  if (!(Z1 > 0.0) || !(Z2 > 0.0)) {
    throw cli::RowError("a pad needs terminations above 0 ohm (Z1 " + number_text(Z1) +
                        " ohm, Z2 " + number_text(Z2) + " ohm)");
  }
  row.set("Lmin", minimum_loss_dB(Z1, Z2), "dB");
  const PadType type = type_of(c);
  std::optional<double> loss;
  if (c.has("loss")) loss = c.real64("loss");
  if (!loss && type != PadType::MinimumLoss && type != PadType::Splitter) return;

  PadDesign design;
  try {
    design = design_pad(type, Z1, Z2, loss);
  } catch (const PadError& error) {
    throw cli::Impossible(error.what());
  }
  row.set("model", design.model);
  for (const PlacedResistor& r : design.resistors) row.set(r.name, r.resistor.ohms, "ohms");

  // The design analysed as a circuit, apart from the formulas that made it.
  const char kBeyond[] =
      "the resistors analysed as a circuit do not give back Z1, Z2 and the loss: the pad's "
      "values are too far apart for double precision";
  try {
    const ResistiveNetwork network = network_of(design);
    const PortFigures figures = analyse(network, Z1, Z2);
    put_figures(row, figures, "");
    if (std::fabs(figures.Zin / Z1 - 1.0) > kImpedanceAgreement ||
        std::fabs(figures.Zout / Z2 - 1.0) > kImpedanceAgreement ||
        std::fabs(figures.loss - design.loss) > kLossAgreement_dB) {
      throw cli::RowError(kBeyond);
    }
    if (c.has("series")) {
      put_standard_pad(c, row, design, Z1, Z2);
    } else if (c.has("power")) {
      put_powers(row, design, network, Z1, Z2, c.real64("power"));
    }
  } catch (const std::domain_error&) {
    throw cli::RowError(kBeyond);
  }
  // The places last: the longest text, and the same for every row of a type.
  std::string layout;
  for (const PlacedResistor& r : design.resistors) {
    if (!layout.empty()) layout += "; ";
    layout += r.name + " " + r.place;
  }
  row.set("layout", layout);
}

cli::Program program() {
  cli::Command command;
  command.summary =
      "lossnet: resistive pads between impedances Z1 and Z2, in double precision (inputs up to 3.4e38, "
      "the dialogue's 32-bit range; impedances meant from 1 uohm to 1 Tohm): the minimum loss, and for a "
      "loss the pad's resistors, analysed back as a circuit. --type pi (R1 shunt at Z1), "
      "tee (R1 series at Z1), bridged-tee (equal impedances; R4 the shunt), min-loss (the L pad) or "
      "splitter (arms of Z/3, 6.02 dB); below the minimum loss a row says none exists.\n"
      "Fields: Z1, Z2, R1..R4, Zin, Zout (ohms); L, Lmin, loss (dB); P_R1.., P_load, P_port3 (W) with "
      "--power; R1_std.., Zin_std, Zout_std, loss_std, RL1_std, RL2_std with --series.";
  command.examples = {"lossnet --z1 50 --z2 75 --loss 6 --csv",
                      "lossnet --z1 50 --z2 50 --loss 10 --type tee --power 1",
                      "lossnet --z1 75 --z2 50 --loss 6:20:1",
                      "lossnet --z1 50 --z2 50 --loss 10 --type bridged-tee --series E24"};
  command.options = {
      cli::number("z1", "Z1", cli::quantity::ohms(), "the termination at the R1 side")
          .needed()
          .positive(),
      cli::number("z2", "Z2", cli::quantity::ohms(), "the termination at the other side")
          .needed()
          .positive(),
      // Beyond 1000 dB a pad's resistors leave what double precision
      // resolves against the terminations.
      cli::number("loss", "L", cli::quantity::decibels(), "the pad's loss").range(0, 1000),
      cli::text("type", "pi, tee, bridged-tee, min-loss or splitter (pi when not given)")
          .or_else("pi"),
      cli::number("power", "P", kWatts,
                  "the power available at the Z1 side: the power in each resistor and the load")
          .positive(),
      cli::text("series", "E6, E12, E24, E48 or E96: the nearest standard values, and that pad "
                          "analysed"),
  };
  command.columns = {"Z1", "Z2", "L", "Lmin", "model", "R1", "R2", "R3", "R4"};
  command.check = check;
  command.compute = compute;
  command.inputs_in_double = cli::always_in_double;
  return cli::Program{"lossnet", command.summary, {command}};
}

}  // namespace

int run_command_line(int argc, char** argv) { return cli::run_command_line(program(), argc, argv); }

}  // namespace lossnet
