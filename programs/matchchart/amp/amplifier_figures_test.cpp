// The amplifier's figures against published textbook examples and against
// the same quantities found another way over random two-ports: stability
// circles as the image of |Gamma_in| = 1 under the inverse bilinear map,
// mu as the distance from the chart's centre to that image, the stable side
// from |Gamma_in| itself, gain and noise circles from the gain and noise
// formulas evaluated on them, the conjugate match from its definition.
#include "programs/matchchart/amp/amplifier_figures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace matchchart::amp {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

Complex polar_degrees(double magnitude, double degrees) { return portable_math::polar(magnitude, degrees * kDegree); }
double degrees_of(Complex c) { return portable_math::arg(c) / kDegree; }

void expect_polar(Complex got, double magnitude, double degrees, double dm, double dd, const char* what) {
  EXPECT_NEAR(portable_math::abs(got), magnitude, dm) << what;
  EXPECT_NEAR(degrees_of(got), degrees, dd) << what;
}

TEST(AmplifierFigures, PozarExample12_2PotentiallyUnstable) {
  // Pozar, Microwave Engineering, 4th ed., Example 12.2 (a GaAs FET at 1.9 GHz):
  // |Delta| = 0.696, K = 0.607 (potentially unstable); output stability circle
  // CL = 1.361 at 47 degrees, RL = 0.50; input CS = 1.132 at 68 degrees, RS = 0.199.
  const TwoPortMatrix S{polar_degrees(0.894, -60.6), polar_degrees(0.020, 62.4), polar_degrees(3.122, 123.6),
                        polar_degrees(0.781, -27.6)};
  Stability s = stability_of(S);
  EXPECT_NEAR(portable_math::abs(s.Delta), 0.696, 0.0005);
  EXPECT_NEAR(*s.K, 0.607, 0.0005);
  EXPECT_FALSE(s.unconditional);
  ASSERT_TRUE(s.load.circle && s.source.circle);
  expect_polar(s.load.circle->centre, 1.361, 47, 0.002, 0.5, "CL");
  EXPECT_NEAR(s.load.circle->radius, 0.50, 0.005);
  expect_polar(s.source.circle->centre, 1.132, 68, 0.0005, 0.5, "CS");
  EXPECT_NEAR(s.source.circle->radius, 0.199, 0.0005);
  // |S11| and |S22| < 1: the chart's centre is stable, and lies outside both
  // circles, so the stable side is outside.
  EXPECT_TRUE(s.load.centre_stable);
  EXPECT_FALSE(s.load.stable_inside);
  EXPECT_FALSE(s.source.stable_inside);
  EXPECT_FALSE(conjugate_match(S, s));
  // Not stable: the greatest gain is MSG = |S21/S12| = 156.1, 21.93 dB.
  std::optional<GreatestGain> g = greatest_gain(S, s);
  EXPECT_FALSE(g->stable);
  EXPECT_NEAR(decibels(g->value), 10 * std::log10(3.122 / 0.020), 1e-12);
}

TEST(AmplifierFigures, PozarExample12_3ConjugateMatch) {
  // Pozar, 4th ed., Example 12.3 (a GaAs FET at 4 GHz): K = 1.195, |Delta| = 0.488,
  // unconditionally stable; GammaS = 0.872 at 123 degrees, GammaL = 0.876 at
  // 61 degrees; the transducer gain of the match is 16.7 dB.
  const TwoPortMatrix S{polar_degrees(0.72, -116), polar_degrees(0.03, 57), polar_degrees(2.60, 76),
                        polar_degrees(0.73, -54)};
  Stability s = stability_of(S);
  EXPECT_NEAR(*s.K, 1.195, 0.0005);
  EXPECT_NEAR(portable_math::abs(s.Delta), 0.488, 0.0005);
  EXPECT_TRUE(s.unconditional);
  std::optional<ConjugateMatch> m = conjugate_match(S, s);
  ASSERT_TRUE(m);
  expect_polar(m->GammaS, 0.872, 123, 0.0005, 0.5, "GammaS");
  expect_polar(m->GammaL, 0.876, 61, 0.0005, 0.5, "GammaL");
  EXPECT_NEAR(decibels(m->GT), 16.7, 0.05);
  std::optional<GreatestGain> g = greatest_gain(S, s);
  EXPECT_TRUE(g->stable);
  EXPECT_NEAR(decibels(g->value), decibels(m->GT), 1e-9);  // MAG is the match's GT
}

