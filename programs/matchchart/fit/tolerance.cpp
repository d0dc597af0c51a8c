// A draw sets each part to value * (1 + t (2u - 1)), u uniform in [0, 1)
// from splitmix64 (its 53 high bits), so that the same seed gives the same
// draws on every build. Values are held as the 32-bit values the network
// keeps.
#include "programs/matchchart/fit/tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "number_text/number_text.hpp"

namespace matchchart {
namespace {

// Works out how far the worst VSWR of a network moves when its parts stray from their values. The
// text of --tolerance becomes one fraction per kind of part, and the sections' free parameters
// with a fraction above 0 become the list of parts that vary. One trial network is then rewritten
// and evaluated for each corner, and after that for each random draw. The largest corner result is
// kept with its network, while the draws' results are collected to give the percentile and the
// yield.
double fraction_of(const std::string& text) {
  if (text.empty() || text.back() != '%')
    throw std::invalid_argument("--tolerance: '" + text + "' is not a percentage such as 5%");
  double value = 0;
  const char* end = text.data() + text.size() - 1;
  auto [stop, error] = number_text::parse(text.data(), end, value);
  if (error != std::errc() || stop != end || !(value >= 0) || !(value < 100))
    throw std::invalid_argument("--tolerance: '" + text + "' must be a percentage from 0 up to below 100");
  return value / 100;
}

// Adds a fixed step to the caller's state and returns a scrambled copy of it, so the sequence
// depends on nothing but the seed and the number of calls made.
std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

// Text without "=" sets all three fractions at once, and empty text takes that path too and is
// refused there. Otherwise each comma-separated item sets one part; a part not named stays at 0,
// and a part named twice keeps the later figure.
PartTolerance part_tolerance(const std::string& text) {
  PartTolerance t;
  if (text.find('=') == std::string::npos) {
    t.L = t.C = t.R = fraction_of(text);
    return t;
  }
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    const std::size_t equals = item.find('=');
    const std::string name = equals == std::string::npos ? item : item.substr(0, equals);
    if (equals == std::string::npos || (name != "L" && name != "C" && name != "R"))
      throw std::invalid_argument("--tolerance: '" + item + "' is not L=, C= or R= with a percentage");
    (name == "L" ? t.L : name == "C" ? t.C : t.R) = fraction_of(item.substr(equals + 1));
  }
  return t;
}

ToleranceFigures tolerance_figures(const Network& network, const std::vector<LoadPoint>& points, double Z0,
                                   PartTolerance tolerance, PartQuality quality, double target, int draws,
                                   std::uint64_t seed) {
  // The nominal value is copied here because the trial network is overwritten again and again;
  // each corner and draw starts from it, so deviations never add up.
  struct Part {
    std::size_t section;
    SectionParameter parameter;
    float value;
    double spread;
  };
  std::vector<Part> parts;
  for (std::size_t s = 0; s < network.size(); ++s)
    for (SectionParameter q : free_parameters(network[s].kind)) {
      const double t = q == SectionParameter::L ? tolerance.L : q == SectionParameter::C ? tolerance.C
                       : q == SectionParameter::R ? tolerance.R : 0;
      if (t > 0) parts.push_back({s, q, parameter_value(network[s].values, q), t});
    }
  // One finite Q is enough to need the evaluation with losses.
  const bool lossy = std::isfinite(quality.QL) || std::isfinite(quality.QC);
  auto figure = [&](const Network& n) {
    return lossy ? evaluate_with_losses(n, points, Z0, quality).worst_vswr : evaluate_network(n, points, Z0).worst_vswr;
  };
  ToleranceFigures out;
  Network trial = network;
  // The corners; fewer than 2^16 of them, as a fit has at most eight parts.
  const std::size_t corners = std::size_t{1} << std::min<std::size_t>(parts.size(), 16);
  // Below any VSWR, which is at least 1, so the first corner replaces it.
  out.worst_corner_vswr = -1;
  // Bit p of mask puts part p at its high end. With two parts, mask 1 is the first high and the
  // second low, and masks 0 to 3 cover all four corners. With no varying part the single pass
  // evaluates the nominal network.
  for (std::size_t mask = 0; mask < corners; ++mask) {
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const double sign = (mask >> p) & 1 ? 1 : -1;
      parameter_value(trial[parts[p].section].values, parts[p].parameter) =
          static_cast<float>(parts[p].value * (1 + sign * parts[p].spread));
    }
    const double f = figure(trial);
    if (!(f <= out.worst_corner_vswr)) out.worst_corner_vswr = f, out.worst_corner = trial;
  }
  out.corners = static_cast<int>(corners);
  // The draws.
  std::uint64_t state = seed;
  std::vector<double> worst;
  worst.reserve(static_cast<std::size_t>(std::max(0, draws)));
  for (int d = 0; d < draws; ++d) {
    for (const Part& p : parts) {
      // Dropping 11 bits leaves 53, which a double holds exactly. With a spread of 0.05, u = 0.25
      // gives a factor of 0.975.
      const double u = static_cast<double>(splitmix(state) >> 11) * 0x1.0p-53;
      parameter_value(trial[p.section].values, p.parameter) = static_cast<float>(p.value * (1 + p.spread * (2 * u - 1)));
    }
    worst.push_back(figure(trial));
  }
  out.draws = draws;
  out.seed = seed;
  if (!worst.empty()) {
    std::vector<double> sorted = worst;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank counts from 1, hence the 1 taken off for the index: 10000 draws give rank 9500,
    // element 9499.
    const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(sorted.size())));
    out.percentile_95_vswr = sorted[std::max<std::size_t>(rank, 1) - 1];
    if (target >= 1)
      out.yield = static_cast<double>(std::count_if(worst.begin(), worst.end(), [&](double w) { return w <= target; })) /
                  static_cast<double>(worst.size());
  }
  return out;
}

}  // namespace matchchart
