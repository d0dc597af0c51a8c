// K(k) = pi/(2·M(1, k')), so K(k)/K(k') = M(1, k)/M(1, k'); the mean
// converges quadratically, forty steps being far more than double needs.
#include "programs/tracecalc/solver/testing/exact_lines_for_tests.hpp"

#include <cmath>

namespace tracecalc::solver {

namespace {

constexpr double kPi = 3.14159265358979323846;

double agm(double a, double b) {
  for (int i = 0; i < 40 && std::abs(a - b) > 1e-16 * a; ++i) {
    const double m = 0.5 * (a + b);
    b = std::sqrt(a * b);
    a = m;
  }
  return a;
}

}  // namespace

double k_ratio(double k) { return agm(1.0, k) / agm(1.0, std::sqrt(1.0 - k * k)); }

// Zo·sqrt(er) = eta0/4 · K(k)/K(k'), k = sech(pi·W/(2b)).
double cohn_stripline(double W, double b, double er) {
  return kEta0 / 4.0 / std::sqrt(er) * k_ratio(1.0 / std::cosh(kPi * W / (2.0 * b)));
}

// ke = tanh(pi·W/2b)·tanh(pi·(W+S)/2b), ko = tanh(pi·W/2b)·coth(pi·(W+S)/2b),
// Zo·sqrt(er) = eta0/4 · K(k')/K(k).
double cohn_even(double W, double S, double b, double er) {
  const double k = std::tanh(kPi * W / (2.0 * b)) * std::tanh(kPi * (W + S) / (2.0 * b));
  return kEta0 / 4.0 / std::sqrt(er) / k_ratio(k);
}
double cohn_odd(double W, double S, double b, double er) {
  const double k = std::tanh(kPi * W / (2.0 * b)) / std::tanh(kPi * (W + S) / (2.0 * b));
  return kEta0 / 4.0 / std::sqrt(er) / k_ratio(k);
}

// CPW Zo = eta0/4/sqrt(eff) · K(k0')/K(k0), k0 = W/(W + 2S); coplanar strips
// Zo = eta0/sqrt(eff) · K(k)/K(k'), k = S/(S + 2W).
double half_space_cpw(double W, double S, double er) {
  return kEta0 / 4.0 / std::sqrt((er + 1.0) / 2.0) / k_ratio(W / (W + 2.0 * S));
}
double half_space_strips(double W, double S, double er) {
  return kEta0 / std::sqrt((er + 1.0) / 2.0) * k_ratio(S / (S + 2.0 * W));
}

}  // namespace tracecalc::solver