TEST(AmplifierFigures, NoiseCircleWorkedByHand) {
  // The device of Pozar's low-noise design example (4th ed., sec. 12.3), worked
  // by hand: Fmin = 1.6 dB = 1.44544, Gamma_opt = 0.62 at 100 degrees, Rn = 20
  // ohms, Z0 = 50, a circle for F = 2.0 dB = 1.58489:
  //   |1 + Gamma_opt|^2 = (1 - 0.107662)^2 + 0.610582^2 = 0.796227 + 0.372810 = 1.169037
  //   N = (1.58489 - 1.44544) / (4 * 20 / 50) * 1.169037 = 0.139453 / 1.6 * 1.169037 = 0.101891
  //   CF = Gamma_opt / (N + 1) = 0.62 / 1.101891 = 0.562669 at 100 degrees
  //   RF = sqrt(N (N + 1 - 0.3844)) / (N + 1) = sqrt(0.101891 * 0.717491) / 1.101891 = 0.245383
  NoiseParameters n{1.6, polar_degrees(0.62, 100), 20};
  std::optional<Circle> c = noise_circle(n, 50, ratio_of_decibels(2.0));
  ASSERT_TRUE(c);
  expect_polar(c->centre, 0.562669, 100, 2e-6, 1e-9, "CF");
  EXPECT_NEAR(c->radius, 0.245383, 2e-6);
  // At Gamma_opt the figure is Fmin; below Fmin there is no circle.
  EXPECT_NEAR(noise_factor(n, 50, n.Gamma_opt), ratio_of_decibels(1.6), 1e-15);
  EXPECT_FALSE(noise_circle(n, 50, ratio_of_decibels(1.5)));
}

TEST(AmplifierFigures, UnilateralMeritWorkedByHand) {
  // Pozar's Example 12.3 device: U = 0.03 * 2.60 * 0.72 * 0.73 / ((1 - 0.5184)(1 - 0.5329))
  //   = 0.0409968 / (0.4816 * 0.4671) = 0.0409968 / 0.224955 = 0.182244;
  // GT/GTU from 1/(1.182244)^2 = 0.715460 (-1.4542 dB) to 1/(0.817756)^2 = 1/0.668725 = 1.495384.
  const TwoPortMatrix S{polar_degrees(0.72, -116), polar_degrees(0.03, 57), polar_degrees(2.60, 76),
                        polar_degrees(0.73, -54)};
  std::optional<UnilateralMerit> u = unilateral_merit(S);
  ASSERT_TRUE(u);
  EXPECT_NEAR(u->U, 0.182244, 1e-6);
  EXPECT_NEAR(u->low, 0.715460, 1e-6);
  EXPECT_NEAR(*u->high, 1.495384, 1e-6);
}

