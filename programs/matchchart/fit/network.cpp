// Names and values of the sections, and the chain of the section arithmetic
// from the load to the source.
#include "programs/matchchart/fit/network.hpp"

#include <cmath>
#include <limits>

#include "portable_math/elementary.hpp"

namespace matchchart {
namespace {

using K = SectionKind;

struct KindName {
  K kind;
  const char* name;
};

// The one table behind section_name, section_kind and section_names. A kind without a row here
// prints as "?" and cannot be looked up by name.
constexpr KindName kNames[] = {
    {K::SeriesC, "series-C"},       {K::SeriesL, "series-L"},
    {K::SeriesTunedSeriesLC, "series-LC"}, {K::SeriesTunedParallelLC, "series-tank"},
    {K::SeriesLine, "series-line"}, {K::ShuntC, "shunt-C"},
    {K::ShuntL, "shunt-L"},         {K::ShuntTunedSeriesLC, "shunt-LC"},
    {K::ShuntTunedParallelLC, "shunt-tank"}, {K::ShuntLine, "shunt-line"},
    {K::Transformer, "transformer"}, {K::SeriesR, "series-R"},
    {K::ShuntR, "shunt-R"},
};

}  // namespace

const char* section_name(SectionKind kind) {
  for (const KindName& k : kNames)
    if (k.kind == kind) return k.name;
  return "?";
}

// The match is exact, case included; an unknown name gives nullopt rather than a default kind.
std::optional<SectionKind> section_kind(std::string_view name) {
  for (const KindName& k : kNames)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

// The names come in table order, separated by commas.
std::string section_names() {
  std::string out;
  for (const KindName& k : kNames) {
    if (!out.empty()) out += ", ";
    out += k.name;
  }
  return out;
}

// There is no default case, so a compiler can point out an enumerator left out; the final return
// serves values outside the enumeration.
const char* parameter_name(SectionParameter parameter) {
  switch (parameter) {
    case SectionParameter::C: return "C";
    case SectionParameter::L: return "L";
    case SectionParameter::Zl: return "Zl";
    case SectionParameter::v: return "v";
    case SectionParameter::len: return "len";
    case SectionParameter::n: return "n";
    case SectionParameter::R: return "R";
  }
  return "?";
}

const char* parameter_unit(SectionParameter parameter) {
  switch (parameter) {
    case SectionParameter::C: return "pF";
    case SectionParameter::L: return "uH";
    case SectionParameter::Zl: return "ohms";
    case SectionParameter::len: return "in";
    case SectionParameter::R: return "ohms";
    case SectionParameter::v:
    case SectionParameter::n: return "";
  }
  return "";
}

// The reference points into the caller's values, so assigning through it changes the section, and
// it must not outlive them. A value outside the enumeration falls back to C.
float& parameter_value(SectionValues& values, SectionParameter parameter) {
  switch (parameter) {
    case SectionParameter::C: return values.C;
    case SectionParameter::L: return values.L;
    case SectionParameter::Zl: return values.Zl;
    case SectionParameter::v: return values.v;
    case SectionParameter::len: return values.length;
    case SectionParameter::n: return values.n;
    case SectionParameter::R: return values.R;
  }
  return values.C;
}

// The cast only reuses the switch above: nothing is written, and the float is returned as a copy.
float parameter_value(const SectionValues& values, SectionParameter parameter) {
  return parameter_value(const_cast<SectionValues&>(values), parameter);
}

// A line frees only its length, while Zl and v stay as given. Tuned circuits list C before L.
std::vector<SectionParameter> free_parameters(SectionKind kind) {
  switch (kind) {
    case K::SeriesC:
    case K::ShuntC: return {SectionParameter::C};
    case K::SeriesL:
    case K::ShuntL: return {SectionParameter::L};
    case K::SeriesTunedSeriesLC:
    case K::SeriesTunedParallelLC:
    case K::ShuntTunedSeriesLC:
    case K::ShuntTunedParallelLC: return {SectionParameter::C, SectionParameter::L};
    case K::SeriesLine:
    case K::ShuntLine: return {SectionParameter::len};
    case K::Transformer: return {SectionParameter::n};
    case K::SeriesR:
    case K::ShuntR: return {SectionParameter::R};
  }
  return {};
}

// Differs from free_parameters only for lines, where the fixed Zl and v come ahead of the length.
std::vector<SectionParameter> section_parameters(SectionKind kind) {
  if (kind == K::SeriesLine || kind == K::ShuntLine) return {SectionParameter::Zl, SectionParameter::v, SectionParameter::len};
  return free_parameters(kind);
}

// Row 0 is the load and row k + 1 the impedances after section k, so the last row is the network's
// input. An empty network gives the load alone.
std::vector<std::vector<Impedance>> network_trace(const Network& network,
                                                  const std::vector<LoadPoint>& points) {
  std::vector<std::vector<Impedance>> trace;
  trace.reserve(network.size() + 1);
  // This reference is used only before further rows are pushed; the reserve above also keeps the
  // rows from moving.
  std::vector<Impedance>& load = trace.emplace_back();
  for (const LoadPoint& p : points) load.push_back(p.Z);
  for (const NetworkSection& section : network) {
    // The new row is built apart because trace.back() must remain the previous section's output
    // until every point is done.
    std::vector<Impedance> next;
    next.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      next.push_back(apply_section_at(section.kind, section.values, points[i].F, trace.back()[i]));
    trace.push_back(std::move(next));
  }
  return trace;
}

// Z = -Z0 makes the denominator zero and is answered with infinity. For 100 ohms against 50 the
// result is 50/150 = 1/3.
double reflection_magnitude(double R, double X, double Z0) {
  double denominator = portable_math::hypot(R + Z0, X);
  if (denominator == 0) return std::numeric_limits<double>::infinity();
  return portable_math::hypot(R - Z0, X) / denominator;
}

double vswr_of(double R, double X, double Z0) {
  double G = reflection_magnitude(R, X, Z0);
  // Written as a negation so that NaN lands here too, along with total reflection and the |G|
  // above 1 of a negative resistance, for which the formula would turn negative. |G| = 1/3 passes
  // and gives 2.
  if (!(G < 1)) return std::numeric_limits<double>::infinity();
  return (1 + G) / (1 - G);
}

}  // namespace matchchart
