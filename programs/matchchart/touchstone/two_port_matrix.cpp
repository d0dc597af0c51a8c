// Every conversion works on normalised matrices: z = R^-1/2 Z R^-1/2,
// y = R^1/2 Y R^1/2, and for H and G the mixed scaling of their mixed
// units; then S = (z - 1)(z + 1)^-1 and its relatives, written out for 2x2.
// The H formulas are those of the table in Pozar, Microwave Engineering,
// 4th ed., sec. 4.4 (Table 4.2) with Z0 = 1; G is H with the ports swapped.
#include "programs/matchchart/touchstone/two_port_matrix.hpp"

#include <cmath>

namespace matchchart::touchstone {
namespace {

// Converts a two-port's matrix between S and the Z, Y, H, G and chain forms, and moves S to new
// references. On the way to S, elements are first scaled by the references and then put through a
// formula for references of 1; on the way back, the formula comes first and the scaling after. Z
// and Y share the cayley pair, H and G share the normalised h pair, and the chain matrix has its
// own formulas. A zero divisor or a result that is not finite travels up as an empty optional. The
// functions keep no state.
std::optional<TwoPortMatrix> finite(const TwoPortMatrix& m) {
  if (!is_finite(m)) return std::nullopt;
  return m;
}

// Renumbers the ports: row and column 1 trade places with row and column 2. Applying it twice
// gives the matrix back, which s_from_g and g_from_s rely on.
TwoPortMatrix swapped(const TwoPortMatrix& m) { return {m.p22, m.p21, m.p12, m.p11}; }

/// S of normalised h (Z0 = 1).
std::optional<TwoPortMatrix> s_of_normal_h(const TwoPortMatrix& h) {
  const Complex D = (1.0 + h.p11) * (1.0 + h.p22) - h.p12 * h.p21;
  // Catches only an exact zero, such as h11 = -1 with h12 = 0. A tiny D still divides, and finite
  // then refuses the result if it overflowed.
  if (D == Complex(0, 0)) return std::nullopt;
  return finite({((h.p11 - 1.0) * (h.p22 + 1.0) - h.p12 * h.p21) / D, 2.0 * h.p12 / D, -2.0 * h.p21 / D,
                 ((1.0 + h.p11) * (1.0 - h.p22) + h.p12 * h.p21) / D});
}

/// Normalised h of S: the inverse of s_of_normal_h.
std::optional<TwoPortMatrix> normal_h_of_s(const TwoPortMatrix& S) {
  const Complex D = (1.0 - S.p11) * (1.0 + S.p22) + S.p12 * S.p21;
  if (D == Complex(0, 0)) return std::nullopt;
  return finite({((1.0 + S.p11) * (1.0 + S.p22) - S.p12 * S.p21) / D, 2.0 * S.p12 / D, -2.0 * S.p21 / D,
                 ((1.0 - S.p11) * (1.0 - S.p22) - S.p12 * S.p21) / D});
}

const TwoPortMatrix kIdentity{{1, 0}, {0, 0}, {0, 0}, {1, 0}};

TwoPortMatrix plus(const TwoPortMatrix& a, const TwoPortMatrix& b) {
  return {a.p11 + b.p11, a.p12 + b.p12, a.p21 + b.p21, a.p22 + b.p22};
}
TwoPortMatrix minus(const TwoPortMatrix& a, const TwoPortMatrix& b) {
  return {a.p11 - b.p11, a.p12 - b.p12, a.p21 - b.p21, a.p22 - b.p22};
}

/// diag(a1, a2) m diag(b1, b2).
TwoPortMatrix scaled(const TwoPortMatrix& m, double a1, double a2, double b1, double b2) {
  // Takes the diagonals as separate left and right factors because renormalise needs K on one side
  // and its inverse on the other; the Z and Y conversions pass the same pair twice.
  return {m.p11 * (a1 * b1), m.p12 * (a1 * b2), m.p21 * (a2 * b1), m.p22 * (a2 * b2)};
}

/// (x - 1)(x + 1)^-1, the S of a normalised impedance matrix.
std::optional<TwoPortMatrix> cayley(const TwoPortMatrix& x) {
  std::optional<TwoPortMatrix> inv = inverse(plus(x, kIdentity));
  if (!inv) return std::nullopt;
  // For a shunt of 50 ohms against 50, x is all ones: x + 1 = [[2, 1], [1, 2]] has determinant 3,
  // and the product is [[-1, 2], [2, -1]] / 3, so S11 = -1/3 and S21 = 2/3.
  return finite(minus(x, kIdentity) * *inv);
}

/// (1 - S)^-1 (1 + S), the normalised impedance matrix of S.
std::optional<TwoPortMatrix> inverse_cayley(const TwoPortMatrix& S) {
  std::optional<TwoPortMatrix> inv = inverse(minus(kIdentity, S));
  if (!inv) return std::nullopt;
  return finite(*inv * plus(kIdentity, S));
}

}  // namespace

// Order matters: for chain matrices, a is the network on the input side and b the one after it.
TwoPortMatrix operator*(const TwoPortMatrix& a, const TwoPortMatrix& b) {
  return {a.p11 * b.p11 + a.p12 * b.p21, a.p11 * b.p12 + a.p12 * b.p22, a.p21 * b.p11 + a.p22 * b.p21,
          a.p21 * b.p12 + a.p22 * b.p22};
}

Complex determinant(const TwoPortMatrix& m) { return m.p11 * m.p22 - m.p12 * m.p21; }

std::optional<TwoPortMatrix> inverse(const TwoPortMatrix& m) {
  const Complex d = determinant(m);
  // Only an exactly singular matrix stops here; a nearly singular one passes as long as its
  // inverse stays finite.
  if (d == Complex(0, 0)) return std::nullopt;
  return finite({m.p22 / d, -m.p12 / d, -m.p21 / d, m.p11 / d});
}

bool is_finite(const TwoPortMatrix& m) {
  for (Complex c : {m.p11, m.p12, m.p21, m.p22})
    if (!std::isfinite(c.real()) || !std::isfinite(c.imag())) return false;
  return true;
}

std::optional<TwoPortMatrix> s_from_z(const TwoPortMatrix& Z, References r) {
  const double a1 = 1 / std::sqrt(r.R1), a2 = 1 / std::sqrt(r.R2);
  return cayley(scaled(Z, a1, a2, a1, a2));
}

std::optional<TwoPortMatrix> s_from_y(const TwoPortMatrix& Y, References r) {
  // S = (1 - y)(1 + y)^-1 = -cayley(y).
  const double a1 = std::sqrt(r.R1), a2 = std::sqrt(r.R2);
  std::optional<TwoPortMatrix> c = cayley(scaled(Y, a1, a2, a1, a2));
  if (!c) return std::nullopt;
  // Negating finite elements keeps them finite, so no second check is needed.
  return TwoPortMatrix{-c->p11, -c->p12, -c->p21, -c->p22};
}

std::optional<TwoPortMatrix> s_from_h(const TwoPortMatrix& H, References r) {
  // h12 is a ratio of voltages and h21 one of currents, and both normalise by sqrt(R2/R1). With
  // equal references the root is 1 and only h11 and h22 change.
  const double root = std::sqrt(r.R2 / r.R1);
  return s_of_normal_h({H.p11 / r.R1, H.p12 * root, H.p21 * root, H.p22 * r.R2});
}

std::optional<TwoPortMatrix> s_from_g(const TwoPortMatrix& G, References r) {
  // G of the network is H of the network turned round.
  std::optional<TwoPortMatrix> s = s_from_h(swapped(G), {r.R2, r.R1});
  if (!s) return std::nullopt;
  return swapped(*s);
}

std::optional<TwoPortMatrix> s_from_chain(const TwoPortMatrix& m, References r) {
  const double root = std::sqrt(r.R2 / r.R1), both = std::sqrt(r.R1 * r.R2);
  // For a series 100 ohms against 50 and 50: a = 1, b = 100/50 = 2, c = 0, d = 1, so den = 4, S11
  // = (1 + 2 - 0 - 1)/4 = 1/2 and S21 = 2/4 = 1/2.
  const Complex a = m.p11 * root, b = m.p12 / both, c = m.p21 * both, d = m.p22 / root;
  const Complex den = a + b + c + d;
  if (den == Complex(0, 0)) return std::nullopt;
  return finite({(a + b - c - d) / den, 2.0 * (a * d - b * c) / den, 2.0 / den, (-a + b - c + d) / den});
}

std::optional<TwoPortMatrix> z_from_s(const TwoPortMatrix& S, References r) {
  std::optional<TwoPortMatrix> z = inverse_cayley(S);
  if (!z) return std::nullopt;
  const double a1 = std::sqrt(r.R1), a2 = std::sqrt(r.R2);
  return finite(scaled(*z, a1, a2, a1, a2));
}

std::optional<TwoPortMatrix> y_from_s(const TwoPortMatrix& S, References r) {
  // With -S in place of S, inverse_cayley gives (1 + S)^-1 (1 - S), which is the normalised
  // admittance matrix.
  std::optional<TwoPortMatrix> y = inverse_cayley({-S.p11, -S.p12, -S.p21, -S.p22});
  if (!y) return std::nullopt;
  const double a1 = 1 / std::sqrt(r.R1), a2 = 1 / std::sqrt(r.R2);
  return finite(scaled(*y, a1, a2, a1, a2));
}

std::optional<TwoPortMatrix> h_from_s(const TwoPortMatrix& S, References r) {
  std::optional<TwoPortMatrix> h = normal_h_of_s(S);
  if (!h) return std::nullopt;
  const double root = std::sqrt(r.R2 / r.R1);
  // Undoes the scaling of s_from_h element by element, so the two must be changed together.
  return finite({h->p11 * r.R1, h->p12 / root, h->p21 / root, h->p22 / r.R2});
}

std::optional<TwoPortMatrix> g_from_s(const TwoPortMatrix& S, References r) {
  std::optional<TwoPortMatrix> h = h_from_s(swapped(S), {r.R2, r.R1});
  if (!h) return std::nullopt;
  return swapped(*h);
}

std::optional<TwoPortMatrix> chain_from_s(const TwoPortMatrix& S, References r) {
  if (S.p21 == Complex(0, 0)) return std::nullopt;
  const Complex d21 = 2.0 * S.p21, dS = S.p12 * S.p21;
  const Complex a = ((1.0 + S.p11) * (1.0 - S.p22) + dS) / d21;
  const Complex b = ((1.0 + S.p11) * (1.0 + S.p22) - dS) / d21;
  const Complex c = ((1.0 - S.p11) * (1.0 - S.p22) - dS) / d21;
  const Complex d = ((1.0 - S.p11) * (1.0 + S.p22) + dS) / d21;
  const double root = std::sqrt(r.R2 / r.R1), both = std::sqrt(r.R1 * r.R2);
  // Undoes the scaling at the top of s_from_chain. A series 50 ohms, S11 = 1/3 and S21 = 2/3, has
  // b = (16/9 - 4/9)/(4/3) = 1, which becomes B = 50 ohms.
  return finite({a / root, b * both, c / both, d * root});
}

std::optional<TwoPortMatrix> renormalise(const TwoPortMatrix& S, References from, References to) {
  // Equal references return S bit for bit, with no rounding and no finiteness check.
  if (from.R1 == to.R1 && from.R2 == to.R2) return S;
  const double G1 = (to.R1 - from.R1) / (to.R1 + from.R1), G2 = (to.R2 - from.R2) / (to.R2 + from.R2);
  const double k1 = (from.R1 + to.R1) / (2 * std::sqrt(from.R1 * to.R1));
  const double k2 = (from.R2 + to.R2) / (2 * std::sqrt(from.R2 * to.R2));
  const TwoPortMatrix shifted{S.p11 - G1, S.p12, S.p21, S.p22 - G2};
  const TwoPortMatrix fed{1.0 - G1 * S.p11, -G1 * S.p12, -G2 * S.p21, 1.0 - G2 * S.p22};
  std::optional<TwoPortMatrix> inv = inverse(fed);
  if (!inv) return std::nullopt;
  // A matched through taken from 50 and 50 to 50 and 100 ohms has G1 = 0, G2 = 1/3, k1 = 1 and k2
  // = 1.0607. The product is [[1/3, 1], [8/9, -1/3]], and the scaling brings both transmissions to
  // 0.9428, so a reciprocal network stays reciprocal.
  return finite(scaled(shifted * *inv, k1, k2, 1 / k1, 1 / k2));
}

}  // namespace matchchart::touchstone
