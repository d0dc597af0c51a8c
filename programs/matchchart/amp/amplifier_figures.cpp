// The formulas, with where each is derived:
//   Pozar, Microwave Engineering, 4th ed. (2012), ch. 12:
//     power gains GT, GA, GP and Gamma_in, Gamma_out        (12.5)-(12.13)
//     stability circles, their stable side                  (12.25)-(12.26), Fig. 12.5
//     K and |Delta|; mu                                      (12.28)-(12.30)
//     simultaneous conjugate match                           (12.39)-(12.40)
//     MAG, MSG                                               (12.41)-(12.42) and the text after
//     unilateral figure of merit                             (12.44)-(12.45)
//     operating and available gain circles                   sec. 12.3 ("Constant gain circles", bilateral case)
//     noise figure and noise circles                          (12.51)-(12.54)
//   Gonzalez, Microwave Transistor Amplifiers, 2nd ed. (1997), ch. 3-4:
//     the same stability, gain-circle and noise-circle results (3.6-3.8, 4.3).
//   Edwards and Sinsky, "A new criterion for linear 2-port stability using
//     geometrically derived parameters", IEEE Trans. MTT 40(12), 1992:
//     mu (load plane) and mu' (source plane); mu > 1 alone is unconditional
//     stability.
#include "programs/matchchart/amp/amplifier_figures.hpp"

#include <cmath>

#include "portable_math/elementary.hpp"

