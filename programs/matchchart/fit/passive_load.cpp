// A point chosen between two samples is interpolated from both, so both
// are checked; a point at a sample's frequency comes from that sample alone.
#include "programs/matchchart/fit/passive_load.hpp"

#include <cmath>
#include <cstdio>

#include "cli/command.hpp"

namespace matchchart {
namespace {

/// Four digits are enough to see why a value is refused.
std::string short_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

/// Why a load at F with impedance Z has no passive match, or "" when it has one.
std::string fault(double F, Complex Z, double reference) {
  if (!(F > 0)) return "frequency " + message_number(F) + " MHz: the fit needs frequencies above 0";
  double G = portable_math::abs((Z - reference) / (Z + reference));
  if (Z.real() < 0)
    return "the load at " + message_number(F) + " MHz has R = " + short_number(Z.real()) +
           " ohms (|reflection| " + short_number(G) + " against " + short_number(reference) +
           " ohms): an active load has no passive match";
  if (!(Z.real() > 0))
    return "the load at " + message_number(F) + " MHz has R = 0 ohms (|reflection| 1): a lossless load has no "
           "passive match";
  return "";
}

}  // namespace

void check_passive_file(const TouchstoneData& data, const std::vector<LoadPoint>& points) {
  const std::vector<TouchstoneSample>& s = data.samples;
  for (const LoadPoint& p : points) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Samples at the point's frequency, or the pair on either side of it.
      bool used = s[i].F == p.F || (s[i].F < p.F && (i + 1 == s.size() || s[i + 1].F > p.F)) ||
                  (s[i].F > p.F && (i == 0 || s[i - 1].F < p.F));
      if (i + 1 < s.size() && s[i].F < p.F && s[i + 1].F == p.F) used = false;
      if (i > 0 && s[i].F > p.F && s[i - 1].F == p.F) used = false;
      if (!used) continue;
      std::string why = fault(s[i].F, s[i].Z, data.reference);
      if (!why.empty()) throw cli::UsageError(data.name + ":" + std::to_string(s[i].line) + ": " + why);
    }
  }
}

void check_passive_point(const LoadPoint& point, const std::string& text) {
  std::string why = fault(point.F, {point.Z.R, point.Z.X}, 50);
  if (point.Z.R < 0)
    why = "R = " + short_number(point.Z.R) + " ohms is negative: an active load has no passive match";
  if (!why.empty()) throw cli::UsageError("--point " + text + ": " + why);
}

}  // namespace matchchart
