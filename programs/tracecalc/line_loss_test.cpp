#include "programs/tracecalc/line_loss.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/jansen_kirschning.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"
#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {
namespace {

TEST(LineLoss, SkinDepthOfCopper) {
  const struct {
    double f, delta;
  } kCases[] = {{1e6, 66.006e-6}, {1e9, 2.0873e-6}, {10e9, 0.6601e-6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.f);
    EXPECT_NEAR(skin_depth(kCopperResistivity, c.f).value(), c.delta, 1e-4 * c.delta);
  }
  EXPECT_THROW(skin_depth(0.0, 1e9), std::domain_error);
  EXPECT_THROW(skin_depth(kCopperResistivity, 0.0), std::domain_error);
}

TEST(LineLoss, RoughnessFactors) {
  const double delta = skin_depth(kCopperResistivity, 1e9).value();
  EXPECT_NEAR(roughness_factor(RoughnessModel::Hammerstad, 1e-6, delta).value(), 1.1979, 1e-4);
  EXPECT_NEAR(roughness_factor(RoughnessModel::Groiss, 1e-6, delta).value(), 1.3428, 1e-4);
  for (RoughnessModel model : {RoughnessModel::Hammerstad, RoughnessModel::Groiss}) {
    SCOPED_TRACE(roughness_model_name(model));
    // Smooth: no extra loss; very rough: the loss doubles.
    EXPECT_EQ(roughness_factor(model, 0.0, delta).value(), 1.0);
    EXPECT_NEAR(roughness_factor(model, 1e-3, delta).value(), 2.0, 1e-4);
    EXPECT_THROW(roughness_factor(model, -1e-6, delta), std::domain_error);
  }
  RoughnessModel model = RoughnessModel::Hammerstad;
  EXPECT_TRUE(roughness_model_named("groiss", model));
  EXPECT_EQ(model, RoughnessModel::Groiss);
  EXPECT_FALSE(roughness_model_named("Groiss", model));
}

TEST(LineLoss, PublishedMicrostripRow) {
  // W 3 mm, h 3 mm, t 35.56 um, er 4.8, tan d 0.001, copper, 1 um RMS
  // (Hammerstad) at 1.8 GHz: eeff(f) 3.4654, delta 1.55578 um,
  // alpha_c 0.35646 dB/m, alpha_d 0.27408 dB/m.
  const double W = 3e-3, h = 3e-3, t = 35.56e-6, er = 4.8, f = 1.8e9;
  const HjMicrostrip line = hj_microstrip(W, h, t, er);
  const double fn = f / 1e9 * h * 1e3;
  const Real64 ef = kj_effective_permittivity(fn, W / h, line.eff, er);
  EXPECT_NEAR(ef.value(), 3.4654, 1e-4 * 3.4654);
  const Real64 Zf = jk_impedance(fn, W / h, er, line.eff, ef, line.Zo);

  const Real64 delta = skin_depth(kCopperResistivity, f);
  EXPECT_NEAR(delta.value(), 1.55578e-6, 1e-5 * 1.55578e-6);
  const Real64 dZ = hj_air_line_impedance(W - delta, h + delta, t - delta) - hj_air_line_impedance(W, h, t);
  const Real64 K = roughness_factor(RoughnessModel::Hammerstad, 1e-6, delta);
  const double alpha_c = incremental_inductance_loss(f, dZ, Zf, K).value() * decibels_per_neper();
  const double alpha_d = dielectric_loss(f, er, ef, 0.001).value() * decibels_per_neper();
  EXPECT_NEAR(alpha_c, 0.35646, 1e-3 * 0.35646);
  EXPECT_NEAR(alpha_d, 0.27408, 1e-3 * 0.27408);
}

TEST(LineLoss, DielectricLossLimits) {
  const double f = 2e9, tand = 0.002;
  const double homogeneous = kPi * f * std::sqrt(4.0) * tand / kSpeedOfLight;
  // Filled entirely (ef = er): the homogeneous line's loss.
  EXPECT_NEAR(dielectric_loss(f, 4.0, 4.0, tand).value(), homogeneous, 1e-15);
  // A filling factor between 0 and 1 for ef between 1 and er; it grows with ef.
  const double half = dielectric_loss(f, 4.0, 2.5, tand).value();
  EXPECT_GT(half, 0.0);
  EXPECT_LT(half, homogeneous);
  EXPECT_LT(dielectric_loss(f, 4.0, 2.0, tand).value(), half);
  // No dielectric field at all (ef = 1): no dielectric loss.
  EXPECT_EQ(dielectric_loss(f, 4.0, 1.0, tand).value(), 0.0);
  EXPECT_EQ(dielectric_loss(f, 4.0, 3.0, 0.0).value(), 0.0);
  EXPECT_THROW(dielectric_loss(f, 4.0, 3.0, -0.001), std::domain_error);
}

TEST(LineLoss, DcStripAndLineConstants) {
  // 1 mm by 10 um of copper: R = 1.72e-8/1e-8 = 1.72 ohm/m; on 50 ohms the
  // wave loses R/(2 Zo) = 0.0172 Np/m.
  EXPECT_NEAR(dc_strip_loss(kCopperResistivity, 1e-3, 10e-6, 50.0).value(), 0.0172, 1e-12);
  // R, L, G, C give back the line: Zo = sqrt(L/C), v = c/sqrt(ef),
  // alpha_c = R/(2 Zo), alpha_d = G Zo/2.
  const double Zo = 50.0, ef = 3.3, ac = 0.04, ad = 0.03;
  const LineConstants k = line_constants(Zo, ef, ac, ad);
  EXPECT_NEAR(std::sqrt(k.L.value() / k.C.value()), Zo, 1e-12);
  EXPECT_NEAR(1.0 / std::sqrt(k.L.value() * k.C.value()), kSpeedOfLight / std::sqrt(ef), 1e-4);
  EXPECT_NEAR(k.R.value() / (2.0 * Zo), ac, 1e-15);
  EXPECT_NEAR(k.G.value() * Zo / 2.0, ad, 1e-15);
}

}  // namespace
}  // namespace tracecalc
