// The stages come from repeated --stage texts, in the order given, or
// from a --stages file; they are read when the command line (or a batch
// row) is checked, so that a bad stage is a usage error, and every case (a
// bandwidth, an SNR) runs the same chain.
#include "programs/twotone/cascade_command.hpp"

#include <memory>
#include <optional>
#include <ostream>

#include "cli/command.hpp"
#include "programs/twotone/cascade.hpp"
#include "programs/twotone/level_diagram.hpp"
#include "programs/twotone/stage_list.hpp"

namespace twotone {

namespace {

// This text goes into the model field of each stage's row, and the help summary below spells it
// out a second time by hand, so a change here has to be made there too.
constexpr char kModel[] = "friis, coherent ip3";

// The state shared by the command's callbacks: check fills it, and both compute and the plot read
// it without parsing anything again.
struct Chain {
  std::vector<Stage> stages;
};

// An empty value leaves its field out of the row altogether, so a figure that does not exist
// cannot be mistaken for 0 dBm, which is a valid level.
void put_optional(cli::Row& row, const char* name, const std::optional<double>& value,
                  const char* unit) {
  if (value) row.set(name, *value, unit);
}

// Refuses contradictory or incomplete options first, then replaces the chain with the newly parsed
// stages. Parsing errors leave as usage errors.
void check(Chain& chain, const cli::Case& c) {
  const bool file = c.has("stages");
  const std::vector<std::string>& texts = c.texts("stage");
  if (file && !texts.empty()) {
    throw cli::UsageError("--stage excludes --stages: give the stages one way");
  }
  if (!file && texts.empty()) {
    throw cli::UsageError(
        "no stages: give each stage as --stage \"name,gain,nf[,iip3[,p1db]]\", or a file of them "
        "with --stages FILE");
  }
  // The reverse is allowed: a bandwidth without an SNR still gives the noise floor, and only the
  // sensitivity is left out.
  if (c.has("snr") && !c.has("bandwidth")) {
    throw cli::UsageError("--snr needs --bandwidth, the noise bandwidth the sensitivity is for");
  }
  // The same Chain serves each check, and the --stage branch appends to it. Without the clear, a
  // one-stage chain checked for two batch rows would hold two stages the second time.
  chain.stages.clear();
  try {
    if (file) {
      chain.stages = read_stage_file(c.text("stages"));
    } else {
      // Thrown inside the try so that the handler below turns it into a usage error, like a stage
      // that fails to parse.
      if (texts.size() > kMaxStages) {
        throw StageListError("more than " + std::to_string(kMaxStages) + " stages");
      }
      // The second argument tells the parser what to name in its message, as in "--stage
      // 'LNA,x,1': the gain 'x' is not a number".
      for (const std::string& text : texts) {
        chain.stages.push_back(parse_stage(text, "--stage '" + text + "'"));
      }
    }
  } catch (const StageListError& error) {
    throw cli::UsageError(error.what());
  }
}

// Adds one row per stage, but only once the whole chain has been computed. A chain that overflows
// at its twelfth stage therefore gives a single failed row, not eleven good ones followed by an
// error.
void compute(const Chain& chain, const cli::Case& c, cli::CaseRows& rows) {
  std::vector<StageFigures> figures;
  try {
    figures = cascade(chain.stages);
  } catch (const CascadeError& error) {
    throw cli::RowError(error.what());
  }
  // cascade returns one entry per stage in the same order, so the index pairs a stage's given
  // values with its computed ones.
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Stage& stage = chain.stages[i];
    const StageFigures& f = figures[i];
    cli::Row& row = rows.add();
    row.set("stage", stage.name);
    row.set("G", stage.gain_dB, "dB");
    row.set("NF", stage.nf_dB, "dB");
    row.set("T", f.T_K, "K");
    put_optional(row, "IIP3", stage.iip3_dBm, "dBm");
    put_optional(row, "OIP3", f.stage_oip3_dBm, "dBm");
    put_optional(row, "IP1dB", stage.p1db_dBm, "dBm");
    row.set("G_total", f.gain_dB, "dB");
    row.set("NF_total", f.nf_dB, "dB");
    row.set("T_total", f.T_total_K, "K");
    put_optional(row, "IIP3_total", f.iip3_dBm, "dBm");
    put_optional(row, "OIP3_total", f.oip3_dBm, "dBm");
    put_optional(row, "IIP3_rss", f.iip3_rss_dBm, "dBm");
    put_optional(row, "OIP3_rss", f.oip3_rss_dBm, "dBm");
    put_optional(row, "IP1dB_total", f.ip1db_dBm, "dBm");
    // The receiver figures use the chain's noise figure and intercept up to this stage, as if the
    // receiver ended here. With 1 MHz, a first stage of NF 1.5 dB has a floor of -173.975 + 60 +
    // 1.5 = -112.475 dBm.
    if (c.has("bandwidth")) {
      // The 0 dB stands in for a missing SNR and affects only the sensitivity, which is then not
      // written. SFDR stays absent until some stage so far has an IIP3.
      ReceiverFigures r = receiver_figures(f.nf_dB, f.iip3_dBm, c.real64("bandwidth"),
                                           c.has("snr") ? c.real64("snr") : 0.0);
      row.set("floor", r.noise_floor_dBm, "dBm");
      if (c.has("snr")) row.set("sensitivity", r.sensitivity_dBm, "dBm");
      put_optional(row, "SFDR", r.sfdr_dB, "dB");
    }
    row.set("model", std::string(kModel));
    if (stage.nf_is_loss) row.set("note", std::string("passive: noise figure = loss"));
  }
}

// The callbacks capture the shared pointer by value, so the chain lives as long as any of them and
// all see the same stages.
cli::Program program(std::shared_ptr<Chain> chain) {
  cli::Command command;
  command.summary =
      "twotone cascade: a receiver chain stage by stage, from its input: each stage's gain,\n"
      "noise figure, noise temperature, intercepts and compression, and the chain's up to it:\n"
      "gain, noise figure (Friis, at 290 K), noise temperature, third-order intercepts and\n"
      "input 1 dB compression. Intercepts are two-tone ones as in twotone (OIP3 = tone level +\n"
      "products down / 2) and referred to the input by the gain (IIP3 = OIP3 - gain); the\n"
      "chain's are summed in power as if the stages' products added in phase (the worst case,\n"
      "model 'friis, coherent ip3'), and as root-sum-square in IIP3_rss and OIP3_rss. A stage\n"
      "is \"name,gain,nf[,iip3[,p1db]]\": gain and NF in dB, IIP3 and P1dB in dBm at the\n"
      "stage's input; a passive stage may give only its gain, a loss, and its NF is that loss.\n"
      "With --bandwidth: the noise floor at the input and the spurious-free dynamic range\n"
      "(2/3 of IIP3 less the floor); with --snr too, the sensitivity.\n"
      "Fields (CSV and JSON keys end in the unit): stage; G, NF (dB), T (K), IIP3, OIP3, IP1dB\n"
      "(dBm): the stage's own; G_total, NF_total (dB), T_total (K), IIP3_total, OIP3_total,\n"
      "IIP3_rss, OIP3_rss, IP1dB_total (dBm): the chain's; B (Hz), SNR (dB), floor,\n"
      "sensitivity (dBm), SFDR (dB); texts model, note.";
  command.examples = {
      "twotone cascade --stage filter,-1.5 --stage LNA,18,1.2,5 --stage mixer,-1,10,10 "
      "--stage \"IF amplifier,20,4,15\"",
      "twotone cascade --stages chain.csv --bandwidth 200k --snr 10 --csv"};
  command.options = {
      cli::texts("stage", "one stage, name,gain,nf[,iip3[,p1db]]; repeat it for each stage"),
      cli::text("stages", "a CSV file of stages, one a row: name,gain,nf,iip3,p1db"),
      cli::number("bandwidth", "B", cli::quantity::hertz(), "the noise bandwidth").positive(),
      cli::number("snr", "SNR", cli::quantity::decibels(),
                  "the signal-to-noise ratio the sensitivity is for")
          .range(-300, 300),
  };
  // These names must match the ones compute sets. B and SNR are the exception: they are the names
  // given to the two numeric options, and compute does not set them.
  command.columns = {"stage",      "G",          "NF",       "T",        "IIP3",
                     "OIP3",       "IP1dB",      "G_total",  "NF_total", "T_total",
                     "IIP3_total", "OIP3_total", "IIP3_rss", "OIP3_rss", "IP1dB_total",
                     "B",          "SNR",        "floor",    "sensitivity", "SFDR"};
  command.check = [chain](const cli::Case& c) { check(*chain, c); };
  command.compute_rows = [chain](const cli::Case& c, cli::CaseRows& rows) {
    compute(*chain, c, rows);
  };
  command.inputs_in_double = cli::always_in_double;
  // The diagram depends on the stages alone, so the results are ignored. It can meet the same
  // overflow as the rows, reported here as a usage error that names --plot.
  command.figure = [chain](const cli::Results&) {
    try {
      return level_diagram(chain->stages);
    } catch (const CascadeError& error) {
      throw cli::UsageError(std::string("--plot: ") + error.what());
    }
  };
  command.plot_help =
      "draw the level diagram into FILE.svg: the chain's gain, noise figure and IIP3 after each stage, "
      "and each stage's own IIP3 at the chain's input";
  return cli::Program{"twotone cascade", command.summary, {command}};
}

}  // namespace

int run_cascade_command(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err) {
  // A fresh Chain for each call keeps one run's stages from reaching the next.
  return cli::run_command_line(program(std::make_shared<Chain>()), arguments, out, err);
}

}  // namespace twotone
