// A two-port's 2x2 matrix of complex numbers and the conversions between
// its parameter sets: S (against real references R1 and R2 at the ports),
// Z, Y, H, G and the chain (ABCD) matrix. Each conversion normalises to the
// references first (v = V/sqrt(R), i = I sqrt(R)), so one formula serves any
// pair; a conversion with no finite answer gives no value.
#pragma once

#include <optional>

#include "portable_math/complex.hpp"

namespace matchchart::touchstone {

using Complex = portable_math::Complex;

/// [[p11, p12], [p21, p22]].
struct TwoPortMatrix {
  Complex p11, p12, p21, p22;
};

TwoPortMatrix operator*(const TwoPortMatrix& a, const TwoPortMatrix& b);
Complex determinant(const TwoPortMatrix& m);
/// None where the determinant is 0 or the inverse is not finite.
std::optional<TwoPortMatrix> inverse(const TwoPortMatrix& m);
bool is_finite(const TwoPortMatrix& m);

/// The references of the two ports, ohms, each above 0.
struct References {
  double R1 = 50;
  double R2 = 50;
};

/// S from Z (ohms), Y (siemens), H (h11 ohms, h22 siemens), G (g11
/// siemens, g22 ohms) and the chain matrix (V1 = A V2 + B I2, I1 = C V2 + D
/// I2, I2 leaving port 2). Each is none where the network has no S-matrix.
std::optional<TwoPortMatrix> s_from_z(const TwoPortMatrix& Z, References r);
std::optional<TwoPortMatrix> s_from_y(const TwoPortMatrix& Y, References r);
std::optional<TwoPortMatrix> s_from_h(const TwoPortMatrix& H, References r);
std::optional<TwoPortMatrix> s_from_g(const TwoPortMatrix& G, References r);
std::optional<TwoPortMatrix> s_from_chain(const TwoPortMatrix& chain, References r);

/// The inverse conversions, for tests and for writing files.
std::optional<TwoPortMatrix> z_from_s(const TwoPortMatrix& S, References r);
std::optional<TwoPortMatrix> y_from_s(const TwoPortMatrix& S, References r);
std::optional<TwoPortMatrix> h_from_s(const TwoPortMatrix& S, References r);
std::optional<TwoPortMatrix> g_from_s(const TwoPortMatrix& S, References r);
/// None where S21 = 0 (a network with no transmission has no chain matrix).
std::optional<TwoPortMatrix> chain_from_s(const TwoPortMatrix& S, References r);

/// S against new references: with the waves a' = k (a - G b), b' = k (b - G a),
/// k = (R + R')/(2 sqrt(R R')), G = (R' - R)/(R' + R) at each port,
/// S' = K (S - G)(1 - G S)^-1 K^-1. None where 1 - G S is singular.
std::optional<TwoPortMatrix> renormalise(const TwoPortMatrix& S, References from, References to);

}  // namespace matchchart::touchstone
