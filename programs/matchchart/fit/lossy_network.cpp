// The section kinds in complex form; w = pi * 2 * f with the program's pi, f
// in MHz, so w * L (uH) and 1 / (w * C (pF) * 1e-6) are ohms as in the
// dialogue.
#include "programs/matchchart/fit/lossy_network.hpp"

#include <algorithm>
#include <cmath>

#include "portable_math/complex.hpp"
#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {
namespace {

using Complex = portable_math::Complex;
using K = SectionKind;

// Stands for a loss that has no figure, and is also where each point's loss starts.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The reactances of parts at one frequency, so an instance serves a single load point. With w in
// rad/us, w * L in uH comes out in ohms.
struct Parts {
  double w;
  PartQuality quality;
  // The loss resistance is |X|/QL: 1 uH at 10 MHz is 62.83 ohms, and a Q of 100 adds 0.628. An
  // infinite Q adds nothing.
  Complex inductor(double L) const {
    double X = w * L;
    return {std::abs(X) / quality.QL, X};
  }
  Complex capacitor(double C) const {
    double X = 1 / (w * C * 1e-6);
    return {std::abs(X) / quality.QC, -X};
  }
};

/// The reactance of a stub as the dialogue computes it.
double stub_reactance(const SectionValues& s, double f) {
  // Theta is in degrees. An 'O' stub is shifted by 90 because tan(90 + theta) is -cot(theta); any
  // other letter takes the plain tangent.
  double pi = kPi;
  double theta = f * s.length * 1.2 / 39.37 / s.v;
  return s.stub == 'O' ? portable_math::tan(pi * (90 + theta) / 180) * s.Zl : portable_math::tan(pi * theta / 180) * s.Zl;
}

}  // namespace

LossyAnswer evaluate_with_losses(const Network& network, const std::vector<LoadPoint>& points, double Z0,
                                 PartQuality quality) {
  LossyAnswer answer;
  for (const LoadPoint& p : points) {
    const double f = p.F;
    Parts parts{static_cast<double>(kPi) * 2 * f, quality};
    Complex Z(p.Z.R, p.Z.X);
    double kept = 1;  // power reaching the load over power entering
    // The same current flows through Z and the part, so the share of power passed on is the ratio
    // of resistances: 50 ohms behind 0.628 keeps 50/50.628, a loss of 0.054 dB.
    auto series = [&](Complex part) {
      Complex next = Z + part;
      kept *= Z.real() / next.real();
      Z = next;
    };
    // Both branches see the same voltage, so here the share is the ratio of conductances.
    auto shunt = [&](Complex part) {
      Complex Y = 1.0 / Z;
      Complex next = Y + 1.0 / part;
      kept *= Y.real() / next.real();
      Z = 1.0 / next;
    };
    for (const NetworkSection& section : network) {
      const SectionValues& s = section.values;
      switch (section.kind) {
        case K::SeriesC: series(parts.capacitor(s.C)); break;
        case K::SeriesL: series(parts.inductor(s.L)); break;
        case K::SeriesTunedSeriesLC: series(parts.inductor(s.L) + parts.capacitor(s.C)); break;
        case K::SeriesTunedParallelLC:
          series(1.0 / (1.0 / parts.inductor(s.L) + 1.0 / parts.capacitor(s.C)));
          break;
        // The line is lossless: it transforms Z but leaves kept alone.
        case K::SeriesLine: {
          double theta = s.length * 1.2 * f / 39.37 / s.v * static_cast<double>(kPi) / 180;
          Complex j(0, 1);
          double t = portable_math::tan(theta);
          Z = static_cast<double>(s.Zl) * (Z + j * static_cast<double>(s.Zl) * t) /
              (static_cast<double>(s.Zl) + j * Z * t);
          break;
        }
        case K::ShuntC: shunt(parts.capacitor(s.C)); break;
        case K::ShuntL: shunt(parts.inductor(s.L)); break;
        case K::ShuntTunedSeriesLC: shunt(parts.inductor(s.L) + parts.capacitor(s.C)); break;
        case K::ShuntTunedParallelLC:
          shunt(1.0 / (1.0 / parts.inductor(s.L) + 1.0 / parts.capacitor(s.C)));
          break;
        case K::ShuntLine: shunt(Complex(0, stub_reactance(s, f))); break;
        // n multiplies the impedance itself, not its square, and no power is lost.
        case K::Transformer: Z *= static_cast<double>(s.n); break;
        case K::SeriesR: series(Complex(s.R, 0)); break;
        case K::ShuntR: shunt(Complex(s.R, 0)); break;
      }
    }
    LossyPoint point{f, Z.real(), Z.imag(), vswr_of(Z.real(), Z.imag(), Z0), kNaN};
    // An infinite VSWR wins the maximum below, where std::max would pass over a NaN.
    if (!std::isfinite(point.R) || !std::isfinite(point.X)) point.vswr = std::numeric_limits<double>::infinity();
    // A purely reactive load gives kept = 0, so its loss stays NaN.
    if (kept > 0 && std::isfinite(kept)) point.loss_dB = -10 * portable_math::log10(kept);
    answer.points.push_back(point);
  }
  answer.worst_vswr = 0;
  answer.worst_loss_dB = 0;
  for (const LossyPoint& p : answer.points) {
    answer.worst_vswr = std::max(answer.worst_vswr, p.vswr);
    // Tested on both sides so that one point without a figure makes the worst loss NaN for good,
    // whatever the order of the points.
    answer.worst_loss_dB = std::isnan(p.loss_dB) || std::isnan(answer.worst_loss_dB)
                               ? kNaN
                               : std::max(answer.worst_loss_dB, p.loss_dB);
  }
  return answer;
}

}  // namespace matchchart
