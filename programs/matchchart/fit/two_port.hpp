// A network of sections as a two-port in double precision: each section's
// chain (ABCD) matrix, their cascade from the source to the load, and what
// the cascade does to a load. Port 1 faces the source, port 2 the load. The
// program's pi and line constants are used, so the values agree with the
// section arithmetic to float rounding; parts may carry a finite Q.
#pragma once

#include <array>
#include <limits>

#include "portable_math/complex.hpp"
#include "programs/matchchart/fit/network.hpp"

namespace matchchart {

using Complex = portable_math::Complex;

/// Quality factors of the reactive parts: each inductor and capacitor gets
/// a series resistance |X|/Q. Infinity is an ideal part.
struct PartQ {
  double QL = std::numeric_limits<double>::infinity();
  double QC = std::numeric_limits<double>::infinity();
};

/// [[A, B], [C, D]]: V1 = A V2 + B I2, I1 = C V2 + D I2.
struct ChainMatrix {
  Complex A{1, 0}, B{0, 0}, C{0, 0}, D{1, 0};
};

ChainMatrix operator*(const ChainMatrix& first, const ChainMatrix& second);

/// A section's values in double precision, for a search that must not see
/// the steps of 32-bit values.
struct PreciseValues {
  double C = 0, L = 0, Zl = 0, v = 0, length = 0, n = 0, R = 0;
  char stub = 'S';
};
PreciseValues precise_values(const SectionValues& values);

/// The section's chain matrix at `F` MHz. A line is lossless; a transformer
/// of impedance ratio n has the turns ratio sqrt(n).
ChainMatrix section_matrix(const NetworkSection& section, double F, PartQ q = {});
ChainMatrix section_matrix(SectionKind kind, const PreciseValues& values, double F, PartQ q = {});

/// The whole network, the source-side section first in the product.
ChainMatrix network_matrix(const Network& network, double F, PartQ q = {});

/// The impedance at port 1 with `load` on port 2: (A Z + B) / (C Z + D).
Complex input_impedance(const ChainMatrix& m, Complex load);

/// S11, S21, S12, S22 against a real reference `Z0` at both ports.
struct Scattering {
  Complex S11, S21, S12, S22;
};
Scattering scattering_of(const ChainMatrix& m, double Z0);

/// (Z - Z0) / (Z + Z0).
Complex reflection_of(Complex Z, double Z0);

}  // namespace matchchart
