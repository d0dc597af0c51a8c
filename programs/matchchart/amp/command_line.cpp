// Exit status: 0 when every frequency has its figures (and a fit meets its
// goal with stable terminations), 1 when a frequency lies beyond the file,
// a file cannot be read or written, or a fit misses its goal or lands where
// the device is unstable, 2 for a command line that cannot be run.
#include "programs/matchchart/amp/command_line.hpp"

#include <iostream>
#include <ostream>
#include <string_view>

#include "cli/command.hpp"
#include "programs/matchchart/amp/amp_request.hpp"
#include "programs/matchchart/amp/amplifier_fit.hpp"
#include "programs/matchchart/amp/analysis_rows.hpp"
#include "programs/matchchart/amp/fit_report.hpp"
#include "programs/matchchart/amp/plane_charts.hpp"
#include "programs/matchchart/fit/command_line.hpp"
#include "programs/matchchart/fit/report_chart_file.hpp"
#include "programs/matchchart/fit/whole_file.hpp"
#include "programs/matchchart/touchstone/interpolation.hpp"
#include "programs/matchchart/touchstone/two_port_writer.hpp"
#include "safe_file/whole_file.hpp"

namespace matchchart::amp {
namespace {

/// The files of --write-s2p, --write-s2p-input and --write-s2p-output, at
/// every frequency of the device's file. Throws std::runtime_error naming the file.
void write_touchstone_files(const AmpRequest& request, const AmplifierDesign& built) {
  // Holds a value because run_amp returns before this call when no fit was asked for.
  const FitPart& fit = *request.fit;
  const double Z0 = request.Z0;
  // All three lists are filled before anything is written, so a frequency that has to be refused,
  // even the last one, leaves no file of this call behind.
  std::vector<touchstone::WrittenSample> whole, input, output;
  for (const touchstone::NetworkSample& sample : request.device.samples) {
    const double F = sample.F;
    // The points come from the file's own samples, not from the --at list, so the written files
    // cover frequencies the fit never looked at.
    std::optional<touchstone::TwoPortMatrix> S = touchstone::s_parameters_at(request.device, F, Z0);
    std::optional<touchstone::TwoPortMatrix> amp =
        S ? amplifier_scattering(built.input, *S, built.output, F, Z0, fit.q) : std::nullopt;
    // network_chain puts port 1 at the device. The input network is turned round so that its port
    // 1 is the source's side; the output network already runs from the device to the load and is
    // used as it is.
    std::optional<touchstone::TwoPortMatrix> in =
        touchstone::s_from_chain(reversed(network_chain(built.input, F, fit.q)), {Z0, Z0});
    std::optional<touchstone::TwoPortMatrix> out = touchstone::s_from_chain(network_chain(built.output, F, fit.q), {Z0, Z0});
    // Only a file that was asked for can stop the run. A network with no finite S-parameters at
    // some frequency does no harm if its name is empty.
    auto refuse = [&](const std::string& name) {
      throw std::runtime_error(name + ": not written: no finite S-parameters at " + touchstone::message_number(F) + " MHz");
    };
    if (!fit.write_s2p.empty() && !amp) refuse(fit.write_s2p);
    if (!fit.write_s2p_input.empty() && !in) refuse(fit.write_s2p_input);
    if (!fit.write_s2p_output.empty() && !out) refuse(fit.write_s2p_output);
    // A point that is missing here belongs to a file nobody asked for, because the checks above
    // have thrown otherwise. Any list that is written therefore has every sample.
    if (amp) whole.push_back({F, *amp});
    if (in) input.push_back({F, *in});
    if (out) output.push_back({F, *out});
  }
  const std::vector<std::string> comments{"written by matchchart amp from " + request.s2p};
  // Each file gets its own copy of the shared comment lines with its description added, so one
  // file's description does not run on into the next.
  auto write = [&](const std::string& name, const std::vector<touchstone::WrittenSample>& samples, const char* what) {
    if (name.empty()) return;
    std::vector<std::string> lines = comments;
    lines.push_back(what);
    try {
      write_whole_file(name, touchstone::two_port_text(samples, Z0, fit.numbers, lines));
    } catch (const WholeFileError& e) {
      // Rethrown as the type run_amp catches, with the file's name in front, so that the failure
      // ends as a message and status 1.
      throw std::runtime_error(name + ": " + e.what());
    }
  };
  write(fit.write_s2p, whole, "the whole amplifier: input network, device, output network");
  write(fit.write_s2p_input, input, "the input network; port 1 the source's side");
  write(fit.write_s2p_output, output, "the output network; port 1 the device's side");
}

// Works in a fixed order: read the request, check the output names, analyse each frequency, fit if
// asked, draw the chart, then print. The network files come last because they depend on the fit's
// verdict.
int run_amp(const cli::Invocation& run) {
  if (run.cases.size() != 1) throw cli::UsageError("amp takes one value for each option; --at lists the frequencies");
  // A device file that cannot be read is a file fault: the usage status, 2.
  const AmpRequest request = read_amp_request(run.cases.front());
  // An output that names the device's file would overwrite the measurement.
  std::vector<const std::string*> outputs{&request.plot};
  // The list holds pointers into request, which is const and lives to the end of the function, so
  // they stay valid through the check below.
  if (request.fit)
    for (const std::string* name : {&request.fit->write_s2p, &request.fit->write_s2p_input, &request.fit->write_s2p_output})
      outputs.push_back(name);
  // Done before any analysis or writing. Asking whether the two are the same file, rather than
  // comparing names, also covers one file reached by two different paths.
  for (const std::string* name : outputs)
    if (!name->empty() && safe_file::same_file(request.s2p, *name))
      throw cli::UsageError(*name + " is the device's own file (--s2p " + request.s2p + "); name another file to write");
  cli::Results rows;
  std::vector<DeviceAnalysis> analyses;
  for (double F : request.frequencies) {
    std::string note;
    std::optional<DeviceAnalysis> a = analyse_device(request.device, F, request.Z0, request.circles, note);
    // A fit needs every requested frequency, so the first one without figures ends the run.
    // Without a fit the same frequency becomes a failed row and the others are still reported.
    if (request.fit && !a) {
      run.err << run.program << ": " << request.s2p << ": " << note << "\n";
      return 1;
    }
    // The row must be filled before the analysis is moved from on the next line.
    if (!request.fit) analysis_row(rows.add_row(), F, a, note);
    // Frequencies that failed are absent here, so positions in analyses need not match those in
    // request.frequencies.
    if (a) analyses.push_back(std::move(*a));
  }
  std::optional<AmplifierFitOutcome> outcome;
  if (request.fit) outcome = fit_amplifier(analyses, request.Z0, *request.fit);
  int status = 0;
  if (!request.plot.empty()) {
    // Stays empty without a fit. With one it takes the terminations of built(), which are those of
    // the standard values when --series chose them and not of the ideal ones.
    ChosenTerminations chosen;
    if (outcome)
      for (const AmplifierPoint& p : outcome->built().points) {
        chosen.GammaS.push_back(p.GammaS);
        chosen.GammaL.push_back(p.GammaL);
      }
    try {
      // The chart is drawn whether or not the goal was met, and before any results are printed; if
      // it cannot be written the run ends with the message alone.
      write_report_chart(amplifier_charts(analyses, request.Z0, request.s2p, chosen), request.plot);
    } catch (const std::runtime_error& e) {
      run.err << run.program << ": " << e.what() << "\n";
      return 1;
    }
  }
  if (!outcome) {
    cli::write_results(run.out, rows, run.format);
    return rows.any_failed() ? 1 : status;
  }
  // Printed before the verdict is looked at, so a fit that missed its goal still shows how far it
  // got.
  write_fit_report(run.out, run.format, request, *outcome);
  const AmplifierDesign& built = outcome->built();
  const FitPart& fit = *request.fit;
  // A missed goal writes none of the network files, and each one asked for is named on the error
  // stream so that its absence is explained.
  if (!built.met) {
    for (const std::string* name : {&fit.write_s2p, &fit.write_s2p_input, &fit.write_s2p_output})
      if (!name->empty()) run.err << run.program << ": " << *name << " not written: the fit missed its goal\n";
    return 1;
  }
  try {
    write_touchstone_files(request, built);
  } catch (const std::runtime_error& e) {
    run.err << run.program << ": " << e.what() << "\n";
    return 1;
  }
  return status;
}

// Built afresh for each run, with amp as its only command; the other uses of matchchart do not
// pass through here.
cli::Program amp_program() {
  cli::Command command;
  command.name = "amp";
  command.summary =
      "Reads a transistor's two-port Touchstone file and gives, at each frequency, the stability\n"
      "factors K, |Delta|, mu and mu', MAG or MSG, the simultaneous conjugate match and its GT, the\n"
      "source and load stability circles with their stable side, the noise parameters and circles\n"
      "(--nf), gain circles (--ga, --gp) and the unilateral figure of merit. With --input-network and\n"
      "--output-network it fits both matching networks for --goal over the frequencies, keeping both\n"
      "terminations stable. Sections: " + section_names() + ".";
  command.examples = {"matchchart amp --s2p fet.s2p --at 2400,2450,2500 --nf 1,1.5 --ga 12 --plot planes.svg",
                      "matchchart amp --s2p fet.s2p --at 2.3G:2.5G:50M --input-network shunt-C,series-L "
                      "--output-network shunt-C,series-L --goal gain --series E24 --write-s2p amp.s2p",
                      "matchchart amp --s2p fet.s2p --at 2400 --input-network series-L,shunt-C "
                      "--output-network series-C,shunt-L --goal noise --min-gain 12 --q-l 40 --json"};
  command.options = amp_options();
  command.run = run_amp;
  command.output = cli::Output::Document;
  return cli::Program{"matchchart", command.summary, {command}};
}

}  // namespace

// The arguments come without the command's name, which is put back in front because the
// command-line layer picks the command by its first word.
int run_amp_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> words{"amp"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return cli::run_command_line(amp_program(), words, out, err);
}

// The string_view makes this a comparison of text, not of pointers. With "matchchart amp" alone
// argc is 2, both ends of the range are argv + 2, and the command gets an empty list. Any other
// first word, or none, goes to the fit's command line with argv untouched.
int run_matchchart_command_line(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "amp")
    return run_amp_command({argv + 2, argv + argc}, std::cout, std::cerr);
  return run_command_line(argc, argv);
}

}  // namespace matchchart::amp
