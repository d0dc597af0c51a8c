// A value counts as at its bound when it lies within 1e-4 of the bound's
// range (on the log scale for C, L, R and n, where the fit searches), which
// is far finer than a part's tolerance and coarser than the search's own
// rounding. The centre frequency is the middle of the points' range.
#include "programs/matchchart/fit/fit_notes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "portable_math/elementary.hpp"
#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {
namespace {

// For a range of five decades, such as 0.001 to 100 uH, the log span is 11.51, so 1e-4 of it is a
// step of 0.00115: an L up to about 1.00115 nH still counts as at the lower bound.
constexpr double kAtBound = 1e-4;

// The default six significant digits fit the buffer with room to spare; snprintf would cut a
// longer text short rather than overrun it.
std::string number(double value, const char* format = "%.6g") {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

/// With the prefix that leaves 1 to 1000, down to `smallest` (parts are
/// sold in pF and nH, not fF and pH).
std::string prefixed(double si_value, const char* unit, double smallest = 1e-15) {
  // The scales must stay in falling order, because the loop takes the first one that fits.
  static constexpr struct {
    double scale;
    const char* prefix;
  } kPrefixes[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"},
                   {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  double size = std::abs(si_value);
  // The factor 0.9999995 moves a value that six digits would round up to 1000 on to the next
  // prefix, so 999.9998 nH becomes "1 uH" and not "1000 nH". The second test stops the descent at
  // the smallest allowed prefix: 1e-13 F with a floor of 1e-12 gives "0.1 pF", and zero gives "0
  // pF".
  for (const auto& p : kPrefixes)
    if (size >= p.scale * 0.9999995 || p.scale <= smallest) return number(si_value / p.scale) + " " + p.prefix + unit;
  return number(si_value) + " " + unit;
}

/// Where `value` lies in `b`, 0 at the low end and 1 at the high end.
double position(SectionParameter quantity, Bounds b, double value) {
  // A length is placed linearly; every other quantity is placed by logarithm, which needs the
  // value and both bounds above zero.
  if (quantity == SectionParameter::len) return (value - b.low) / (b.high - b.low);
  return portable_math::log(value / b.low) / portable_math::log(b.high / b.low);
}

// Sections are numbered from 1 in messages, while `s` is the index from 0.
std::string section_title(const NetworkAnswer& fitted, std::size_t s) {
  return "section " + std::to_string(s + 1) + " (" + section_name(fitted.network[s].kind) + ")";
}

}  // namespace

// The switch first turns the dialogue's pF and uH into farads and henries. Resistances under 1000
// skip the prefixes, so 0.1 stays "0.1 ohms" and does not become "100 mohms". The quantities that
// only break out of the switch are bare numbers.
std::string bound_text(SectionParameter quantity, double value) {
  switch (quantity) {
    case SectionParameter::C: return prefixed(value * 1e-12, "F", 1e-12);
    case SectionParameter::L: return prefixed(value * 1e-6, "H", 1e-9);
    case SectionParameter::R:
    case SectionParameter::Zl: return value < 1000 ? number(value) + " ohms" : prefixed(value, "ohms");
    case SectionParameter::len: return number(value) + " in (" + number(value * 25.4) + " mm)";
    case SectionParameter::n:
    case SectionParameter::v: break;
  }
  return number(value);
}

// Each section is taken out of a fresh copy of the network and the result at the source side is
// compared with that of the whole. The sections are tried one at a time with the others in place,
// so two notes do not mean that both sections can go together.
std::vector<std::string> idle_section_notes(const Network& network, const std::vector<LoadPoint>& points,
                                            double Z0) {
  std::vector<std::string> notes;
  // Taking out the only section would leave no network to compare with.
  if (network.size() < 2) return notes;
  const NetworkAnswer whole = evaluate_network(network, points, Z0);
  if (whole.trace.empty()) return notes;
  for (std::size_t s = 0; s < network.size(); ++s) {
    Network without = network;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(s));
    const NetworkAnswer other = evaluate_network(without, points, Z0);
    // An empty trace holds no impedances to compare, so no note is made about this section.
    if (other.trace.empty()) continue;
    double most = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Impedance& a = whole.trace.back()[i];
      const Impedance& b = other.trace.back()[i];
      // The reflection coefficients' difference, in double precision.
      const double da = static_cast<double>(a.R) + Z0, db = static_cast<double>(b.R) + Z0;
      // This is (Z - Z0) / (Z + Z0) with both halves multiplied by the conjugate of the
      // denominator. With Z0 = 50, a = 50 and b = 50 + j0.05, ra and ia are 0 and ib is 5 /
      // 10000.0025, so the difference is about 0.0005.
      const double na = da * da + static_cast<double>(a.X) * a.X, nb = db * db + static_cast<double>(b.X) * b.X;
      const double ra = ((a.R - Z0) * da + static_cast<double>(a.X) * a.X) / na;
      const double ia = (static_cast<double>(a.X) * da - (a.R - Z0) * static_cast<double>(a.X)) / na;
      const double rb = ((b.R - Z0) * db + static_cast<double>(b.X) * b.X) / nb;
      const double ib = (static_cast<double>(b.X) * db - (b.R - Z0) * static_cast<double>(b.X)) / nb;
      most = std::max(most, portable_math::hypot(ra - rb, ia - ib));
    }
    // `most` is the largest change over the points, so a section that matters at a single
    // frequency is kept.
    if (most <= 0.001)
      notes.push_back("section " + std::to_string(s + 1) + " (" + section_name(network[s].kind) +
                      ") has no effect: drop it");
  }
  return notes;
}

// Runs through the sections in order, testing each free parameter against its bounds and then the
// electrical length of a line, and compares the whole network with the bare load at the end.
FitVerdict judge_fit(const NetworkAnswer& fitted, const std::vector<LoadPoint>& points, const FitBounds& bounds,
                     double load_worst_vswr) {
  FitVerdict verdict;
  double lowest = INFINITY, highest = 0;
  for (const LoadPoint& p : points) {
    lowest = std::min(lowest, static_cast<double>(p.F));
    highest = std::max(highest, static_cast<double>(p.F));
  }
  // The midpoint of the extremes, not the mean of the points: 400, 410 and 500 MHz give 450.
  const double centre = (lowest + highest) / 2;
  for (std::size_t s = 0; s < fitted.network.size(); ++s) {
    const NetworkSection& section = fitted.network[s];
    for (SectionParameter q : free_parameters(section.kind)) {
      // The bounds are asked for anew each time because they may depend on the section's other
      // values and on the points.
      Bounds b = parameter_bounds(bounds, q, section.values, points);
      double value = parameter_value(section.values, q);
      double at = position(q, b, value);
      // Rounding can put the position slightly below 0 or above 1; the one-sided tests count that
      // as at the bound too.
      if (at <= kAtBound || at >= 1 - kAtBound) {
        bool low = at <= kAtBound;
        verdict.notes.push_back(section_title(fitted, s) + ": " + parameter_name(q) + " at its " +
                                (low ? "lower" : "upper") + " bound " +
                                bound_text(q, q == SectionParameter::len ? exact_length(low ? b.low : b.high)
                                                                         : (low ? b.low : b.high)) +
                                ": this topology may not suit this load");
      }
    }
    if (section.kind == SectionKind::SeriesLine || section.kind == SectionKind::ShuntLine) {
      const SectionValues& v = section.values;
      double degrees = static_cast<double>(v.length) * kDegreesPerMetreMHz * centre / kInchesPerMetre / v.v;
      // 180 degrees is half a wavelength, after which the impedance along a lossless line repeats.
      // The note divides by 360, so 411.5 degrees reads as 1.14 wavelengths.
      if (degrees > 180)
        verdict.notes.push_back(section_title(fitted, s) + ": len " +
                                bound_text(SectionParameter::len, exact_length(v.length)) +
                                " is " + number(degrees / 360, "%.3g") + " wavelengths at the centre frequency " +
                                number(centre) +
                                " MHz; a line half a wavelength shorter does the same there, over a wider band");
    }
  }
  // Written as a negated "less than" so that an equal VSWR, an infinite one and a NaN all count as
  // a failure.
  if (!(fitted.worst_vswr < load_worst_vswr)) {
    verdict.failed = true;
    verdict.notes.push_back("the network's worst VSWR " +
                            (std::isfinite(fitted.worst_vswr) ? number(fitted.worst_vswr) : std::string("(none)")) +
                            " is no better than the load's own " + number(load_worst_vswr) +
                            ": this topology does not match this load within the bounds");
  }
  return verdict;
}

}  // namespace matchchart