TEST(AmplifierFigures, UnilateralDeviceWorkedByHand) {
  // S11 = 0.5, S21 = 2, S12 = 0, S22 = 0: no K and no stability circles;
  // mu = 0.75 / 0 is unbounded, mu' = 1 / |0.5| = 2: unconditionally stable.
  // GTU,max = |S21|^2 / ((1 - 0.25)(1 - 0)) = 16/3 (7.2700 dB), reached by
  // GammaS = S11* = 0.5 and GammaL = S22* = 0 (B1 = 1.25, C1 = 0.5:
  // (1.25 - sqrt(1.5625 - 1)) / 1 = 0.5).
  const TwoPortMatrix S{{0.5, 0}, {0, 0}, {2, 0}, {0, 0}};
  Stability s = stability_of(S);
  EXPECT_TRUE(s.unilateral);
  EXPECT_FALSE(s.K);
  EXPECT_FALSE(s.mu);
  EXPECT_DOUBLE_EQ(*s.mu_prime, 2);
  EXPECT_TRUE(s.unconditional);
  EXPECT_FALSE(s.source.circle || s.load.circle);
  EXPECT_FALSE(greatest_gain(S, s));
  EXPECT_DOUBLE_EQ(*unilateral_gain_max(S), 16.0 / 3);
  std::optional<ConjugateMatch> m = conjugate_match(S, s);
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->GammaS.real(), 0.5, 1e-15);
  EXPECT_NEAR(portable_math::abs(m->GammaL), 0, 1e-15);
  EXPECT_NEAR(m->GT, 16.0 / 3, 1e-14);
}

/// Random two-ports of every kind: passive-looking ones, potentially unstable
/// ones, some with |S11| or |S22| above 1.
TwoPortMatrix random_two_port(std::mt19937_64& random) {
  std::uniform_real_distribution<double> angle(-180, 180), small(0.05, 1.1), gain(0.5, 6), back(0.005, 0.4);
  return {polar_degrees(small(random), angle(random)), polar_degrees(back(random), angle(random)),
          polar_degrees(gain(random), angle(random)), polar_degrees(small(random), angle(random))};
}

/// The load-plane boundary |Gamma_in| = 1 found numerically: Gamma_L =
/// (S11 - g)/(Delta - S22 g) for g = e^(j t) on the unit circle.
Complex load_boundary_at(const TwoPortMatrix& S, double t) {
  const Complex Delta = S.p11 * S.p22 - S.p12 * S.p21;
  Complex g = portable_math::polar(1, t);
  return (S.p11 - g) / (Delta - S.p22 * g);
}

std::vector<Complex> load_boundary(const TwoPortMatrix& S, int count) {
  std::vector<Complex> out;
  for (int k = 0; k < count; ++k) out.push_back(load_boundary_at(S, 2 * std::numbers::pi * k / count));
  return out;
}

/// The least |Gamma_L| on the boundary: the best sample, then a golden-section
/// search between its neighbours.
double nearest_boundary_point(const TwoPortMatrix& S) {
  const int count = 720;
  const double step = 2 * std::numbers::pi / count;
  int best = 0;
  for (int k = 1; k < count; ++k)
    if (portable_math::abs(load_boundary_at(S, k * step)) < portable_math::abs(load_boundary_at(S, best * step))) best = k;
  double a = (best - 1) * step, b = (best + 1) * step;
  const double r = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 200; ++i) {
    double x1 = b - r * (b - a), x2 = a + r * (b - a);
    if (portable_math::abs(load_boundary_at(S, x1)) < portable_math::abs(load_boundary_at(S, x2))) b = x2;
    else a = x1;
  }
  return portable_math::abs(load_boundary_at(S, (a + b) / 2));
}

