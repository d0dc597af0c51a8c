#include "programs/tracecalc/coplanar_waveguide.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tracecalc {
namespace {

TEST(CoplanarWaveguide, CheckValues) {
  struct Case {
    double W, S, h, er;
    bool grounded;
    double Zo, eff;
  };
  const Case kCases[] = {
      {1.0, 0.2, 1.6, 4.4, false, 57.4300, 2.64341},
      {1.0, 0.2, 1.6, 4.4, true, 54.3758, 2.75638},
      {0.3, 0.15, 0.5, 3.0, false, 86.5007, 1.94277},
  };
  // The sheet's impedances take 30·pi for eta0/4; the model has the exact eta0.
  const double kExactEta0 = 376.730313668 / (120.0 * 3.14159265358979323846);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.W << " " << c.S << " " << c.h << " " << c.er << " "
                                      << c.grounded);
    CoplanarWaveguide line = coplanar_waveguide(c.W, c.S, c.h, c.er, c.grounded);
    EXPECT_NEAR(line.Zo.value(), c.Zo * kExactEta0, 1e-4 * c.Zo);
    EXPECT_NEAR(line.eff.value(), c.eff, 1e-4 * c.eff);
  }
}

TEST(CoplanarWaveguide, ThickSubstrateLimit) {
  // 30·pi/sqrt(2.7)·K(k0')/K(k0) with k0 = 1/1.4, by an independent
  // evaluation of the elliptic integrals, with eta0/4 for 30·pi.
  const CoplanarWaveguide limit = coplanar_waveguide_thick_substrate(1.0, 0.2, 4.4);
  EXPECT_NEAR(limit.Zo.value(), 56.824916582312355 * 376.730313668 / (120.0 * 3.14159265358979323846), 1e-9);
  EXPECT_DOUBLE_EQ(limit.eff.value(), 2.7);
  for (bool grounded : {false, true}) {
    SCOPED_TRACE(grounded);
    CoplanarWaveguide line = coplanar_waveguide(1.0, 0.2, 1e6, 4.4, grounded);
    EXPECT_NEAR(line.Zo.value(), limit.Zo.value(), 1e-6 * limit.Zo.value());
    EXPECT_NEAR(line.eff.value(), 2.7, 1e-6);
  }
}

TEST(CoplanarWaveguide, ThinSubstratesAndAir) {
  // A substrate a hundred times thinner than the line (sinh of arguments near
  // 100): the moduli still come out and Zo stays finite.
  for (bool grounded : {false, true}) {
    SCOPED_TRACE(grounded);
    CoplanarWaveguide line = coplanar_waveguide(1.0, 0.2, 0.01, 4.4, grounded);
    EXPECT_GT(line.Zo.value(), 0.0);
    EXPECT_LE(line.eff.value(), 4.4);
    // er = 1: all in air, eff exactly 1 whatever the height.
    EXPECT_NEAR(coplanar_waveguide(1.0, 0.2, 0.5, 1.0, grounded).eff.value(), 1.0, 1e-15);
  }
  // The conductor backing adds capacitance: lower Zo than the plain line.
  EXPECT_LT(coplanar_waveguide(1.0, 0.5, 0.3, 4.4, true).Zo.value(),
            coplanar_waveguide(1.0, 0.5, 0.3, 4.4, false).Zo.value());
}

TEST(CoplanarWaveguide, RefusesWhatIsNoGeometry) {
  EXPECT_THROW(coplanar_waveguide(0.0, 0.2, 1.6, 4.4, false), std::domain_error);
  EXPECT_THROW(coplanar_waveguide(1.0, 0.0, 1.6, 4.4, false), std::domain_error);
  EXPECT_THROW(coplanar_waveguide(1.0, 0.2, 0.0, 4.4, true), std::domain_error);
  EXPECT_THROW(coplanar_waveguide(1.0, 0.2, 1.6, 0.9, false), std::domain_error);
}

}  // namespace
}  // namespace tracecalc
