// The references themselves at points known without them: K(k) = K(k') at
// k = 1/sqrt(2), the ratio's reciprocity, the published K(sin 30°), and the
// coplanar waveguide and strips on a half-space as each other's duals.
#include "programs/tracecalc/solver/testing/exact_lines_for_tests.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tracecalc::solver {
namespace {

TEST(ExactLines, EllipticRatio) {
  EXPECT_NEAR(k_ratio(std::sqrt(0.5)), 1.0, 1e-15);
  // Reciprocity, to the rounding of k' = sqrt(1 − k²) (which grows as k
  // nears 0 or 1, where 1 − k'² loses its digits).
  for (double k : {0.01, 0.1, 0.5, 0.9, 0.99}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(k_ratio(k) * k_ratio(std::sqrt(1.0 - k * k)), 1.0, 1e-12);
  }
  // Abramowitz and Stegun, table 17.1: K(sin 30°) = 1.68575035, K(sin 60°) = 2.15651565.
  EXPECT_NEAR(k_ratio(0.5), 1.68575035 / 2.15651565, 1e-8);
}

TEST(ExactLines, HalfSpaceLinesAreDuals) {
  // Complementary slot and strip lines: Zo(cpw)·Zo(strips) = eta0²/(4·eff)
  // when the strip of one is the gap of the other (k and k' swapped).
  const double W = 1.0, S = 0.3, er = 4.4, eff = (er + 1.0) / 2.0;
  EXPECT_NEAR(half_space_cpw(W, S, er) * half_space_strips(S, W, er), kEta0 * kEta0 / (4.0 * eff), 1e-9);
}

TEST(ExactLines, CohnStriplineLimits) {
  // A wide strip, W = 2b: k = sech(pi) = 0.08627, and for small k
  // K(k) = pi/2·(1 + k²/4), K(k') = ln(4/k) + k²/4·(ln(4/k) − 1), so
  // Zo = eta0/4 · 0.40968 = 38.585 ohms, 0.8194 of the parallel plates'
  // eta0·b/(4W) without fringing. The even and odd modes bracket the lone strip.
  EXPECT_NEAR(cohn_stripline(4.0, 2.0, 1.0) / (kEta0 * 2.0 / (4.0 * 4.0)), 0.8194, 1e-3);
  EXPECT_GT(cohn_even(1.0, 0.3, 2.0, 2.2), cohn_stripline(1.0, 2.0, 2.2));
  EXPECT_LT(cohn_odd(1.0, 0.3, 2.0, 2.2), cohn_stripline(1.0, 2.0, 2.2));
  EXPECT_NEAR(cohn_even(1.0, 50.0, 2.0, 2.2), cohn_stripline(1.0, 2.0, 2.2), 1e-9);
}

}  // namespace
}  // namespace tracecalc::solver
