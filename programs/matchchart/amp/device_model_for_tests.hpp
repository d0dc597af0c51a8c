// A small-signal FET of the tests' own, written as two-port Touchstone text
// in any parameter set, number format, data order, version and reference,
// with a noise block. The model is the usual intrinsic FET (Cgs with its
// charging resistance Ri, Cgd, gm delayed by tau, Rds and Cds) with a
// common source inductance Ls; its Y-matrix is worked with std::complex and
// every other parameter set from Y by the textbook formulas, apart from the
// code under test.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "number_text/number_text.hpp"

namespace matchchart::amp::testing {

using C = std::complex<double>;

struct Matrix2 {
  C a11, a12, a21, a22;
};

inline Matrix2 inverse2(const Matrix2& m) {
  C d = m.a11 * m.a22 - m.a12 * m.a21;
  return {m.a22 / d, -m.a12 / d, -m.a21 / d, m.a11 / d};
}

/// The FET's Z-matrix at f GHz, ohms.
inline Matrix2 fet_impedances(double f_GHz) {
  const double w = 2 * std::numbers::pi * f_GHz * 1e9;
  const double Cgs = 0.3e-12, Ri = 5, Cgd = 0.03e-12, gm = 0.04, tau = 3e-12, Rds = 300, Cds = 0.1e-12, Ls = 0.1e-9;
  const C j(0, 1);
  const C gate = j * w * Cgs / (1.0 + j * w * Cgs * Ri);
  const C transfer = gm * std::exp(-j * w * tau) / (1.0 + j * w * Cgs * Ri);
  Matrix2 Y{gate + j * w * Cgd, -j * w * Cgd, transfer - j * w * Cgd, 1.0 / Rds + j * w * (Cds + Cgd)};
  Matrix2 Z = inverse2(Y);
  const C zs = j * w * Ls;  // in the common lead: added to every element
  return {Z.a11 + zs, Z.a12 + zs, Z.a21 + zs, Z.a22 + zs};
}

/// S against R at both ports from Y (Pozar, Table 4.2, with Y0 = 1/R).
inline Matrix2 s_of_y(const Matrix2& y, double R) {
  const double Y0 = 1 / R;
  const C d = (y.a11 + Y0) * (y.a22 + Y0) - y.a12 * y.a21;
  return {((Y0 - y.a11) * (Y0 + y.a22) + y.a12 * y.a21) / d, -2.0 * y.a12 * Y0 / d, -2.0 * y.a21 * Y0 / d,
          ((Y0 + y.a11) * (Y0 - y.a22) + y.a12 * y.a21) / d};
}

inline Matrix2 fet_scattering(double f_GHz, double R) { return s_of_y(inverse2(fet_impedances(f_GHz)), R); }

/// The noise parameters written for f GHz: NFmin dB, |Gamma_opt|, its angle
/// in degrees and Rn in ohms, all against 50 ohms.
struct FetNoise {
  double NFmin_dB, magnitude, degrees, Rn;
};
inline FetNoise fet_noise(double f_GHz) {
  return {0.3 + 0.08 * f_GHz, 0.8 - 0.04 * f_GHz, 10 + 15 * f_GHz, 15 - f_GHz};
}

struct FileForm {
  char parameter = 'S';       ///< S, Y, Z, H or G
  const char* format = "RI";  ///< RI, MA or DB
  int version = 1;
  bool order_12_21 = false;   ///< version 2 only
  double R = 50;
};

inline std::string number(double x) { return number_text::shortest(x); }

/// The file: frequencies 1 to 6 GHz in steps of 0.5 GHz, noise at 1 to 6
/// GHz in steps of 1 GHz.
inline std::string fet_file(const FileForm& form) {
  std::string out = "! a FET of the tests\n";
  if (form.version == 2) out += "[Version] 2.0\n";
  out += std::string("# GHz ") + form.parameter + " " + form.format + " R " + number(form.R) + "\n";
  if (form.version == 2) {
    out += "[Number of Ports] 2\n[Two-Port Data Order] ";
    out += form.order_12_21 ? "12_21\n" : "21_12\n";
    out += "[Network Data]\n";
  }
  // Version 1 holds Y, Z, H and G normalised to R; version 2 in ohms and siemens.
  const double R = form.version == 1 ? form.R : 1;
  for (int k = 0; k <= 10; ++k) {
    const double f = 1 + 0.5 * k;
    Matrix2 Z = fet_impedances(f), Y = inverse2(Z), m;
    switch (form.parameter) {
      case 'S': m = s_of_y(Y, form.R); break;
      case 'Z': m = {Z.a11 / R, Z.a12 / R, Z.a21 / R, Z.a22 / R}; break;
      case 'Y': m = {Y.a11 * R, Y.a12 * R, Y.a21 * R, Y.a22 * R}; break;
      case 'H': m = {1.0 / Y.a11 / R, -Y.a12 / Y.a11, Y.a21 / Y.a11, (Y.a11 * Y.a22 - Y.a12 * Y.a21) / Y.a11 * R}; break;
      default:  m = {(Y.a11 * Y.a22 - Y.a12 * Y.a21) / Y.a22 * R, Y.a12 / Y.a22, -Y.a21 / Y.a22, 1.0 / Y.a22 / R}; break;
    }
    out += number(f);
    const C second = form.order_12_21 ? m.a12 : m.a21, third = form.order_12_21 ? m.a21 : m.a12;
    for (C c : {m.a11, second, third, m.a22}) {
      const std::string format = form.format;
      if (format == "RI") out += " " + number(c.real()) + " " + number(c.imag());
      else if (format == "MA") out += " " + number(std::abs(c)) + " " + number(std::arg(c) * 180 / std::numbers::pi);
      else out += " " + number(20 * std::log10(std::abs(c))) + " " + number(std::arg(c) * 180 / std::numbers::pi);
    }
    out += "\n";
  }
  if (form.version == 2) out += "[Noise Data]\n";
  for (int f = 1; f <= 6; ++f) {
    FetNoise n = fet_noise(f);
    // Gamma_opt against the file's R: the 50-ohm source reflection seen against R.
    C G = std::polar(n.magnitude, n.degrees * std::numbers::pi / 180);
    C Zs = 50.0 * (1.0 + G) / (1.0 - G);
    C GR = (Zs - form.R) / (Zs + form.R);
    out += number(f) + " " + number(n.NFmin_dB) + " " + number(std::abs(GR)) + " " +
           number(std::arg(GR) * 180 / std::numbers::pi) + " " + number(n.Rn / form.R) + "\n";
  }
  if (form.version == 2) out += "[End]\n";
  return out;
}

}  // namespace matchchart::amp::testing
