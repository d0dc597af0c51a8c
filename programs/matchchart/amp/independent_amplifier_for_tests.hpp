// The whole amplifier worked apart from the code under test, for the fit's
// tests: std::complex chain matrices of series-L and shunt-C sections (SI
// units), the device's chain matrix from its S-parameters (Pozar, Table
// 4.2), the cascade source -> input network -> device -> output network ->
// load, its GT as |S21|^2 and the stability margins of the terminations.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "programs/matchchart/amp/device_model_for_tests.hpp"

namespace matchchart::amp::testing {

struct Chain {
  C A{1}, B{0}, Cc{0}, D{1};
};
inline Chain operator*(const Chain& a, const Chain& b) {
  return {a.A * b.A + a.B * b.Cc, a.A * b.B + a.B * b.D, a.Cc * b.A + a.D * b.Cc, a.Cc * b.B + a.D * b.D};
}
inline Chain series(C Z) { return {1.0, Z, 0.0, 1.0}; }
inline Chain shunt(C Y) { return {1.0, 0.0, Y, 1.0}; }

inline Chain chain_of_s(const Matrix2& S, double Z0) {
  const C d = 2.0 * S.a21;
  return {((1.0 + S.a11) * (1.0 - S.a22) + S.a12 * S.a21) / d, Z0 * ((1.0 + S.a11) * (1.0 + S.a22) - S.a12 * S.a21) / d,
          ((1.0 - S.a11) * (1.0 - S.a22) - S.a12 * S.a21) / (d * Z0), ((1.0 - S.a11) * (1.0 + S.a22) + S.a12 * S.a21) / d};
}

/// A shunt-C then series-L network, from the 50-ohm end toward the device:
/// C in farads across the 50-ohm end, L in henries in series toward the device.
struct LNetwork {
  double C = 0;
  double L = 0;
};

/// The physical chain matrices: the input network from the source, the
/// output network from the device.
inline Chain input_chain(const LNetwork& n, double w) { return shunt(C(0, w * n.C)) * series(C(0, w * n.L)); }
inline Chain output_chain(const LNetwork& n, double w) { return series(C(0, w * n.L)) * shunt(C(0, w * n.C)); }

struct AmplifierFigures {
  double GT_dB = 0;
  double margin = 0;  ///< the smaller of 1 - |Gamma_out| and 1 - |Gamma_in|
  Matrix2 S;          ///< of the whole amplifier
};

inline AmplifierFigures amplifier(const Matrix2& device, const LNetwork& in, const LNetwork& out, double f_Hz, double Z0) {
  const double w = 2 * std::numbers::pi * f_Hz;
  const Chain i = input_chain(in, w), o = output_chain(out, w);
  // The terminations the device sees: into the input network's device end
  // with Z0 at the source, into the output network with Z0 at the load.
  const C Zs = (i.D * Z0 + i.B) / (i.Cc * Z0 + i.A), Zl = (o.A * Z0 + o.B) / (o.Cc * Z0 + o.D);
  const C GS = (Zs - Z0) / (Zs + Z0), GL = (Zl - Z0) / (Zl + Z0);
  const C in_reflection = device.a11 + device.a12 * device.a21 * GL / (1.0 - device.a22 * GL);
  const C out_reflection = device.a22 + device.a12 * device.a21 * GS / (1.0 - device.a11 * GS);
  const Chain t = i * chain_of_s(device, Z0) * o;
  const C den = t.A + t.B / Z0 + t.Cc * Z0 + t.D;
  AmplifierFigures f;
  f.S = {(t.A + t.B / Z0 - t.Cc * Z0 - t.D) / den, 2.0 * (t.A * t.D - t.B * t.Cc) / den, 2.0 / den,
         (-t.A + t.B / Z0 - t.Cc * Z0 + t.D) / den};
  f.GT_dB = 10 * std::log10(std::norm(f.S.a21));
  f.margin = std::min(1 - std::abs(in_reflection), 1 - std::abs(out_reflection));
  return f;
}

}  // namespace matchchart::amp::testing
