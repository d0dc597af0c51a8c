#include "programs/tracecalc/elliptic_ratio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {


double ratio(double k) { return elliptic_ratio(k).value(); }

TEST(EllipticRatio, KnownValues) {
  struct Case {
    double k, expected, tolerance = 1e-14;
  };
  // K(k)/K(k') to 17 digits from an independent arbitrary-precision
  // evaluation, and the singular moduli where the ratio is exact:
  // k = 1/sqrt(2) gives 1, k = sqrt(2) - 1 gives 1/sqrt(2), k = (sqrt(2) - 1)²
  // gives 1/2.
  const Case kCases[] = {
      {1e-6, 0.10332959376573524},
      {0.1, 0.42610933023021027},
      {0.3, 0.61194342765287608},
      {0.5, 0.78170096134805575},
      {0.7, 0.99090173267073761},
      {0.9, 1.3782945519565313},
      {0.99, 2.1261804470974864},
      // 0.999999 is not exact in binary: its k' carries ~1e-11 of that error.
      {0.999999, 5.0595202345795185, 1e-11},
      {1.0 / std::numbers::sqrt2, 1.0},
      {std::numbers::sqrt2 - 1.0, 1.0 / std::numbers::sqrt2},
      {3.0 - 2.0 * std::numbers::sqrt2, 0.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.k);
    EXPECT_NEAR(ratio(c.k), c.expected, c.tolerance * c.expected);
  }
}

TEST(EllipticRatio, ComplementIsTheReciprocal) {
  for (double k : {0.01, 0.2, 0.6, 0.95}) {
    SCOPED_TRACE(k);
    const double kp = std::sqrt(1.0 - k * k);
    EXPECT_NEAR(ratio(k) * ratio(kp), 1.0, 1e-13);
    EXPECT_DOUBLE_EQ(elliptic_ratio(k, kp).value(), ratio(k));
  }
}

TEST(EllipticRatio, LogarithmicLimits) {
  // Small k: K(k) -> pi/2 and K(k') -> ln(4/k); the error is of order k².
  for (double k : {1e-4, 1e-8, 1e-12}) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(ratio(k), std::numbers::pi / (2.0 * std::log(4.0 / k)), 1e-9 * ratio(k));
  }
  // k close to 1, given through its complement: the ratio -> (2/pi)·ln(4/k').
  for (double kp : {1e-4, 1e-8, 1e-12}) {
    SCOPED_TRACE(kp);
    const double k = std::sqrt((1.0 - kp) * (1.0 + kp));
    const double expected = 2.0 / std::numbers::pi * std::log(4.0 / kp);
    EXPECT_NEAR(elliptic_ratio(k, kp).value(), expected, 1e-7 * expected);
  }
}

TEST(EllipticRatio, ModulusOutsideTheOpenIntervalFails) {
  for (double k : {0.0, 1.0, -0.5, 1.5}) {
    SCOPED_TRACE(k);
    EXPECT_FAILURE(ratio(k), 2100);
  }
  EXPECT_FAILURE(elliptic_ratio(0.5, 0.0), 2100);
}

TEST(ArithmeticGeometricMean, GaussConstant) {
  // 1/M(1, sqrt 2) is Gauss's constant, 0.8346268416740731862...
  EXPECT_NEAR(arithmetic_geometric_mean(1.0, std::numbers::sqrt2).value(), 1.1981402347355922, 1e-15);
  EXPECT_DOUBLE_EQ(arithmetic_geometric_mean(3.0, 3.0).value(), 3.0);
}

}  // namespace
}  // namespace tracecalc
