// The load comes from --load FILE (with --at or --points choosing the
// frequencies) or from --point F:R,X, given once per frequency. Values are
// read by the command-line layer with their prefixes and units, and held as
// the 32-bit values the dialogue would store; the fit works with those, so
// the network typed into the dialogue shows the same impedances. A file that
// cannot be read is refused before anything starts, as a command line that
// cannot be run is: a usage error (exit status 2).
#include "programs/matchchart/fit/command_line.hpp"

#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>

#include "cli/command.hpp"
#include "cli/progress_line.hpp"
#include "cli/stop_request.hpp"
#include "cli/writers.hpp"
#include "programs/matchchart/design_replay.hpp"
#include "programs/matchchart/dialogue.hpp"
#include "programs/matchchart/fit/fit_output.hpp"
#include "programs/matchchart/fit/report_chart_file.hpp"
#include "programs/matchchart/fit/touchstone.hpp"
#include "programs/matchchart/fit/touchstone_out.hpp"
#include "programs/matchchart/fit/units.hpp"
#include "safe_file/whole_file.hpp"

namespace matchchart {
namespace {

/// The options that name a load file and choose its points; `z0_default`
/// is "" where Z0 is asked for only when given.
std::vector<cli::Option> load_options(const std::string& z0_default) {
  // The order of this list matters: fit_program overwrites the entry at index 2 with its own
  // wording of --points, so that option has to stay third, or another one would be replaced.
  return {
      cli::text("load", "a one-port Touchstone file (.s1p, or Z and Y data) holding the load"),
      cli::list("at", megahertz(), "the frequencies to take from the file, interpolated").positive(),
      cli::number("points", "", cli::quantity::whole_number(), "this many frequencies (1 to 10) spread evenly over the file's range"),
      cli::number("z0", "", ohms(), "the characteristic impedance").or_else(z0_default).positive(),
  };
}

/// --design FILE: the record's last design typed in.
int run_design(const cli::Case& c) {
  // Nothing below reads these options, so without this refusal a --z0 or --at typed beside
  // --design would be dropped without a word.
  for (const char* other : {"load", "at", "points", "z0"})
    if (c.has(other))
      throw cli::UsageError(std::string("--design types in a recorded design as it is; --") + other +
                            " does not go with it");
  // A record that cannot be read is a file fault: the usage status, 2.
  DesignReplay replay = read_design_record(c.text("design"));
  // The replay is a local that is not used again, so its parts are moved into the start. The
  // dialogue's result becomes the exit status.
  return run_dialogue(DialogueStart{std::move(replay.answers), std::move(replay.load_file), std::move(replay.load)});
}

// Serves both ways of starting the dialogue with answers ready, --load and --design. Every refusal
// comes before run_dialogue, so a wrong command line ends as a usage error and not halfway through
// a dialogue.
int run_load(const cli::Invocation& run) {
  if (run.format != cli::Format::Table) throw cli::UsageError("--csv and --json belong to 'matchchart fit'");
  // The dialogue takes one load, so several cases cannot be worked through in turn here as run_fit
  // does.
  if (run.cases.size() != 1) throw cli::UsageError("--load starts one dialogue: give one value for each option");
  const cli::Case& c = run.cases.front();
  // Asked before --load is looked at: --design needs no load file, and a command line that gives
  // both has to reach run_design, which refuses the pair.
  if (c.has("design")) return run_design(c);
  if (!c.has("load")) throw cli::UsageError("--load FILE names the load's Touchstone file; 'matchchart fit' fits a network");
  const std::vector<LoadPoint> load = load_file_points(c);
  // The 0 is only a filler. The next line passes a null pointer when --z0 was not given, so this 0
  // is not handed on as an impedance.
  float Z0 = c.has("z0") ? c.real("z0") : 0;
  return run_dialogue(DialogueStart{load_entry_answers(load, c.has("z0") ? &Z0 : nullptr), c.text("load"), load});
}

// The command has no name, so its options follow the program's name directly. fit_program names
// its command, and run_fit_command supplies that word.
cli::Program load_program() {
  cli::Command command;
  command.summary =
      "matchchart: designs an impedance-matching network on a Smith chart. Without arguments it\n"
      "starts its dialogue. With --load FILE the dialogue starts with the load entry answered from a\n"
      "Touchstone file, as if typed; with --design MATCHCHART.LOG it starts with the record's last\n"
      "design typed in. 'matchchart fit --help' tells how to fit a network instead, 'matchchart amp\n"
      "--help' how to match a transistor.";
  command.examples = {"matchchart --load antenna.s1p --points 3 --z0 50",
                      "matchchart --load antenna.s1p --at 430,435,440",
                      "matchchart --design MATCHCHART.LOG",
                      "matchchart fit --load antenna.s1p --points 5 --network series-L,shunt-C",
                      "matchchart amp --s2p fet.s2p --at 2400,2450,2500 --nf 1"};
  command.options = load_options("");
  // Added here and not in load_options, because the fit shares that list and does not take a
  // recorded design.
  command.options.push_back(
      cli::text("design", "a design record (MATCHCHART.LOG): its last design's load and kept sections are typed in"));
  command.run = run_load;
  command.output = cli::Output::Dialogue;
  return cli::Program{"matchchart", command.summary, {command}};
}

/// --network auto: every ladder fitted, ranked; the best is the outcome.
FitOutcome fit_every_ladder(FitRequest& request, std::vector<RankedLadder>& ranking, std::string& progress) {
  // A copy of the list. The index k stored with each ranked ladder refers to it and to outcomes,
  // which is filled in the same order.
  const std::vector<Network> ladders = request.ladders;
  std::vector<FitOutcome> outcomes;
  for (std::size_t k = 0; k < ladders.size(); ++k) {
    // This string is the batch's ladder field, passed by reference. BatchOutput::checkpoint reads
    // it while compute_fit runs, so it has to be set before the call.
    progress = "ladder " + std::to_string(k + 1) + " of " + std::to_string(ladders.size()) + ", ";
    request.network = ladders[k];
    FitOutcome outcome = compute_fit(request);
    // Counts values to choose, not sections: a kind with two free parameters adds 2, so a ladder
    // of two sections can have three parts.
    std::size_t parts = 0;
    for (const NetworkSection& s : ladders[k]) parts += free_parameters(s.kind).size();
    // Copies what the ranking needs before the outcome is moved away on the next line; swapping
    // the two would read a moved-from object.
    ranking.push_back({outcome.ideal.network, outcome.built_worst_vswr, outcome.ideal.worst_vswr, parts, k});
    outcomes.push_back(std::move(outcome));
  }
  // The batch outlives this fit, so the text is emptied, or the next row's progress line would
  // begin with this row's last ladder.
  progress.clear();
  // The ranking changes order here while ladders and outcomes keep theirs, so the winner is found
  // through its stored index and not by its place. There must be at least one ladder; run_one_fit
  // calls this function only when the list is not empty.
  rank_ladders(ranking);
  // The chart, table and file writers are given the request along with the outcome, so the request
  // must name the winning ladder and not the last one tried.
  request.network = ladders[ranking.front().index];
  return std::move(outcomes[ranking.front().index]);
}

/// What the fits of several rows give together: a JSON array of their
/// documents, or one CSV of all their rows with the fit's number; and the
/// progress line of the run.
struct BatchOutput {
  explicit BatchOutput(const std::string& program) : progress(program) {}
  std::size_t fits = 1;
  std::size_t number = 1;  ///< of the fit being run, from 1
  std::vector<cli::Json> documents;
  cli::Results rows;
  cli::ProgressLine progress;
  std::string ladder;  ///< "ladder 3 of 28, " while --network auto runs
  /// Shows how far the run is and ends it on Ctrl-C (cli::Stopped).
  void checkpoint(int done, int descents) {
    // Comes before the test of whether the line is due, so a stop is noticed at every checkpoint
    // and not just when the progress line is redrawn.
    cli::check_stop();
    if (!progress.due()) return;
    // With 3 fits, the second running its third ladder of 28, the line reads "fit 2 of 3, ladder 3
    // of 28, 40 of about 200 descents". A single fit of a given network shows the descents alone.
    std::string text = fits > 1 ? "fit " + std::to_string(number) + " of " + std::to_string(fits) + ", " : "";
    progress.show(text + ladder + std::to_string(done) + " of about " + std::to_string(descents) + " descents");
  }
};

/// One fit, one case.
int run_one_fit(const cli::Invocation& run, const cli::Case& c, BatchOutput& batch) {
  // Fits one row and reports it. Table output is written at once, while JSON and CSV are added to
  // the batch for run_fit to write at the end. A usage error or a stop leaves by exception and
  // ends the whole run; a file that cannot be written returns 1, and the rows after it still run.
  FitRequest request = read_fit_request(c);
  // The files it will write, before the fit: one that names the load's
  // file is a usage error; one that cannot be replaced is told now.
  for (const std::string* name : {&request.plot, &request.write_s2p, &request.write_s1p}) {
    if (name->empty()) continue;
    // The load's file is an input, so writing a result over it would destroy the data being
    // fitted. The test is skipped when the request names no load file.
    if (!request.load_name.empty() && safe_file::same_file(request.load_name, *name))
      throw cli::UsageError(*name + " is the load's own file (--load " + request.load_name +
                            "); name another file to write");
    const std::string refused = safe_file::refusal(*name);
    if (!refused.empty()) {
      run.err << run.program << ": " << *name
              << (name == &request.plot ? ": the chart cannot be written (" + refused + ")" : ": " + refused) << "\n";
      // Returned and not thrown, so in a batch the other rows still run. This row then adds
      // nothing to the JSON or CSV.
      return 1;
    }
  }
  FitOutcome outcome;
  // Stays empty unless ladders were ranked; the table below uses that to decide whether to print a
  // ranking.
  std::vector<RankedLadder> ranking;
  // Captures the batch by reference, which holds because the batch belongs to run_fit and outlives
  // this request. A cli::Stopped thrown from the checkpoint is not handled here but in run_fit.
  request.fit.checkpoint = [&batch](int done, int descents) { batch.checkpoint(done, descents); };
  try {
    outcome = request.ladders.empty() ? compute_fit(request) : fit_every_ladder(request, ranking, batch.ladder);
  } catch (const std::invalid_argument& e) {
    // The fit rejects its input with invalid_argument. Turned into a usage error, it gets the
    // row's number from run_fit when there are several rows.
    throw cli::UsageError(e.what());
  }
  // The progress line has to go before results or messages are written, or they would run on from
  // it on a terminal.
  batch.progress.wipe();
  // The chart is drawn even when the verdict is a failure, unlike the Touchstone files below. If
  // it cannot be written, the function returns before this fit's results are reported.
  if (!request.plot.empty()) {
    try {
      write_report_chart(draw_report_chart(fit_chart(request, outcome)), request.plot);
    } catch (const std::runtime_error& e) {
      run.err << run.program << ": " << e.what() << "\n";
      return 1;
    }
  }
  switch (run.format) {
    case cli::Format::Json: batch.documents.push_back(fit_json(request, outcome, ranking)); break;
    // The fit's number is passed only when there are several; 0 stands for a single fit.
    case cli::Format::Csv: add_fit_csv_rows(batch.rows, request, outcome, batch.fits > 1 ? batch.number : 0); break;
    case cli::Format::Table:
      if (batch.fits > 1)
        run.out << (batch.number > 1 ? "\n" : "") << "fit " << batch.number << " of " << batch.fits << ":\n\n";
      if (!ranking.empty()) write_ranking_table(run.out, request, ranking);
      write_fit_table(run.out, request, outcome);
      break;
  }
  // By now the results have been reported, so a failed fit still shows what it reached. Its
  // network is not written to a file, and each file asked for gets a message saying so.
  if (outcome.verdict.failed) {
    for (const std::string* name : {&request.write_s2p, &request.write_s1p})
      if (!name->empty()) run.err << run.program << ": " << *name << " not written: the fit failed\n";
  } else {
    try {
      write_touchstone_outputs(request, outcome);
    } catch (const std::runtime_error& e) {
      run.err << run.program << ": " << e.what() << "\n";
      return 1;
    }
  }
  // target_met is empty when no goal was set, and then it cannot fail the run. The status is 1 for
  // a failed verdict or for a goal that was set and missed.
  return outcome.verdict.failed || (outcome.target_met && !*outcome.target_met) ? 1 : 0;
}

/// Every case a fit of its own (one a row of --input FILE.csv); the exit
/// status is the worst of theirs. Each row names its own files.
int run_fit(const cli::Invocation& run) {
  const cli::StopWatch stop;
  BatchOutput batch(run.program);
  // Set before the loop, because the headings, the CSV numbers, the progress text and the error
  // prefixes all depend on whether there is more than one fit.
  batch.fits = run.cases.size();
  // One set for all three options and all rows, so a name used by --plot in one row is also
  // refused for --write-s2p in another. Names are compared as typed.
  std::set<std::string> files;
  int status = 0;
  for (const cli::Case& c : run.cases) {
    const std::string where = batch.fits > 1 ? "fit " + std::to_string(batch.number) + ": " : "";
    for (const char* option : {"plot", "write-s2p", "write-s1p"})
      if (c.has(option) && !files.insert(c.text(option)).second)
        throw cli::UsageError(where + "--" + option + " " + c.text(option) +
                              " is written by another fit too; give each row its own file");
    try {
      // The maximum keeps an earlier failure: rows ending 0, 1, 0 give 1.
      status = std::max(status, run_one_fit(run, c, batch));
    } catch (const cli::UsageError& e) {
      // A single fit's error goes on unchanged; in a batch it is thrown again with the row's
      // number in front.
      if (batch.fits == 1) throw;
      throw cli::UsageError(where + e.what());
    } catch (const cli::Stopped& stopped) {
      batch.progress.wipe();
      run.err << run.program << ": " << cli::stop_text(stopped) << " during "
              << (batch.fits > 1 ? "fit " + std::to_string(batch.number) + " of " + std::to_string(batch.fits)
                                 : std::string("the fit"))
              << "; its results and files not written\n";
      // Leaves before the JSON or CSV is written, so rows already finished are not output in those
      // formats. The stop's own status replaces the worst one so far.
      return cli::stop_exit_status(stopped);
    }
    // Also reached when a fit returned 1, so the number stays that of the row: after a refused row
    // 2, the next is still fit 3.
    ++batch.number;
  }
  // The number of rows decides the shape, not the number of documents: three rows of which one
  // gave a result still make an array, so a reader of a batch can rely on it.
  if (run.format == cli::Format::Json && !batch.documents.empty())
    cli::write_json_document(run.out, batch.fits == 1 ? batch.documents.front() : cli::Json(batch.documents));
  if (run.format == cli::Format::Csv) cli::write_csv(run.out, batch.rows);
  return status;
}

cli::Program fit_program() {
  cli::Command command;
  command.name = "fit";
  command.summary =
      "Finds the values of a network of sections that make the worst VSWR against Z0 over the load's\n"
      "points as small as it can, with the program's own section arithmetic. Sections are listed\n"
      "from the load toward the source: " + section_names() + ".\n"
      "Lines keep --zl and --v and fit their length.";
  command.examples = {"matchchart fit --point 435:25,15 --network series-L,shunt-C",
                      "matchchart fit --load antenna.s1p --points 10 --network series-L,shunt-C --series E24 --plot chart.svg",
                      "matchchart fit --load antenna.s1p --points 5 --network shunt-line --zl 50 --v 0.66 --stub open --json"};
  std::vector<cli::Option> options = load_options("50");
  // Replaces the shared --points, whose text speaks of 1 to 10 frequencies; the fit accepts more.
  // The index relies on the order in load_options.
  options[2] = cli::number("points", "", cli::quantity::whole_number(),
                           "this many frequencies spread evenly over the file's range (or --band); up to the file's own number of points, at least 10");
  options.push_back(cli::flag("all", "every frequency of the file (or of --band)"));
  options.push_back(cli::text("band", "F1:F2 (MHz): only the file's frequencies in this band, or --points N spread over it"));
  options.push_back(cli::texts("point", "one load point F:R,X (MHz and ohms); give it once per frequency"));
  options.push_back(cli::text("network", "the sections, comma-separated, from the load toward the source; 'auto' fits every ladder of --kinds up to --sections and ranks them").needed());
  options.push_back(cli::number("sections", "", cli::quantity::whole_number(), "with --network auto: the most sections of a ladder (1 to 4)").or_else("3"));
  options.push_back(cli::text("kinds", "with --network auto: the kinds of part, from L, C, line (series) and stub (shunt)").or_else("L,C"));
  options.push_back(cli::number("zl", "", ohms(), "the lines' impedance").or_else("50").positive());
  options.push_back(cli::number("v", "", cli::quantity::plain(), "the lines' velocity factor").or_else("1").positive());
  options.push_back(cli::text("stub", "a shunt line's end: open or shorted (default shorted)").or_else("shorted"));
  // A VSWR cannot be below 1, the value of a perfect match, so a smaller goal could not be met.
  options.push_back(cli::number("target", "", cli::quantity::plain(),
                                "a goal: the worst VSWR wanted; the search stops once it is met, and the exit status is 1 when the network to build misses it")
                        .at_least(1));
  // The same kind of goal on another scale: a return loss of 20 dB is a reflection of 0.1, and so
  // a VSWR of 1.1 / 0.9, about 1.22.
  options.push_back(cli::number("target-rl", "", cli::quantity::decibels(),
                                "a goal as the worst return loss wanted (dB), instead of --target")
                        .positive());
  options.push_back(cli::text("series", "also the nearest standard values: E12, E24, E48 or E96"));
  options.push_back(cli::text("tolerance", "the parts' tolerance, 5% or L=2%,C=5%,R=1%: the network to build at every corner and by 10000 seeded draws (95th percentile, and the yield against --target)"));
  options.push_back(cli::number("q-l", "", cli::quantity::plain(), "the inductors' quality factor, for the loss").positive());
  options.push_back(cli::number("q-c", "", cli::quantity::plain(), "the capacitors' quality factor, for the loss").positive());
  options.push_back(cli::text("plot", png_charts_drawn() ? "draws the Smith chart into FILE.svg or FILE.png"
                                                          : "draws the Smith chart into FILE.svg"));
  options.push_back(cli::text("grid", "the chart's grid: z (impedance), y (admittance) or zy (both)").or_else("z"));
  options.push_back(cli::text("write-s2p", "writes the network (as built: --series, --q-l, --q-c) as a two-port Touchstone file FILE.s2p over every frequency of the load"));
  options.push_back(cli::text("write-s1p", "writes the matched input's reflection as a Touchstone file FILE.s1p over every frequency of the load"));
  options.push_back(cli::text("touchstone-format", "the numbers of --write-s2p and --write-s1p: RI (real, imaginary) or MA (magnitude, angle in degrees)").or_else("RI"));
  // The defaults of these limits are text with prefixes, as a user would type them: 10n is 10,000
  // pF, and the 1n of --l-min is 0.001 microhenry. Both the capacitance and the inductance range
  // span five decades.
  options.push_back(cli::number("c-min", "", picofarad(), "the smallest capacitance tried").or_else("0.1p"));
  options.push_back(cli::number("c-max", "", picofarad(), "the largest capacitance tried").or_else("10n"));
  options.push_back(cli::number("l-min", "", microhenry(), "the smallest inductance tried").or_else("1n"));
  options.push_back(cli::number("l-max", "", microhenry(), "the largest inductance tried").or_else("100u"));
  options.push_back(cli::number("r-min", "", ohms(), "the smallest resistance tried").or_else("0.1"));
  options.push_back(cli::number("r-max", "", ohms(), "the largest resistance tried").or_else("100k"));
  options.push_back(cli::number("n-min", "", cli::quantity::plain(), "the smallest transformer ratio tried").or_else("0.01"));
  options.push_back(cli::number("n-max", "", cli::quantity::plain(), "the largest transformer ratio tried").or_else("100"));
  // Taken as text with no default set here, since the default depends on the load's lowest
  // frequency, which is not known while the options are being listed.
  options.push_back(cli::text("len-max",
                              "the longest line tried, in inches or with its unit (100mm, 4in; default one "
                              "wavelength at the lowest frequency)"));
  command.options = std::move(options);
  command.run = run_fit;
  command.output = cli::Output::Document;
  // Several fits come from --input FILE.csv, one a row; a list on the
  // command line is a mistake more often than a batch.
  command.sweeps = false;
  return cli::Program{"matchchart", command.summary, {command}};
}

}  // namespace

// Takes the arguments after the word "fit" and puts that word back, because the command-line layer
// finds the command by its name. The streams are parameters, so a caller can collect the output.
int run_fit_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> words{"fit"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return cli::run_command_line(fit_program(), words, out, err);
}

int run_command_line(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Only the first argument selects the fit; with an option in front of it, the line goes to the
  // load program instead.
  if (!arguments.empty() && arguments.front() == "fit")
    return run_fit_command({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr);
  return cli::run_command_line(load_program(), arguments, std::cout, std::cerr);
}

}  // namespace matchchart
