// The model is checked against two exact conformal-mapping results: Cohn's
// impedance of a zero-thickness strip, 30π/sqrt(er)·K(k)/K(k') with
// k = sech(π·W/(2b)), and for wide strips of finite thickness Cohn's exact
// fringing of a semi-infinite plate between two planes,
// Zo = η0/(4·sqrt(er)·(W/(b − t) + Cf/ε)).
#include "programs/tracecalc/wheeler_stripline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "programs/tracecalc/elliptic_ratio.hpp"
#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {
namespace {

double exact_thin_strip(double W_over_b, double er) {
  const double k = 1.0 / std::cosh(kPi * W_over_b / 2.0);
  const double kp = std::tanh(kPi * W_over_b / 2.0);
  return 30.0 * kPi / std::sqrt(er) * elliptic_ratio(k, kp).value();
}

double exact_wide_thick_strip(double W, double b, double t, double er) {
  const double g = 1.0 / (1.0 - t / b);
  const double fringe = (2.0 * g * std::log(g + 1.0) - (g - 1.0) * std::log(g * g - 1.0)) / kPi;
  return kFreeSpaceImpedance / (4.0 * std::sqrt(er) * (W / (b - t) + fringe));
}

TEST(WheelerStripline, ThinStripAgreesWithTheExactForm) {
  for (double W_over_b : {0.05, 0.1, 0.35, 1.0, 2.0, 5.0}) {
    for (double er : {1.0, 2.2, 10.2}) {
      SCOPED_TRACE(::testing::Message() << "W/b " << W_over_b << " er " << er);
      const double exact = exact_thin_strip(W_over_b, er);
      EXPECT_NEAR(wheeler_stripline(W_over_b * 3.2, 3.2, 0.0, er).value(), exact, 5e-3 * exact);
    }
  }
}

TEST(WheelerStripline, WideThickStripAgreesWithTheExactFringing) {
  // The exact fringing is that of a semi-infinite plate; for W/(b − t) of 1
  // and more the two edges no longer see each other (0.1 % at t = 0).
  for (double t_over_b : {0.01, 0.05, 0.1, 0.2}) {
    for (double W_over_space : {1.0, 2.0, 5.0}) {
      SCOPED_TRACE(::testing::Message() << "t/b " << t_over_b << " W/(b-t) " << W_over_space);
      const double b = 1.6, t = t_over_b * b, W = W_over_space * (b - t);
      const double exact = exact_wide_thick_strip(W, b, t, 3.0);
      EXPECT_NEAR(wheeler_stripline(W, b, t, 3.0).value(), exact, 6e-3 * exact);
    }
  }
}

TEST(WheelerStripline, ThicknessLowersTheImpedanceSmoothly) {
  const double thin = wheeler_stripline(1.0, 2.0, 0.0, 2.2).value();
  EXPECT_NEAR(wheeler_stripline(1.0, 2.0, 1e-9, 2.2).value(), thin, 1e-5);
  double previous = thin;
  for (double t : {0.01, 0.035, 0.1, 0.3}) {
    SCOPED_TRACE(t);
    const double Zo = wheeler_stripline(1.0, 2.0, t, 2.2).value();
    EXPECT_LT(Zo, previous);
    previous = Zo;
  }
}

TEST(WheelerStripline, RefusalsAndNotes) {
  EXPECT_THROW(wheeler_stripline(0.0, 2.0, 0.0, 2.2), std::domain_error);
  EXPECT_THROW(wheeler_stripline(1.0, 0.0, 0.0, 2.2), std::domain_error);
  EXPECT_THROW(wheeler_stripline(1.0, 2.0, -0.1, 2.2), std::domain_error);
  EXPECT_THROW(wheeler_stripline(1.0, 2.0, 2.0, 2.2), std::domain_error);
  EXPECT_THROW(wheeler_stripline(1.0, 2.0, 0.1, 0.9), std::domain_error);
  EXPECT_TRUE(wheeler_validity_notes(1.0, 2.0, 0.035).empty());
  ASSERT_EQ(wheeler_validity_notes(25.0, 2.0, 0.035).size(), 1u);
  EXPECT_EQ(wheeler_validity_notes(1.0, 2.0, 0.6)[0], "t/H above 0.25, where the Wheeler stripline model holds");
}

}  // namespace
}  // namespace tracecalc
