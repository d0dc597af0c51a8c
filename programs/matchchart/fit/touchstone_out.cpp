// Each file opens with comment lines that say what it holds, which network
// and which parts, so that a file found later explains itself.
#include "programs/matchchart/fit/touchstone_out.hpp"

#include <cmath>
#include <stdexcept>

#include "programs/matchchart/fit/section_text.hpp"
#include "programs/matchchart/fit/whole_file.hpp"

namespace matchchart {
namespace {

// The samples of a load file win; request.points is read only when there is no file. Either way
// the result is one list of frequency and complex impedance in the source's order, so both outputs
// cover the same frequencies.
std::vector<LoadSample> load_samples(const FitRequest& request) {
  std::vector<LoadSample> load;
  if (request.load_file) {
    for (const TouchstoneSample& s : request.load_file->samples) load.push_back({s.F, s.Z});
  } else {
    for (const LoadPoint& p : request.points) load.push_back({p.F, {p.Z.R, p.Z.X}});
  }
  return load;
}

std::vector<std::string> comments(const FitRequest& request, const FitOutcome& outcome, const char* what) {
  std::vector<std::string> lines{std::string("matchchart fit: ") + what};
  const NetworkAnswer& built = outcome.built();
  // The text ends in a separator at every stage, so the single pop_back() is right for any length:
  // two sections give "...: a; b;" and lose the last semicolon, an empty network loses the colon.
  std::string network = "network from the load toward the source:";
  for (const NetworkSection& s : built.network) network += " " + section_label(s) + ";";
  network.pop_back();
  lines.push_back(network);
  // request.series is dereferenced only for a standard outcome, so outcome.standard must never be
  // set without a series in the request.
  std::string parts = outcome.standard ? std::string(e_series_name(*request.series)) + " standard values" : "fitted values";
  if (request.quality) {
    parts += ", parts of finite Q (series loss |X|/Q)";
    // A Q that is not finite is left out, so the line names only the losses that have a figure.
    if (std::isfinite(request.quality->QL)) parts += ", QL = " + general(request.quality->QL);
    if (std::isfinite(request.quality->QC)) parts += ", QC = " + general(request.quality->QC);
  } else {
    parts += ", ideal parts";
  }
  lines.push_back(parts);
  lines.push_back("load: " + (request.load_name.empty() ? std::string("the --point values") : request.load_name));
  return lines;
}

PartQ part_q(const FitRequest& request) {
  if (!request.quality) return {};
  return {request.quality->QL, request.quality->QC};
}

void write_one(const std::string& path, const std::string& text) { write_whole_file(path, text); }

}  // namespace

// An empty path means that file was not asked for. The two-port goes first: if it fails, the
// one-port is not attempted, and if the one-port fails, the two-port has already been written.
// Each has its own try block so that the message starts with the right path.
void write_touchstone_outputs(const FitRequest& request, const FitOutcome& outcome) {
  const std::vector<LoadSample> load = load_samples(request);
  const Network& network = outcome.built().network;
  try {
    if (!request.write_s2p.empty()) {
      std::vector<double> frequencies;
      for (const LoadSample& s : load) frequencies.push_back(s.F);
      write_one(request.write_s2p,
                s2p_text(network, frequencies, request.Z0, part_q(request), request.touchstone_numbers,
                         comments(request, outcome, "the matching network; port 1 faces the source, port 2 the load")));
    }
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(request.write_s2p + ": " + e.what());
  }
  try {
    if (!request.write_s1p.empty())
      write_one(request.write_s1p,
                s1p_text(network, load, request.Z0, part_q(request), request.touchstone_numbers,
                         comments(request, outcome, "the reflection at the matched input, the load on the network")));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(request.write_s1p + ": " + e.what());
  }
}

}  // namespace matchchart
