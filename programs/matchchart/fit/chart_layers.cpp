// A susceptance arc b has its centre at -1 - j/b and radius 1/|b| in the
// reflection plane, and runs inside the unit circle from the point -1 to
// the rim where y = jb; a conductance circle g has its centre at -g/(g+1)
// and radius 1/(g+1). A path is sampled finely enough that its polyline
// stays within a pixel of the true curve on a 1200-pixel chart.
#include "programs/matchchart/fit/chart_layers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "portable_math/elementary.hpp"
#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {
namespace {

using K = SectionKind;

constexpr int kSamples = 96;

double upward_angle(Complex from, Complex to) {
  double a = portable_math::atan2(to.imag() - from.imag(), to.real() - from.real());
  return a < 0 ? a + 2 * std::numbers::pi : a;
}

bool is_series(K kind) {
  switch (kind) {
    case K::SeriesC:
    case K::SeriesL:
    case K::SeriesTunedSeriesLC:
    case K::SeriesTunedParallelLC:
    case K::SeriesR: return true;
    default: return false;
  }
}

bool is_shunt(K kind) {
  switch (kind) {
    case K::ShuntC:
    case K::ShuntL:
    case K::ShuntTunedSeriesLC:
    case K::ShuntTunedParallelLC:
    case K::ShuntLine:
    case K::ShuntR: return true;
    default: return false;
  }
}

}  // namespace

void add_admittance_grid(ChartDrawing& d, const ChartGeometry& g, const ShapeStyle& style) {
  const double R = g.radius();
  for (double v : kAdmittanceGridValues) {
    d.circles.push_back({g.at_reflection({-v / (v + 1), 0}), R / (v + 1), style});
    for (int sign : {1, -1}) {
      double b = sign * v;
      Complex centre(-1, -1 / b);
      Complex y(0, b);
      Complex rim = (1.0 - y) / (1.0 + y);
      // Seen from its centre the arc turns counter-clockwise from the rim up
      // to the point -1 when b > 0 (centre below the axis), and from the
      // point -1 on to the rim when b < 0.
      double at_minus_one = upward_angle(centre, {-1, 0});
      double at_rim = upward_angle(centre, rim);
      ArcShape arc{g.at_reflection(centre), R / std::abs(b), 0, 0, style};
      double from = b > 0 ? at_rim : at_minus_one;
      double to = b > 0 ? at_minus_one : at_rim;
      arc.start = from;
      arc.end = to < from ? to + 2 * std::numbers::pi : to;
      d.arcs.push_back(arc);
    }
  }
}

std::vector<ElementPath> element_paths(const Network& network, Complex load, double F) {
  std::vector<ElementPath> paths;
  Complex Z = load;
  for (std::size_t s = 0; s < network.size(); ++s) {
    const NetworkSection& section = network[s];
    const Complex after = input_impedance(section_matrix(section, F), Z);
    ElementPath path{s, {}};
    int samples = kSamples;
    if (section.kind == K::SeriesLine) {
      double degrees = static_cast<double>(section.values.length) * kDegreesPerMetreMHz * F / kInchesPerMetre /
                       section.values.v;
      samples = kSamples * std::max(1, static_cast<int>(std::ceil(std::abs(degrees) / 180)));
    }
    for (int k = 0; k <= samples; ++k) {
      double t = static_cast<double>(k) / samples;
      Complex point;
      if (k == 0) {
        point = Z;
      } else if (k == samples) {
        point = after;
      } else if (is_series(section.kind)) {
        point = Z + t * (after - Z);
      } else if (is_shunt(section.kind)) {
        point = 1.0 / (1.0 / Z + t * (1.0 / after - 1.0 / Z));
      } else if (section.kind == K::SeriesLine) {
        NetworkSection part = section;
        part.values.length = static_cast<float>(t * section.values.length);
        point = input_impedance(section_matrix(part, F), Z);
      } else {  // transformer: the ratio grows from 1 to n
        point = Z * (1 + t * (static_cast<double>(section.values.n) - 1));
      }
      path.Z.push_back(point);
    }
    paths.push_back(std::move(path));
    Z = after;
  }
  return paths;
}

}  // namespace matchchart
