// What a transistor's S-parameters (and noise parameters) say about an
// amplifier built on it, all against one real Z0: stability (K, Delta,
// mu and mu'), the stability circles with their stable side, the greatest
// gains, the simultaneous conjugate match, the gains of given terminations,
// the noise figure and the noise, available-gain and operating-gain circles,
// and the unilateral figure of merit. The table, the charts and the fit of
// the matching networks take every figure from here.
#pragma once

#include <optional>

#include "programs/matchchart/touchstone/interpolation.hpp"
#include "programs/matchchart/touchstone/two_port_matrix.hpp"

namespace matchchart::amp {

using touchstone::Complex;
using touchstone::NoiseParameters;
using touchstone::TwoPortMatrix;

/// A circle in a reflection plane.
struct Circle {
  Complex centre;
  double radius = 0;
};

/// A stability circle: where |Gamma_in| (or |Gamma_out|) is 1, and on which
/// side of it the device is stable. `circle` is none where the boundary is a
/// straight line (|S22| = |Delta| for the load plane) and for a unilateral device.
struct StabilityCircle {
  std::optional<Circle> circle;
  bool stable_inside = false;
  /// Whether the centre of the chart (Z0 itself) is a stable termination.
  bool centre_stable = false;
};

struct Stability {
  Complex Delta;                 ///< S11 S22 - S12 S21
  std::optional<double> K;       ///< Rollett's factor; none for a unilateral device
  /// Edwards-Sinsky, load and source plane; none where unbounded (S12 S21 = 0
  /// with S22 = Delta S11*, a termination on which nothing depends).
  std::optional<double> mu;
  std::optional<double> mu_prime;
  bool unconditional = false;    ///< mu > 1
  /// S12 S21 = 0: the reflection at each port does not depend on the other
  /// port's termination, and there are no stability circles.
  bool unilateral = false;
  StabilityCircle source;        ///< in the Gamma_S plane
  StabilityCircle load;          ///< in the Gamma_L plane
};

Stability stability_of(const TwoPortMatrix& S);

/// Whether a termination lies on the stable side: |Gamma_in| < 1 with the
/// load `GammaL`, |Gamma_out| < 1 with the source `GammaS`.
bool load_is_stable(const TwoPortMatrix& S, Complex GammaL);
bool source_is_stable(const TwoPortMatrix& S, Complex GammaS);

/// The greatest gain: MAG = |S21/S12| (K - sqrt(K^2 - 1)) where the device is
/// unconditionally stable, else MSG = |S21/S12|; none with S12 = 0 (then the
/// unilateral maximum of unilateral_gain_max). Power ratios, not dB.
struct GreatestGain {
  double value = 0;
  bool stable = false;  ///< MAG (true) or MSG (false)
};
std::optional<GreatestGain> greatest_gain(const TwoPortMatrix& S, const Stability& stability);

/// |S21|^2 / ((1 - |S11|^2)(1 - |S22|^2)): the greatest unilateral gain of a
/// device with |S11|, |S22| < 1; none otherwise.
std::optional<double> unilateral_gain_max(const TwoPortMatrix& S);

/// The simultaneous conjugate match of an unconditionally stable device:
/// Gamma_S, Gamma_L and the transducer gain they give (which is MAG).
struct ConjugateMatch {
  Complex GammaS;
  Complex GammaL;
  double GT = 0;
};
std::optional<ConjugateMatch> conjugate_match(const TwoPortMatrix& S, const Stability& stability);

/// Gamma_in with `GammaL` on port 2 and Gamma_out with `GammaS` on port 1.
Complex input_reflection(const TwoPortMatrix& S, Complex GammaL);
Complex output_reflection(const TwoPortMatrix& S, Complex GammaS);

/// Transducer, available and operating power gains of the terminations
/// (power ratios); none where a formula divides by 0.
std::optional<double> transducer_gain(const TwoPortMatrix& S, Complex GammaS, Complex GammaL);
std::optional<double> available_gain(const TwoPortMatrix& S, Complex GammaS);
std::optional<double> operating_gain(const TwoPortMatrix& S, Complex GammaL);

/// The circle of Gamma_S with available gain `G` (power ratio); the circle
/// of Gamma_L with operating gain `G`. None where no termination gives it.
std::optional<Circle> available_gain_circle(const TwoPortMatrix& S, double G);
std::optional<Circle> operating_gain_circle(const TwoPortMatrix& S, double G);

/// The noise factor (a power ratio, not dB) with the source `GammaS`, from
/// NFmin, Gamma_opt and Rn against Z0.
double noise_factor(const NoiseParameters& noise, double Z0, Complex GammaS);
/// The circle of Gamma_S with noise factor `F` (a ratio); none below Fmin.
std::optional<Circle> noise_circle(const NoiseParameters& noise, double Z0, double F);

/// U = |S12 S21 S11 S22| / ((1 - |S11|^2)(1 - |S22|^2)) and the bounds of
/// GT / GTU it gives, 1/(1 + U)^2 to 1/(1 - U)^2 (the upper one none for U >= 1).
struct UnilateralMerit {
  double U = 0;
  double low = 0;
  std::optional<double> high;
};
std::optional<UnilateralMerit> unilateral_merit(const TwoPortMatrix& S);

/// 10 log10(ratio) and its inverse.
double decibels(double ratio);
double ratio_of_decibels(double dB);

}  // namespace matchchart::amp
