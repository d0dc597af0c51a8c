// A load point is "435:25,15": F in MHz, R and X in ohms, each read with its
// prefix and unit by the command-line layer and held as the 32-bit value
// the dialogue would store. Sections take a line's Zl, v and stub from the
// options they share.
#include "programs/matchchart/fit/fit_request.hpp"

#include <cctype>
#include <cmath>
#include <sstream>

#include "cli/meant_range.hpp"
#include "number_text/number_text.hpp"
#include "programs/matchchart/fit/passive_load.hpp"
#include "programs/matchchart/fit/report_chart_file.hpp"
#include "programs/matchchart/fit/section_text.hpp"
#include "programs/matchchart/fit/touchstone.hpp"
#include "programs/matchchart/fit/units.hpp"

namespace matchchart {
namespace {

/// Reads "435:25,15" (F in MHz, R and X in ohms, each with its prefix).
LoadPoint parse_point(const std::string& text) {
  // The comma is sought only after the colon, so one before it is never taken for the separator.
  // In "435:25,15" the colon is at 3 and the comma at 6, which cuts the text into "435", "25" and
  // "15".
  std::size_t colon = text.find(':');
  std::size_t comma = text.find(',', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || comma == std::string::npos)
    throw cli::UsageError("--point " + text + ": a point is F:R,X (MHz and ohms), as in --point 435:25,15");
  // One reader serves all three parts, so each error names the whole point and the part that
  // failed. Only a frequency gets the further plausibility check; a resistance or reactance is
  // taken as parsed.
  auto value = [&](const std::string& part, const cli::Quantity& q, const char* what) {
    cli::ParsedValue parsed = cli::parse_value(part, q);
    if (!parsed.value) throw cli::UsageError("--point " + text + ": the " + what + " " + parsed.error);
    // A bare frequency far beyond the range meant is most likely in Hz.
    const std::string implausible = q.dimension == cli::Dimension::Frequency
                                        ? cli::bare_value_refusal("--point " + text + ": the " + what, part,
                                                                  *parsed.value, q)
                                        : "";
    if (!implausible.empty()) throw cli::UsageError(implausible);
    return parsed.value->single;
  };
  LoadPoint p;
  p.F = value(text.substr(0, colon), megahertz(), "frequency");
  p.Z.R = value(text.substr(colon + 1, comma - colon - 1), ohms(), "resistance");
  p.Z.X = value(text.substr(comma + 1), ohms(), "reactance");
  return p;
}

// Follows std::getline: empty text gives no words, a separator at the very end adds none, and two
// separators in a row give an empty word between them.
std::vector<std::string> words_of(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string word;
  std::istringstream in(text);
  while (std::getline(in, word, separator)) out.push_back(word);
  return out;
}

// Builds the sections in the order they are typed, load first. Names and the stub are checked
// inside the loop, so a wrong name is reported before a wrong number of sections.
Network parse_network(const cli::Case& c) {
  Network network;
  for (const std::string& name : words_of(c.text("network"), ',')) {
    std::optional<SectionKind> kind = section_kind(name);
    if (!kind) throw cli::UsageError("--network: '" + name + "' is not a section; the sections are " + section_names());
    NetworkSection s{*kind, {}};
    // Every section gets the same Zl, v and stub, whatever its kind, because the options are given
    // once for the whole network.
    s.values.Zl = c.real("zl");
    s.values.v = c.real("v");
    std::string stub = c.text("stub");
    if (stub != "open" && stub != "shorted") throw cli::UsageError("--stub takes open or shorted, not '" + stub + "'");
    s.values.stub = stub == "open" ? 'O' : 'S';
    network.push_back(s);
  }
  // An empty --network yields no words, so the loop above never runs and the empty case is caught
  // here.
  if (network.empty() || network.size() > 4)
    throw cli::UsageError("--network takes 1 to 4 sections, listed from the load toward the source");
  // Written as a negated comparison so that NaN is refused as well as zero and negative values.
  if (!(c.real("v") > 0)) throw cli::UsageError("--v, the lines' velocity factor, must be above 0");
  return network;
}

/// --len-max: a bare number in inches, as the dialogue asks for lengths, or
/// a length with its unit ("100mm", "4 in", "0.1 m").
double longest_line(const std::string& text) {
  // The plain number must use up the whole text to count as inches. "4" gives 4 inches, while
  // "100mm" leaves "mm" unread, goes to the unit parser and becomes 100 / 25.4, about 3.94 inches.
  double inches = 0;
  auto [end, error] = number_text::parse(text.data(), text.data() + text.size(), inches);
  if (error != std::errc() || end != text.data() + text.size()) {
    cli::ParsedValue length = cli::parse_value(text, cli::quantity::millimetres());
    if (!length.value) throw cli::UsageError("--len-max " + text + ": " + length.error);
    inches = length.value->precise / 25.4;
  }
  // Both ways of reading the length meet here, so zero, negative, NaN and infinite values are
  // refused whether or not a unit was given.
  if (!(inches > 0) || !std::isfinite(inches))
    throw cli::UsageError("--len-max " + text + ": the longest line must be a length above 0");
  return inches;
}

// Starts from the default limits of FitBounds and replaces only those whose option is given, so
// one end of a range can be set while the other keeps its default.
FitBounds parse_bounds(const cli::Case& c) {
  FitBounds b;
  auto bound = [&](const char* option, double& into) {
    if (c.has(option)) into = c.real64(option);
  };
  bound("c-min", b.C.low);
  bound("c-max", b.C.high);
  bound("l-min", b.L.low);
  bound("l-max", b.L.high);
  bound("r-min", b.R.low);
  bound("r-max", b.R.high);
  bound("n-min", b.n.low);
  bound("n-max", b.n.high);
  // A line's length has only an upper option. The inches pass through dialogue_length before they
  // become the bound.
  if (c.has("len-max")) b.len.high = dialogue_length(longest_line(c.text("len-max")));
  return b;
}

/// The Touchstone files to write and the chart's grid.
void read_outputs(const cli::Case& c, FitRequest& request) {
  // Gives an empty string when the option is absent, which stands for no file to write. The ending
  // is compared in lower case on a copy, so "LOAD.S2P" is accepted and the name keeps its own
  // case; a name under four characters has no tail and is refused.
  auto touchstone_name = [&](const char* option, const char* ending) {
    if (!c.has(option)) return std::string();
    std::string name = c.text(option);
    std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII letters.
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (tail != ending)
      throw cli::UsageError(std::string("--") + option + " writes FILE" + ending + ", not '" + name + "'");
    return name;
  };
  request.write_s2p = touchstone_name("write-s2p", ".s2p");
  request.write_s1p = touchstone_name("write-s1p", ".s1p");
  if (!request.write_s2p.empty() && request.write_s2p == request.write_s1p)
    throw cli::UsageError("--write-s2p and --write-s1p name the same file");
  // Upper-cased so that "ri" and "ma" work too; the error below quotes the option again to show
  // what was typed.
  std::string numbers = c.text("touchstone-format");
  for (char& ch : numbers) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (numbers != "RI" && numbers != "MA")
    throw cli::UsageError("--touchstone-format takes RI or MA, not '" + c.text("touchstone-format") + "'");
  request.touchstone_numbers = numbers == "RI" ? TouchstoneNumbers::RI : TouchstoneNumbers::MA;
  std::string grid = c.text("grid");
  if (grid == "z") request.grid = ChartGrid::Impedance;
  else if (grid == "y") request.grid = ChartGrid::Admittance;
  else if (grid == "zy") request.grid = ChartGrid::Both;
  else throw cli::UsageError("--grid takes z, y or zy, not '" + grid + "'");
}

/// The most points a fit takes: a network analyser's longest sweeps, fitted
/// in seconds.
constexpr std::size_t kMostFitPoints = 20001;

std::string points_range() { return "1 to " + std::to_string(kMostLoadPoints); }

}  // namespace

// For callers that need only the points; the file's data is dropped on return.
std::vector<LoadPoint> load_file_points(const cli::Case& c) {
  TouchstoneData data;
  return load_file_points(c, data);
}

// Checks the options before the file is opened, then leaves the choice to select_load_points. With
// neither --at nor --points it passes an empty list and a count of 0.
std::vector<LoadPoint> load_file_points(const cli::Case& c, TouchstoneData& data) {
  if (c.has("at") && c.has("points")) throw cli::UsageError("--at and --points choose the frequencies two ways; give one");
  std::vector<double> at;
  if (c.has("at"))
    for (const cli::Value& v : c.list("at")) at.push_back(v.single);
  if (at.size() > kMostLoadPoints)
    throw cli::UsageError("--at gives " + std::to_string(at.size()) + " frequencies; the load takes " + points_range());
  int count = 0;
  if (c.has("points")) {
    double n = c.real64("points");
    // The range is tested on the double, before the cast, because converting an out-of-range
    // double to int is undefined. A fraction is cut off afterwards, so 3.7 asks for 3 points.
    if (!(n >= 1 && n <= static_cast<double>(kMostLoadPoints))) throw cli::UsageError("--points takes " + points_range());
    count = static_cast<int>(n);
  }
  data = read_touchstone(c.text("load"));
  return select_load_points(data, at, count);
}

// Chooses the points of a fit by one of three routes: select_load_points when neither --band nor
// --all is given, evenly spaced frequencies for --points within a band, or else the file's own
// samples. --band alone therefore takes every sample inside it. `data` is filled for the caller as
// well.
std::vector<LoadPoint> fit_file_points(const cli::Case& c, TouchstoneData& data) {
  int ways = static_cast<int>(c.has("at")) + static_cast<int>(c.has("points")) + static_cast<int>(c.has("all"));
  if (ways > 1) throw cli::UsageError("--at, --points and --all choose the frequencies in different ways; give one");
  if (c.has("band") && c.has("at")) throw cli::UsageError("--band chooses with --points or --all, not with --at");
  std::vector<double> at;
  if (c.has("at"))
    for (const cli::Value& v : c.list("at")) at.push_back(v.single);
  // A count of 0 means that --points was not given. The limit of 1e6 only keeps the later casts in
  // range; refuse_count applies the real limit once the file's size is known.
  double count = c.has("points") ? c.real64("points") : 0;
  if (c.has("points") && !(count >= 1 && count <= 1e6)) throw cli::UsageError("--points takes 1 or more");
  // Without --band these limits run from 0 to infinity, so the filter below needs no separate
  // case.
  double low = 0, high = HUGE_VAL;
  if (c.has("band")) {
    const std::string text = c.text("band");
    const std::size_t colon = text.find(':');
    auto frequency = [&](const std::string& part) {
      cli::ParsedValue parsed = cli::parse_value(part, megahertz());
      if (!parsed.value) throw cli::UsageError("--band " + text + ": " + parsed.error);
      return parsed.value->precise;
    };
    if (colon == std::string::npos)
      throw cli::UsageError("--band " + text + ": a band is F1:F2 (MHz), as in --band 420:450");
    low = frequency(text.substr(0, colon));
    high = frequency(text.substr(colon + 1));
    if (!(low > 0) || !(high > low)) throw cli::UsageError("--band " + text + ": F1 must be above 0 and F2 above F1");
  }
  data = read_touchstone(c.text("load"));
  const std::vector<TouchstoneSample>& samples = data.samples;
  // As many as the file holds (more would only interpolate between its
  // own), and no more than a fit can take in seconds.
  const std::size_t most = std::min(std::max(kMostLoadPoints, samples.size()), kMostFitPoints);
  auto refuse_count = [&](std::size_t n, const std::string& what) {
    if (n > most)
      throw cli::UsageError(what + " " + std::to_string(n) + " frequencies; " + data.name + " has " +
                            std::to_string(samples.size()) + ", so up to " + std::to_string(most) + " are taken");
  };
  refuse_count(at.size(), "--at gives");
  if (count > 0) refuse_count(static_cast<std::size_t>(count), "--points asks for");
  if (!c.has("band") && !c.has("all")) {
    // Nothing chosen: a file of ten points or fewer gives them all, as the
    // dialogue's --load does; a longer one asks for --points, --at or --all.
    if (at.empty() && count == 0) return select_load_points(data, at, 0, kMostLoadPoints);
    return select_load_points(data, at, static_cast<int>(count), most);
  }
  // Trims the band to what the file covers: 420:450 on a file from 430 to 440 MHz becomes 430 to
  // 440. This relies on the samples being non-empty and in ascending frequency.
  const double first = std::max(low, samples.front().F), last = std::min(high, samples.back().F);
  if (c.has("band") && !(first <= last))
    throw cli::UsageError("--band " + c.text("band") + " holds none of " + data.name + "'s frequencies (" +
                          general(samples.front().F) + " to " + general(samples.back().F) + " MHz)");
  std::vector<LoadPoint> points;
  // Frequency and impedance are narrowed to float only here, after the spacing and band tests were
  // done in double.
  auto take = [&](double F, Complex Z) {
    points.push_back({static_cast<float>(F), {static_cast<float>(Z.real()), static_cast<float>(Z.imag())}});
  };
  if (count > 0) {
    const int n = static_cast<int>(count);
    for (int k = 0; k < n; ++k) {
      // A single point sits in the middle of the range, which also avoids dividing by n - 1 = 0.
      // Four points over 420 to 450 give 420, 430, 440 and 450; the final one is set to `last`
      // itself so that rounding cannot carry it past the end.
      double F = n == 1 ? (first + last) / 2 : k == n - 1 ? last : first + (last - first) * k / (n - 1);
      take(F, impedance_at(data, F));
    }
    return points;
  }
  // Both ends of the band are included, and no interpolation takes place on this route.
  for (const TouchstoneSample& sample : samples)
    if (sample.F >= low && sample.F <= high) take(sample.F, sample.Z);
  if (points.size() > most)
    throw cli::UsageError(std::to_string(points.size()) + " frequencies of " + data.name + " are chosen; a fit takes up to " +
                          std::to_string(most) + ": narrow --band or give --points N");
  // A band can lie within the file's range and still miss every sample: with samples at 400 and
  // 500, 420:450 passes the earlier test but selects nothing. With --points the same band would be
  // interpolated instead.
  if (points.empty())
    throw cli::UsageError("--band " + c.text("band") + " holds none of " + data.name + "'s frequencies");
  return points;
}

// Turns the command line into one request and throws cli::UsageError at the first option it cannot
// accept. The load file is read last, after the other options have been checked.
FitRequest read_fit_request(const cli::Case& c) {
  const bool from_file = c.has("load");
  const bool from_points = c.has("point");
  // The two flags are equal when both options are given and when neither is, so one test refuses
  // both mistakes.
  if (from_file == from_points) throw cli::UsageError("give the load with --load FILE or with --point F:R,X (once per frequency)");
  if (from_points && (c.has("at") || c.has("points") || c.has("all") || c.has("band")))
    throw cli::UsageError("--at, --points, --all and --band choose from a --load file");
  FitRequest request;
  if (c.text("network") == "auto") {
    SectionValues fixed;
    fixed.Zl = c.real("zl");
    fixed.v = c.real("v");
    const std::string stub = c.text("stub");
    if (stub != "open" && stub != "shorted") throw cli::UsageError("--stub takes open or shorted, not '" + stub + "'");
    fixed.stub = stub == "open" ? 'O' : 'S';
    LadderKinds kinds;
    try {
      // ladder_kinds reports a bad name as std::invalid_argument, which is turned into a
      // UsageError here so that it is reported like any other option mistake.
      kinds = ladder_kinds(c.text("kinds"));
    } catch (const std::invalid_argument& e) {
      throw cli::UsageError(e.what());
    }
    const double most = c.real64("sections");
    if (!(most >= 1 && most <= 4)) throw cli::UsageError("--sections takes 1 to 4");
    request.ladders = every_ladder(kinds, static_cast<std::size_t>(most), fixed);
    if (request.ladders.empty()) throw cli::UsageError("--kinds " + c.text("kinds") + " makes no ladder");
    // The first ladder fills `network`, so the request holds a valid network even when many
    // ladders are to be tried.
    request.network = request.ladders.front();
  } else {
    request.network = parse_network(c);
  }
  request.fit.bounds = parse_bounds(c);
  if (c.has("target") && c.has("target-rl")) throw cli::UsageError("--target and --target-rl set the same goal; give one");
  if (c.has("target")) request.fit.target_vswr = c.real64("target");
  if (c.has("target-rl")) {
    // Return loss in dB becomes a reflection magnitude, then a VSWR: 20 dB gives G = 0.1 and 1.1 /
    // 0.9, about 1.22.
    const double G = std::pow(10.0, -c.real64("target-rl") / 20);
    request.fit.target_vswr = (1 + G) / (1 - G);
  }
  if (c.has("series")) {
    request.series = e_series(c.text("series"));
    if (!request.series) throw cli::UsageError("--series takes E12, E24, E48 or E96, not '" + c.text("series") + "'");
  }
  if (c.has("tolerance")) {
    try {
      request.tolerance = part_tolerance(c.text("tolerance"));
    } catch (const std::invalid_argument& e) {
      throw cli::UsageError(e.what());
    }
  }
  // With only one of --q-l and --q-c given, the other keeps the default of PartQuality. The
  // request's quality is set only if at least one was given.
  PartQuality quality;
  if (c.has("q-l")) quality.QL = c.real64("q-l");
  if (c.has("q-c")) quality.QC = c.real64("q-c");
  if (!(quality.QL > 0) || !(quality.QC > 0)) throw cli::UsageError("--q-l and --q-c must be above 0");
  if (c.has("q-l") || c.has("q-c")) request.quality = quality;
  request.Z0 = c.real("z0");
  if (!(request.Z0 > 0)) throw cli::UsageError("--z0 must be above 0");
  if (c.has("plot")) {
    request.plot = c.text("plot");
    std::string ending = request.plot.size() >= 4 ? request.plot.substr(request.plot.size() - 4) : "";
    for (char& ch : ending) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ending != ".svg" && ending != ".png")
      throw cli::UsageError("--plot writes FILE.svg or FILE.png, not '" + request.plot + "'");
    // Refused here, before the load is read, so that a build without PNG charts does not fail only
    // after the fit.
    if (ending == ".png" && !png_charts_drawn())
      throw cli::UsageError("--plot writes FILE.svg in this build (its PNG charts need cairo, which it lacks), not '" +
                            request.plot + "'");
  }
  read_outputs(c, request);
  if (from_file) {
    TouchstoneData data;
    request.points = fit_file_points(c, data);
    // Must come before the move below, since it reads the file's data along with the chosen
    // points.
    check_passive_file(data, request.points);
    request.load_name = c.text("load");
    request.load_file = std::move(data);
  } else {
    // Points keep the order in which they were typed, and each is checked as soon as it is parsed,
    // so the first bad one ends the reading.
    for (const std::string& text : c.texts("point")) {
      request.points.push_back(parse_point(text));
      check_passive_point(request.points.back(), text);
    }
  }
  return request;
}

}  // namespace matchchart