namespace matchchart::amp {
namespace {

using portable_math::abs;
using portable_math::conj;
using portable_math::norm;

bool finite(Complex c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

/// The stability circle of one plane: `Sii` is S11 for the source plane,
/// S22 for the load plane; `Sjj` the other; |Sjj| < 1 says the chart's centre
/// is stable (the far port then sees the near port's own reflection).
StabilityCircle plane_circle(Complex Sii, Complex Sjj, Complex Delta, double transfer) {
  StabilityCircle out;
  out.centre_stable = abs(Sjj) < 1;
  const double d = norm(Sii) - norm(Delta);
  if (d != 0) {
    Circle c{conj(Sii - Delta * conj(Sjj)) / d, transfer / std::abs(d)};
    if (finite(c.centre) && std::isfinite(c.radius)) {
      out.circle = c;
      const bool centre_inside = abs(c.centre) < c.radius;
      out.stable_inside = centre_inside == out.centre_stable;
    }
  }
  return out;
}

/// The conjugate-match reflection of one port: (B - sqrt(B^2 - 4|C|^2)) / (2C).
std::optional<Complex> matching_reflection(double B, Complex C) {
  const double root = B * B - 4 * norm(C);
  if (!(root >= 0)) return std::nullopt;
  if (abs(C) == 0) return Complex(0, 0);
  Complex G = (B - std::sqrt(root)) / (2.0 * C);
  if (!finite(G)) return std::nullopt;
  return G;
}

std::optional<Circle> gain_circle(const TwoPortMatrix& S, double G, Complex Sii, Complex Sjj) {
  const double g = G / norm(S.p21);
  const Complex Delta = S.p11 * S.p22 - S.p12 * S.p21;
  const double transfer = abs(S.p12 * S.p21);
  // 2 K |S12 S21| written out, so that a unilateral device needs no K.
  const double twice_K_transfer = 1 - norm(S.p11) - norm(S.p22) + norm(Delta);
  const double radicand = 1 - twice_K_transfer * g + transfer * transfer * g * g;
  const double denominator = 1 + g * (norm(Sii) - norm(Delta));
  if (!(radicand >= 0) || denominator == 0 || !std::isfinite(g)) return std::nullopt;
  Circle c{g * conj(Sii - Delta * conj(Sjj)) / denominator, std::sqrt(radicand) / std::abs(denominator)};
  if (!finite(c.centre) || !std::isfinite(c.radius)) return std::nullopt;
  return c;
}

std::optional<double> checked(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

Stability stability_of(const TwoPortMatrix& S) {
  Stability s;
  s.Delta = S.p11 * S.p22 - S.p12 * S.p21;
  const double transfer = abs(S.p12 * S.p21);
  if (transfer > 0) {
    double K = (1 - norm(S.p11) - norm(S.p22) + norm(s.Delta)) / (2 * transfer);
    if (std::isfinite(K)) s.K = K;
  }
  s.unilateral = transfer == 0;
  s.mu = checked((1 - norm(S.p11)) / (abs(S.p22 - s.Delta * conj(S.p11)) + transfer));
  s.mu_prime = checked((1 - norm(S.p22)) / (abs(S.p11 - s.Delta * conj(S.p22)) + transfer));
  // Unbounded mu: nothing depends on the termination, and the port's own
  // reflection decides (|S11| < 1 for the load plane).
  const bool load_plane = s.mu ? *s.mu > 1 : abs(S.p11) < 1;
  const bool source_plane = s.mu_prime ? *s.mu_prime > 1 : abs(S.p22) < 1;
  s.unconditional = load_plane && source_plane;
  if (!s.unilateral) {
    s.source = plane_circle(S.p11, S.p22, s.Delta, transfer);
    s.load = plane_circle(S.p22, S.p11, s.Delta, transfer);
  } else {
    s.source.centre_stable = abs(S.p22) < 1;
    s.load.centre_stable = abs(S.p11) < 1;
  }
  return s;
}

Complex input_reflection(const TwoPortMatrix& S, Complex GammaL) {
  return S.p11 + S.p12 * S.p21 * GammaL / (1.0 - S.p22 * GammaL);
}

Complex output_reflection(const TwoPortMatrix& S, Complex GammaS) {
  return S.p22 + S.p12 * S.p21 * GammaS / (1.0 - S.p11 * GammaS);
}

bool load_is_stable(const TwoPortMatrix& S, Complex GammaL) {
  Complex in = input_reflection(S, GammaL);
  return finite(in) && abs(in) < 1;
}

bool source_is_stable(const TwoPortMatrix& S, Complex GammaS) {
  Complex out = output_reflection(S, GammaS);
  return finite(out) && abs(out) < 1;
}

std::optional<GreatestGain> greatest_gain(const TwoPortMatrix& S, const Stability& stability) {
  const double ratio = abs(S.p21) / abs(S.p12);
  if (!std::isfinite(ratio)) return std::nullopt;
  if (stability.unconditional && stability.K && *stability.K >= 1) {
    const double K = *stability.K;
    return GreatestGain{ratio * (K - std::sqrt(K * K - 1)), true};
  }
  return GreatestGain{ratio, false};
}

std::optional<double> unilateral_gain_max(const TwoPortMatrix& S) {
  if (!(abs(S.p11) < 1 && abs(S.p22) < 1)) return std::nullopt;
  return checked(norm(S.p21) / ((1 - norm(S.p11)) * (1 - norm(S.p22))));
}

std::optional<ConjugateMatch> conjugate_match(const TwoPortMatrix& S, const Stability& stability) {
  if (!stability.unconditional) return std::nullopt;
  const double D = norm(stability.Delta);
  std::optional<Complex> GS =
      matching_reflection(1 + norm(S.p11) - norm(S.p22) - D, S.p11 - stability.Delta * conj(S.p22));
  std::optional<Complex> GL =
      matching_reflection(1 + norm(S.p22) - norm(S.p11) - D, S.p22 - stability.Delta * conj(S.p11));
  if (!GS || !GL || !(abs(*GS) < 1) || !(abs(*GL) < 1)) return std::nullopt;
  std::optional<double> GT = transducer_gain(S, *GS, *GL);
  if (!GT) return std::nullopt;
  return ConjugateMatch{*GS, *GL, *GT};
}

std::optional<double> transducer_gain(const TwoPortMatrix& S, Complex GammaS, Complex GammaL) {
  const Complex in = input_reflection(S, GammaL);
  return checked((1 - norm(GammaS)) * norm(S.p21) * (1 - norm(GammaL)) /
                 (norm(1.0 - GammaS * in) * norm(1.0 - S.p22 * GammaL)));
}

std::optional<double> available_gain(const TwoPortMatrix& S, Complex GammaS) {
  const Complex out = output_reflection(S, GammaS);
  return checked(norm(S.p21) * (1 - norm(GammaS)) / (norm(1.0 - S.p11 * GammaS) * (1 - norm(out))));
}

std::optional<double> operating_gain(const TwoPortMatrix& S, Complex GammaL) {
  const Complex in = input_reflection(S, GammaL);
  return checked(norm(S.p21) * (1 - norm(GammaL)) / (norm(1.0 - S.p22 * GammaL) * (1 - norm(in))));
}

std::optional<Circle> available_gain_circle(const TwoPortMatrix& S, double G) {
  return gain_circle(S, G, S.p11, S.p22);
}

std::optional<Circle> operating_gain_circle(const TwoPortMatrix& S, double G) {
  return gain_circle(S, G, S.p22, S.p11);
}

double noise_factor(const NoiseParameters& noise, double Z0, Complex GammaS) {
  const double Fmin = ratio_of_decibels(noise.NFmin_dB);
  return Fmin + 4 * noise.Rn / Z0 * norm(GammaS - noise.Gamma_opt) /
                    ((1 - norm(GammaS)) * norm(1.0 + noise.Gamma_opt));
}

std::optional<Circle> noise_circle(const NoiseParameters& noise, double Z0, double F) {
  const double Fmin = ratio_of_decibels(noise.NFmin_dB);
  if (!(F >= Fmin) || !(noise.Rn > 0)) return std::nullopt;
  const double N = (F - Fmin) / (4 * noise.Rn / Z0) * norm(1.0 + noise.Gamma_opt);
  const double radicand = N * (N + 1 - norm(noise.Gamma_opt));
  if (!(radicand >= 0)) return std::nullopt;
  Circle c{noise.Gamma_opt / (N + 1), std::sqrt(radicand) / (N + 1)};
  if (!finite(c.centre) || !std::isfinite(c.radius)) return std::nullopt;
  return c;
}

std::optional<UnilateralMerit> unilateral_merit(const TwoPortMatrix& S) {
  if (!(abs(S.p11) < 1 && abs(S.p22) < 1)) return std::nullopt;
  const double U = abs(S.p12) * abs(S.p21) * abs(S.p11) * abs(S.p22) / ((1 - norm(S.p11)) * (1 - norm(S.p22)));
  if (!std::isfinite(U)) return std::nullopt;
  UnilateralMerit m{U, 1 / ((1 + U) * (1 + U)), std::nullopt};
  if (U < 1) m.high = 1 / ((1 - U) * (1 - U));
  return m;
}

double decibels(double ratio) { return 10 * portable_math::log10(ratio); }
double ratio_of_decibels(double dB) { return portable_math::pow(10.0, dB / 10); }

}  // namespace matchchart::amp
