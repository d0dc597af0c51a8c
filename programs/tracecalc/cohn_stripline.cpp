// The moduli tanh(a)·tanh(c) and tanh(a)·coth(c) of the pair (a = pi·W/(2b),
// c = pi·(W + S)/(2b)) come close to 1 for wide strips, so their
// complements are formed from 1 - k = cosh(c - a)/(cosh a·cosh c) and
// sinh(c - a)/(cosh a·sinh c), written with exponentials that cannot
// overflow, rather than from sqrt(1 - k²).
#include "programs/tracecalc/cohn_stripline.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "programs/tracecalc/elliptic_ratio.hpp"
#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

namespace {

void require(bool holds, const char* message) {
  if (!holds) throw std::domain_error(message);
}

void require_line(double W, double b, double er) {
  require(W > 0, "the strip width must be positive");
  require(b > 0, "the ground-plane spacing must be positive");
  require(er >= 1, "the permittivity must be at least 1");
}

/// eta0/(4·sqrt(er))·K(k')/K(k) from k and 1 - k (0 < k < 1).
Real64 impedance_of_modulus(double k, double one_minus_k, double er) {
  const double kp = std::sqrt(one_minus_k * (1.0 + k));
  return kFreeSpaceImpedance / (4.0 * std::sqrt(er)) * elliptic_ratio(Real64(kp), Real64(k));
}

}  // namespace

Real64 cohn_stripline(Real64 W, Real64 b, Real64 er) {
  require_line(W.value(), b.value(), er.value());
  const double a = kPi * W.value() / (2.0 * b.value());
  // k = sech a, k' = tanh a.
  const double k = 2.0 * std::exp(-a) / (1.0 + std::exp(-2.0 * a));
  const double kp = -std::expm1(-2.0 * a) / (1.0 + std::exp(-2.0 * a));
  return kFreeSpaceImpedance / (4.0 * std::sqrt(er.value())) * elliptic_ratio(Real64(k), Real64(kp));
}

StriplinePair cohn_coupled_stripline(Real64 W, Real64 S, Real64 b, Real64 er) {
  require_line(W.value(), b.value(), er.value());
  require(S.value() > 0, "the gap must be positive");
  const double a = kPi * W.value() / (2.0 * b.value());
  const double c = kPi * (W.value() + S.value()) / (2.0 * b.value());
  const double ta = std::tanh(a), tc = std::tanh(c);
  // 1 - tanh a·tanh c = cosh(c - a)/(cosh a·cosh c); 1 - tanh a/tanh c =
  // sinh(c - a)/(cosh a·sinh c); in exponentials of -a, -c and -(c - a).
  const double ea = std::exp(-2.0 * a), ec = std::exp(-2.0 * c), ed = std::exp(-2.0 * (c - a));
  const double even_rest = 2.0 * std::exp(-2.0 * a) * (1.0 + ed) / ((1.0 + ea) * (1.0 + ec));
  const double odd_rest = 2.0 * std::exp(-2.0 * a) * (-std::expm1(-2.0 * (c - a))) / ((1.0 + ea) * (-std::expm1(-2.0 * c)));
  StriplinePair pair;
  pair.Zoe = impedance_of_modulus(ta * tc, even_rest, er.value());
  pair.Zoo = impedance_of_modulus(ta / tc, odd_rest, er.value());
  return pair;
}

StriplinePair cohn_thick_coupled_stripline(Real64 W, Real64 S, Real64 b, Real64 t, Real64 er) {
  require_line(W.value(), b.value(), er.value());
  require(S.value() > 0, "the gap must be positive");
  require(t.value() >= 0 && t.value() < b.value(),
          "the strip thickness must be from 0 to below the ground-plane spacing");
  const double B = b.value(), T = t.value();
  const double x = T / B;
  // The fringing capacitance of a semi-infinite plate of thickness t
  // (2·ln 2 at t = 0), in units of eps0·er.
  const double Cf = 2.0 * std::log((2.0 - x) / (1.0 - x)) -
                    (x > 0 ? x * std::log(x * (2.0 - x) / ((1.0 - x) * (1.0 - x))) : 0.0);
  const double theta = kPi * S.value() / (2.0 * B);
  const double Ae = 1.0 + std::log1p(std::tanh(theta)) / std::log(2.0);
  const double Ao = 1.0 + std::log1p(1.0 / std::tanh(theta)) / std::log(2.0);
  const double scale = kFreeSpaceImpedance / 4.0 * (B - T) / std::sqrt(er.value());
  StriplinePair pair;
  pair.Zoe = scale / (W.value() + B * Cf / (2.0 * kPi) * Ae);
  pair.Zoo = scale / (W.value() + B * Cf / (2.0 * kPi) * Ao);
  return pair;
}

std::vector<std::string> cohn_thick_validity_notes(double W, double S, double b, double t) {
  std::vector<std::string> notes;
  if (t > 0 && S < 10 * t) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "S/t = %.3g is below 10, where Cohn's thick coupled-strip form is up to 9 %% high in Zoo (it leaves "
                  "out the field between the strips' sides); use --verify or tracecalc solve", S / t);
    notes.push_back(text);
  }
  if (W / (b - t) < 0.35) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "W/(H - t) = %.3g is below 0.35, where Cohn's thick coupled-strip form holds", W / (b - t));
    notes.push_back(text);
  }
  return notes;
}

}  // namespace tracecalc