TEST(AmplifierFigures, StabilityAgreesWithTheBilinearMapOverRandomTwoPorts) {
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const TwoPortMatrix S = random_two_port(random);
    const Stability s = stability_of(S);
    ASSERT_TRUE(s.load.circle);
    // Every image of the unit circle lies on the load stability circle.
    for (Complex G : load_boundary(S, 720))
      EXPECT_NEAR(portable_math::abs(G - s.load.circle->centre) / s.load.circle->radius, 1, 1e-8);
    const double nearest = nearest_boundary_point(S);
    // mu is the distance from the chart's centre to the boundary where the centre is stable.
    if (portable_math::abs(S.p11) < 1) {
      EXPECT_NEAR(*s.mu, nearest, 1e-9 * std::max(1.0, nearest));
    }
    // The stable side, checked point by point with |Gamma_in| itself.
    int checked = 0;
    while (checked < 50) {
      Complex G{unit(random), unit(random)};
      if (portable_math::abs(G) >= 1) continue;
      const double d = portable_math::abs(G - s.load.circle->centre) - s.load.circle->radius;
      if (std::abs(d) < 1e-6) continue;
      EXPECT_EQ(load_is_stable(S, G), (d < 0) == s.load.stable_inside);
      ++checked;
    }
    // Unconditional stability: mu > 1 exactly when K > 1 and |Delta| < 1, and
    // when no load in the unit disc is unstable.
    const bool rollett = s.K && *s.K > 1 && portable_math::abs(s.Delta) < 1;
    EXPECT_EQ(s.unconditional, rollett);
    EXPECT_EQ(*s.mu > 1, *s.mu_prime > 1);
  }
}

TEST(AmplifierFigures, CirclesHoldTheirFigureOverRandomTwoPorts) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> drop(0.5, 6);
  int matched = 0;
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const TwoPortMatrix S = random_two_port(random);
    const Stability s = stability_of(S);
    const std::optional<GreatestGain> greatest = greatest_gain(S, s);
    // Gain circles for a gain below the greatest (or below |S21|^2 where unstable).
    const double G = (s.unconditional ? greatest->value : portable_math::norm(S.p21)) / ratio_of_decibels(drop(random));
    std::optional<Circle> a = available_gain_circle(S, G), p = operating_gain_circle(S, G);
    // Below MAG every gain has its circles; a device that is not stable may
    // have gains with no termination giving them.
    if (s.unconditional) {
      ASSERT_TRUE(a && p);
    }
    for (int k = 0; a && p && k < 36; ++k) {
      Complex on = portable_math::polar(1, 2 * std::numbers::pi * k / 36);
      Complex GS = a->centre + a->radius * on, GL = p->centre + p->radius * on;
      if (portable_math::abs(GS) < 0.999 && source_is_stable(S, GS)) {
        EXPECT_NEAR(*available_gain(S, GS) / G, 1, 1e-8);
      }
      if (portable_math::abs(GL) < 0.999 && load_is_stable(S, GL)) {
        EXPECT_NEAR(*operating_gain(S, GL) / G, 1, 1e-8);
      }
    }
    // The conjugate match: Gamma_in = GammaS*, Gamma_out = GammaL*.
    if (std::optional<ConjugateMatch> m = conjugate_match(S, s)) {
      ++matched;
      Complex in = input_reflection(S, m->GammaL), out = output_reflection(S, m->GammaS);
      EXPECT_NEAR(portable_math::abs(in - portable_math::conj(m->GammaS)), 0, 1e-9);
      EXPECT_NEAR(portable_math::abs(out - portable_math::conj(m->GammaL)), 0, 1e-9);
      EXPECT_NEAR(m->GT / greatest->value, 1, 1e-9);
    } else {
      EXPECT_FALSE(s.unconditional);
    }
    // A noise circle holds its noise figure all round.
    NoiseParameters n{0.5 + drop(random) / 6, polar_degrees(0.1 + drop(random) / 8, drop(random) * 60), 5 + drop(random) * 5};
    const double F = ratio_of_decibels(n.NFmin_dB + drop(random) / 3);
    std::optional<Circle> c = noise_circle(n, 50, F);
    ASSERT_TRUE(c);
    for (int k = 0; k < 36; ++k) {
      Complex GS = c->centre + c->radius * portable_math::polar(1, 2 * std::numbers::pi * k / 36);
      if (portable_math::abs(GS) < 0.999) {
        EXPECT_NEAR(noise_factor(n, 50, GS) / F, 1, 1e-9);
      }
    }
  }
  EXPECT_GT(matched, 20);  // the random devices include stable ones
}

}  // namespace
}  // namespace matchchart::amp
