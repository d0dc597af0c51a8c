// Names and values of the sections, and the chain of the section arithmetic
// from the load to the source.
#include "programs/matchchart/fit/network.hpp"

#include <cmath>
#include <limits>

namespace matchchart {
namespace {

using K = SectionKind;

struct KindName {
  K kind;
  const char* name;
};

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

std::optional<SectionKind> section_kind(std::string_view name) {
  for (const KindName& k : kNames)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

std::string section_names() {
  std::string out;
  for (const KindName& k : kNames) {
    if (!out.empty()) out += ", ";
    out += k.name;
  }
  return out;
}

const char* quantity_name(Quantity quantity) {
  switch (quantity) {
    case Quantity::C: return "C";
    case Quantity::L: return "L";
    case Quantity::Zl: return "Zl";
    case Quantity::v: return "v";
    case Quantity::len: return "len";
    case Quantity::n: return "n";
    case Quantity::R: return "R";
  }
  return "?";
}

const char* quantity_unit(Quantity quantity) {
  switch (quantity) {
    case Quantity::C: return "pF";
    case Quantity::L: return "uH";
    case Quantity::Zl: return "ohms";
    case Quantity::len: return "in";
    case Quantity::R: return "ohms";
    case Quantity::v:
    case Quantity::n: return "";
  }
  return "";
}

float& quantity_value(SectionValues& values, Quantity quantity) {
  switch (quantity) {
    case Quantity::C: return values.C;
    case Quantity::L: return values.L;
    case Quantity::Zl: return values.Zl;
    case Quantity::v: return values.v;
    case Quantity::len: return values.length;
    case Quantity::n: return values.n;
    case Quantity::R: return values.R;
  }
  return values.C;
}

float quantity_value(const SectionValues& values, Quantity quantity) {
  return quantity_value(const_cast<SectionValues&>(values), quantity);
}

std::vector<Quantity> free_quantities(SectionKind kind) {
  switch (kind) {
    case K::SeriesC:
    case K::ShuntC: return {Quantity::C};
    case K::SeriesL:
    case K::ShuntL: return {Quantity::L};
    case K::SeriesTunedSeriesLC:
    case K::SeriesTunedParallelLC:
    case K::ShuntTunedSeriesLC:
    case K::ShuntTunedParallelLC: return {Quantity::C, Quantity::L};
    case K::SeriesLine:
    case K::ShuntLine: return {Quantity::len};
    case K::Transformer: return {Quantity::n};
    case K::SeriesR:
    case K::ShuntR: return {Quantity::R};
  }
  return {};
}

std::vector<Quantity> section_quantities(SectionKind kind) {
  if (kind == K::SeriesLine || kind == K::ShuntLine) return {Quantity::Zl, Quantity::v, Quantity::len};
  return free_quantities(kind);
}

std::vector<std::vector<Impedance>> network_trace(const Network& network,
                                                  const std::vector<MatchPoint>& points) {
  std::vector<std::vector<Impedance>> trace;
  trace.reserve(network.size() + 1);
  std::vector<Impedance>& load = trace.emplace_back();
  for (const MatchPoint& p : points) load.push_back(p.Z);
  for (const NetworkSection& section : network) {
    std::vector<Impedance> next;
    next.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      next.push_back(apply_section_at(section.kind, section.values, points[i].F, trace.back()[i]));
    trace.push_back(std::move(next));
  }
  return trace;
}

double reflection_magnitude(double R, double X, double Z0) {
  double denominator = std::hypot(R + Z0, X);
  if (denominator == 0) return std::numeric_limits<double>::infinity();
  return std::hypot(R - Z0, X) / denominator;
}

double vswr_of(double R, double X, double Z0) {
  double G = reflection_magnitude(R, X, Z0);
  if (!(G < 1)) return std::numeric_limits<double>::infinity();
  return (1 + G) / (1 - G);
}

}  // namespace matchchart
