// The element values are in the dialogue's units: w = pi * 2 * f with f in
// MHz, so w * L (uH) is ohms and w * C (pF) * 1e-6 siemens. The line's
// electrical length in degrees is length (in) * 1.2 * f / 39.37 / v.
#include "programs/matchchart/fit/two_port.hpp"

#include <cmath>

#include "portable_math/elementary.hpp"
#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {
namespace {

using K = SectionKind;

constexpr double kProgramPi = static_cast<double>(kPi);

ChainMatrix series(Complex Z) { return {{1, 0}, Z, {0, 0}, {1, 0}}; }
ChainMatrix shunt(Complex Y) { return {{1, 0}, {0, 0}, Y, {1, 0}}; }

// Works out part impedances at one angular frequency. Taking |X| keeps the loss resistance
// positive although a capacitor's X is negative; with infinite Q it is 0 for any finite X.
struct Parts {
  double w;
  PartQ q;
  Complex inductor(double L) const {
    double X = w * L;
    return {std::abs(X) / q.QL, X};
  }
  Complex capacitor(double C) const {
    // With C = 0 this is minus infinity, and an ideal Q then makes the resistance infinity over
    // infinity, a NaN that carries on into the matrix.
    double X = -1 / (w * C * kMicro);
    return {std::abs(X) / q.QC, X};
  }
  Complex parallel(Complex a, Complex b) const { return a * b / (a + b); }
};

double line_radians(const PreciseValues& s, double F) {
  // For example, 39.37 inches at 100 MHz with v = 1 is 120 degrees.
  double degrees = s.length * kDegreesPerMetreMHz * F / kInchesPerMetre / s.v;
  return degrees * kProgramPi / 180;
}

}  // namespace

ChainMatrix operator*(const ChainMatrix& a, const ChainMatrix& b) {
  return {a.A * b.A + a.B * b.C, a.A * b.B + a.B * b.D, a.C * b.A + a.D * b.C, a.C * b.B + a.D * b.D};
}

// The values are matched by position, so their order must follow the fields of PreciseValues; two
// swapped numbers would still compile.
PreciseValues precise_values(const SectionValues& s) {
  return {s.C, s.L, s.Zl, s.v, s.length, s.n, s.R, s.stub};
}

ChainMatrix section_matrix(const NetworkSection& section, double F, PartQ q) {
  return section_matrix(section.kind, precise_values(section.values), F, q);
}

ChainMatrix section_matrix(SectionKind kind, const PreciseValues& s, double F, PartQ q) {
  Parts parts{kProgramPi * 2 * F, q};
  const Complex j(0, 1);
  switch (kind) {
    case K::SeriesC: return series(parts.capacitor(s.C));
    case K::SeriesL: return series(parts.inductor(s.L));
    case K::SeriesTunedSeriesLC: return series(parts.inductor(s.L) + parts.capacitor(s.C));
    case K::SeriesTunedParallelLC: return series(parts.parallel(parts.inductor(s.L), parts.capacitor(s.C)));
    case K::SeriesLine: {
      double theta = line_radians(s, F);
      double Zl = s.Zl;
      return {{portable_math::cos(theta), 0}, j * Zl * portable_math::sin(theta), j * portable_math::sin(theta) / Zl, {portable_math::cos(theta), 0}};
    }
    case K::ShuntC: return shunt(1.0 / parts.capacitor(s.C));
    case K::ShuntL: return shunt(1.0 / parts.inductor(s.L));
    case K::ShuntTunedSeriesLC: return shunt(1.0 / (parts.inductor(s.L) + parts.capacitor(s.C)));
    case K::ShuntTunedParallelLC:
      // Summed admittances stay finite at resonance, where parallel() would divide by zero for
      // ideal parts.
      return shunt(1.0 / parts.inductor(s.L) + 1.0 / parts.capacitor(s.C));
    case K::ShuntLine: {
      // A shorted stub is j Zl tan(theta), an open one -j Zl cot(theta).
      double theta = line_radians(s, F);
      double Zl = s.Zl;
      // Any letter but 'O' counts as shorted. At 45 degrees and Zl = 50, Y is j0.02 open and
      // -j0.02 shorted.
      Complex Y = s.stub == 'O' ? j * portable_math::tan(theta) / Zl : -j / (Zl * portable_math::tan(theta));
      return shunt(Y);
    }
    case K::Transformer: {
      // With n = 4, turns is 2 and a load Z is seen as 2Z / 0.5 = 4Z.
      double turns = std::sqrt(s.n);
      return {{turns, 0}, {0, 0}, {0, 0}, {1 / turns, 0}};
    }
    case K::SeriesR: return series({s.R, 0});
    case K::ShuntR: return shunt({1 / s.R, 0});
  }
  // Reached only by a kind outside the cases above; the default matrix is the identity, which
  // leaves a load unchanged.
  return {};
}

ChainMatrix network_matrix(const Network& network, double F, PartQ q) {
  // Starts as the identity, so an empty network is a plain through. Sections are listed from the
  // load, hence the reverse walk: matrix products do not commute.
  ChainMatrix m;
  for (auto s = network.rbegin(); s != network.rend(); ++s) m = m * section_matrix(*s, F, q);
  return m;
}

Complex input_impedance(const ChainMatrix& m, Complex load) { return (m.A * load + m.B) / (m.C * load + m.D); }

Scattering scattering_of(const ChainMatrix& m, double Z0) {
  // The usual conversion for equal real references at both ports.
  const Complex d = m.A + m.B / Z0 + m.C * Z0 + m.D;
  // Finite section matrices have determinant 1 (cos² + sin² for a line), so S12 equals S21 to
  // rounding.
  const Complex det = m.A * m.D - m.B * m.C;
  return {(m.A + m.B / Z0 - m.C * Z0 - m.D) / d, 2.0 / d, 2.0 * det / d, (-m.A + m.B / Z0 - m.C * Z0 + m.D) / d};
}

// Gives 0 for Z = Z0 and -1 for a short.
Complex reflection_of(Complex Z, double Z0) { return (Z - Z0) / (Z + Z0); }

}  // namespace matchchart
