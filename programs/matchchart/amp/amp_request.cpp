// The networks reuse the fit's section names and options (--zl, --v and
// --stub for lines, the bounds --c-min ... --len-max, --series, --q-l,
// --q-c), so that a network means the same in "fit" and in "amp".
#include "programs/matchchart/amp/amp_request.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "number_text/number_text.hpp"
#include "programs/matchchart/fit/report_chart_file.hpp"
#include "programs/matchchart/fit/units.hpp"

namespace matchchart::amp {
namespace {

// The limit is inclusive: 201 frequencies pass and 202 are refused. The count is taken from the
// list as read, so a range counts by the points it yields.
constexpr std::size_t kMostFrequencies = 201;

// Works on its own copy, so the caller's text keeps its spelling. The cast to unsigned char is
// needed because std::tolower is undefined for a negative char other than EOF, which a byte above
// 127 can be where char is signed.
std::string lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Only the name is lowered, so the ending must be passed in lower case: "AMP.S2P" matches ".s2p",
// but nothing would match ".S2P". The size test comes first because a shorter name would make the
// subtraction wrap round and substr throw.
bool ends_with(const std::string& name, const char* ending) {
  const std::string tail = std::string(ending);
  return name.size() >= tail.size() && lower(name.substr(name.size() - tail.size())) == tail;
}

// An option that is not given yields an empty vector, so for the circles empty means that none
// were asked for.
std::vector<double> values(const cli::Case& c, const char* option) {
  std::vector<double> out;
  if (c.has(option))
    for (const cli::Value& v : c.list(option)) out.push_back(v.precise);
  return out;
}

// Sections keep the order typed, from the 50-ohm end toward the device. The line settings come
// from options of the whole command, so each section of both networks gets the same Zl, v and
// stub. A trailing comma adds no section, but a doubled one yields an empty name, which is looked
// up like any other.
Network parse_network(const cli::Case& c, const char* option) {
  Network network;
  std::istringstream in(c.text(option));
  std::string name;
  const std::string stub = c.text("stub");
  // Tested before the loop so that the choice of 'O' or 'S' below can take whatever is not "open"
  // as shorted. It applies even when the network holds no line.
  if (stub != "open" && stub != "shorted") throw cli::UsageError("--stub takes open or shorted, not '" + stub + "'");
  while (std::getline(in, name, ',')) {
    std::optional<SectionKind> kind = section_kind(name);
    if (!kind)
      throw cli::UsageError(std::string("--") + option + ": '" + name + "' is not a section; the sections are " +
                            section_names());
    NetworkSection s{*kind, {}};
    s.values.Zl = c.real("zl");
    s.values.v = c.real("v");
    s.values.stub = stub == "open" ? 'O' : 'S';
    network.push_back(s);
  }
  // An empty option text gives no pass through the loop and is refused here. An unknown name is
  // reported ahead of a wrong count, since the loop throws first.
  if (network.empty() || network.size() > 4)
    throw cli::UsageError(std::string("--") + option + " takes 1 to 4 sections, listed from the 50-ohm end toward the device");
  return network;
}

// A bare number is taken as inches; anything else is read as a length with its unit, in
// millimetres, and converted. So "2" gives 2 inches and "50.8mm" gives 50.8 / 25.4 = 2 inches.
double longest_line(const std::string& text) {
  double inches = 0;
  auto [end, error] = number_text::parse(text.data(), text.data() + text.size(), inches);
  // The number must use up the whole text. A unit left over after the digits sends the text to the
  // second reading, which overwrites whatever the first one stored.
  if (error != std::errc() || end != text.data() + text.size()) {
    cli::ParsedValue length = cli::parse_value(text, cli::quantity::millimetres());
    if (!length.value) throw cli::UsageError("--len-max " + text + ": " + length.error);
    inches = length.value->precise / 25.4;
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
  // isfinite then refuses infinity.
  if (!(inches > 0) || !std::isfinite(inches)) throw cli::UsageError("--len-max " + text + ": the longest line must be a length above 0");
  return inches;
}

// Returns "" when the option is absent, which read_fit takes as no file to write. The name is
// returned as typed, whatever the case of its ending.
std::string touchstone_name(const cli::Case& c, const char* option) {
  if (!c.has(option)) return "";
  std::string name = c.text(option);
  if (!ends_with(name, ".s2p")) throw cli::UsageError(std::string("--") + option + " writes FILE.s2p, not '" + name + "'");
  return name;
}

FitPart read_fit(const cli::Case& c) {
  FitPart fit;
  // The caller comes here when either network is named, so this refuses a command that names just
  // one.
  if (!c.has("input-network") || !c.has("output-network"))
    throw cli::UsageError("the fit needs both --input-network and --output-network");
  fit.input = parse_network(c, "input-network");
  fit.output = parse_network(c, "output-network");
  const std::string goal = c.text("goal");
  if (goal == "gain") fit.goal = Goal::Gain;
  else if (goal == "noise") fit.goal = Goal::Noise;
  else if (goal == "flat") fit.goal = Goal::Flat;
  else throw cli::UsageError("--goal takes gain, noise or flat, not '" + goal + "'");
  if (c.has("min-gain")) fit.min_gain_dB = c.real64("min-gain");
  // With --goal gain the floor may stay unset; noise and flat are defined by it and cannot do
  // without.
  if (fit.goal != Goal::Gain && !fit.min_gain_dB)
    throw cli::UsageError(std::string("--goal ") + goal + " needs --min-gain, " +
                          (fit.goal == Goal::Noise ? "the gain it must keep" : "the bottom of the gain's band"));
  // Refused under the other goals instead of being ignored. Without the option the 0.5 dB set in
  // FitPart stands.
  if (c.has("ripple")) {
    if (fit.goal != Goal::Flat) throw cli::UsageError("--ripple belongs to --goal flat");
    fit.ripple_dB = c.real64("ripple");
  }
  // Writes straight into the fit's bounds through the reference, and leaves the FitBounds value in
  // place when the option is absent.
  auto bound = [&](const char* option, double& into) {
    if (c.has(option)) into = c.real64(option);
  };
  bound("c-min", fit.bounds.C.low);
  bound("c-max", fit.bounds.C.high);
  bound("l-min", fit.bounds.L.low);
  bound("l-max", fit.bounds.L.high);
  bound("r-min", fit.bounds.R.low);
  bound("r-max", fit.bounds.R.high);
  bound("n-min", fit.bounds.n.low);
  bound("n-max", fit.bounds.n.high);
  // Taken as text, unlike the other bounds, because a bare number here means inches. Only the
  // upper end is set.
  if (c.has("len-max")) fit.bounds.len.high = longest_line(c.text("len-max"));
  if (c.has("series")) {
    fit.series = e_series(c.text("series"));
    if (!fit.series) throw cli::UsageError("--series takes E12, E24, E48 or E96, not '" + c.text("series") + "'");
  }
  if (c.has("q-l")) fit.q.QL = c.real64("q-l");
  if (c.has("q-c")) fit.q.QC = c.real64("q-c");
  // One Q is enough to make the fit lossy; the part whose Q is not given keeps the PartQ default.
  fit.lossy = c.has("q-l") || c.has("q-c");
  fit.write_s2p = touchstone_name(c, "write-s2p");
  fit.write_s2p_input = touchstone_name(c, "write-s2p-input");
  fit.write_s2p_output = touchstone_name(c, "write-s2p-output");
  std::vector<std::string> names;
  // Absent names are left out, or two unused options would count as the same file. Sorting puts
  // equal names side by side for adjacent_find: out, in, out becomes in, out, out, and the pair is
  // found.
  for (const std::string* n : {&fit.write_s2p, &fit.write_s2p_input, &fit.write_s2p_output})
    if (!n->empty()) names.push_back(*n);
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end())
    throw cli::UsageError("--write-s2p, --write-s2p-input and --write-s2p-output name the same file");
  // Raised to upper case in a copy, so "ri" is accepted while the message still quotes what was
  // typed.
  std::string numbers = c.text("touchstone-format");
  for (char& ch : numbers) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (numbers != "RI" && numbers != "MA")
    throw cli::UsageError("--touchstone-format takes RI or MA, not '" + c.text("touchstone-format") + "'");
  fit.numbers = numbers == "RI" ? touchstone::WrittenNumbers::RI : touchstone::WrittenNumbers::MA;
  return fit;
}

}  // namespace

// The names here must match the strings the readers pass to the case. Options read without a has()
// test, such as z0, zl, v, stub, goal and touchstone-format, rely on their or_else defaults, and
// s2p and at on needed().
std::vector<cli::Option> amp_options() {
  using cli::quantity::decibels;
  using cli::quantity::plain;
  return {
      cli::text("s2p", "the transistor's two-port Touchstone file (.s2p, version 1 or 2, with or without noise data)").needed(),
      cli::list("at", megahertz(), "the frequencies, interpolated between the file's (a list, or a range start:stop:step)").positive().needed(),
      cli::number("z0", "", ohms(), "the source's and the load's impedance").or_else("50").positive(),
      cli::list("nf", decibels(), "noise circles for these noise figures").non_negative(),
      cli::list("ga", decibels(), "available-gain circles (source plane) for these gains"),
      cli::list("gp", decibels(), "operating-gain circles (load plane) for these gains"),
      cli::text("plot", png_charts_drawn() ? "draws the source- and load-plane charts into FILE.svg or FILE.png"
                                           : "draws the source- and load-plane charts into FILE.svg"),
      cli::text("input-network", "fits this network between the source and the device: sections, comma-separated, from the source toward the device"),
      cli::text("output-network", "fits this network between the device and the load: sections, comma-separated, from the load toward the device"),
      cli::text("goal", "gain (the largest worst GT), noise (the least worst NF keeping --min-gain) or flat (GT within --ripple above --min-gain)").or_else("gain"),
      cli::number("min-gain", "", decibels(), "the least transducer gain (noise, flat); with gain, the gain the fit must reach"),
      cli::number("ripple", "", decibels(), "the width of the gain's band for --goal flat (default 0.5)").positive(),
      cli::number("zl", "", ohms(), "the lines' impedance").or_else("50").positive(),
      cli::number("v", "", plain(), "the lines' velocity factor").or_else("1").positive(),
      cli::text("stub", "a shunt line's end: open or shorted (default shorted)").or_else("shorted"),
      cli::text("series", "standard values: E12, E24, E48 or E96"),
      cli::number("q-l", "", plain(), "the inductors' quality factor").positive(),
      cli::number("q-c", "", plain(), "the capacitors' quality factor").positive(),
      cli::number("c-min", "", picofarad(), "the smallest capacitance tried").or_else("0.1p").positive(),
      cli::number("c-max", "", picofarad(), "the largest capacitance tried").or_else("10n").positive(),
      cli::number("l-min", "", microhenry(), "the smallest inductance tried").or_else("1n").positive(),
      cli::number("l-max", "", microhenry(), "the largest inductance tried").or_else("100u").positive(),
      cli::number("r-min", "", ohms(), "the smallest resistance tried").or_else("0.1").positive(),
      cli::number("r-max", "", ohms(), "the largest resistance tried").or_else("100k").positive(),
      cli::number("n-min", "", plain(), "the smallest transformer ratio tried").or_else("0.01").positive(),
      cli::number("n-max", "", plain(), "the largest transformer ratio tried").or_else("100").positive(),
      cli::text("len-max", "the longest line tried, in inches or with its unit (default one wavelength at the lowest frequency)"),
      cli::text("write-s2p", "writes the whole amplifier (networks as built and device) as FILE.s2p at the device file's frequencies"),
      cli::text("write-s2p-input", "writes the input network as FILE.s2p (port 1 the source's side)"),
      cli::text("write-s2p-output", "writes the output network as FILE.s2p (port 1 the device's side)"),
      cli::text("touchstone-format", "the numbers of the files written: RI or MA").or_else("RI"),
  };
}

// Settles the command line first, then loads the device, so a usage error is reported before the
// file is opened.
AmpRequest read_amp_request(const cli::Case& c) {
  AmpRequest request;
  request.s2p = c.text("s2p");
  request.frequencies = values(c, "at");
  if (request.frequencies.size() > kMostFrequencies)
    throw cli::UsageError("--at gives " + std::to_string(request.frequencies.size()) + " frequencies; amp takes 1 to " +
                          std::to_string(kMostFrequencies));
  request.Z0 = c.real64("z0");
  // Filled by position: noise figure, available gain, operating gain. The order has to follow the
  // members of CircleRequest.
  request.circles = {values(c, "nf"), values(c, "ga"), values(c, "gp")};
  if (c.has("plot")) {
    request.plot = c.text("plot");
    if (!ends_with(request.plot, ".svg") && !ends_with(request.plot, ".png"))
      throw cli::UsageError("--plot writes FILE.svg or FILE.png, not '" + request.plot + "'");
    // Uses the same test as the --plot help text, so the help offers PNG just when this accepts
    // it.
    if (ends_with(request.plot, ".png") && !png_charts_drawn())
      throw cli::UsageError("--plot writes FILE.svg in this build (its PNG charts need cairo), not '" + request.plot + "'");
  }
  const bool fitting = c.has("input-network") || c.has("output-network");
  if (fitting) {
    request.fit = read_fit(c);
  } else {
    // Without a network request.fit stays empty and these settings would be dropped unnoticed, so
    // they are refused. None of them has a default in amp_options.
    for (const char* option : {"min-gain", "ripple", "series", "q-l", "q-c", "write-s2p", "write-s2p-input", "write-s2p-output"})
      if (c.has(option))
        throw cli::UsageError(std::string("--") + option + " belongs to the fit: name --input-network and --output-network");
  }
  request.device = touchstone::read_two_port(request.s2p);
  return request;
}

}  // namespace matchchart::amp
