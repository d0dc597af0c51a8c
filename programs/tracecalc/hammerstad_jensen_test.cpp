/*
 * Pins the closed-form microstrip model to stored figures, then to its limits: zero thickness, an
 * all-air line and very wide strips. Further tests cover the inputs it refuses and the range
 * notes, which are queried by separate calls. The dispersion tests then pass the width ratio and
 * quasi-static permittivity from hj_microstrip on to kj_effective_permittivity, so a fault in the
 * first model can also fail them.
 */
#include "programs/tracecalc/hammerstad_jensen.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "programs/tracecalc/kirschning_jansen.hpp"

namespace tracecalc {
namespace {

TEST(HammerstadJensen, CheckValues) {
  struct Case {
    double W, h, t, er;
    double Zo, eff;
  };
  const Case kCases[] = {
      {3.06, 1.6, 0.0, 4.4, 50.0207, 3.33109},
      {0.6, 0.635, 0.0, 9.8, 50.6637, 6.54839},
      {3.06, 1.6, 0.035, 4.4, 49.5807, 3.30671},
      {0.3, 0.508, 0.035, 3.66, 92.2423, 2.53805},
      {0.2297, 0.254, 0.035, 10.2, 48.1593, 6.34349},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.W << " " << c.h << " " << c.t << " " << c.er);
    HjMicrostrip line = hj_microstrip(c.W, c.h, c.t, c.er);
    // The tolerance is relative: one part in ten thousand, about 0.005 ohm on the first row's
    // 50.0207.
    EXPECT_NEAR(line.Zo.value(), c.Zo, 1e-4 * c.Zo);
    EXPECT_NEAR(line.eff.value(), c.eff, 1e-4 * c.eff);
  }
}

TEST(HammerstadJensen, ThicknessTendsToTheThinStrip) {
  const HjMicrostrip thin = hj_microstrip(3.06, 1.6, 0.0, 4.4);
  // With t = 0 the reported width ratio is the plain W/h, here 1.9125, with no widening added.
  EXPECT_DOUBLE_EQ(thin.ur.value(), 3.06 / 1.6);
  const HjMicrostrip nearly = hj_microstrip(3.06, 1.6, 1e-9, 4.4);
  // A jump between a vanishing thickness and exactly zero would fail here.
  EXPECT_NEAR(nearly.Zo.value(), thin.Zo.value(), 1e-6);
  EXPECT_NEAR(nearly.eff.value(), thin.eff.value(), 1e-7);
  // A thicker strip has more capacitance: lower Zo, and more field in air.
  const HjMicrostrip thick = hj_microstrip(3.06, 1.6, 0.1, 4.4);
  EXPECT_LT(thick.Zo.value(), thin.Zo.value());
  EXPECT_LT(thick.eff.value(), thin.eff.value());
}

TEST(HammerstadJensen, AirAndLimits) {
  // er = 1: eff is exactly 1 and Zo is the air impedance, for any width.
  for (double u : {0.01, 0.5, 3.0, 100.0}) {
    SCOPED_TRACE(u);
    HjMicrostrip line = hj_microstrip(u, 1.0, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(line.eff.value(), 1.0);
    EXPECT_DOUBLE_EQ(line.Zo.value(), hj_air_impedance(u).value());
  }
  // Between (er + 1)/2 and er over the model's range, rising with the width
  // and approaching er for very wide strips.
  double previous = 5.4;
  // 5.4 is (9.8 + 1)/2, so the first pass checks the lower bound and each later pass checks the
  // rise over the width before it.
  for (double u : {0.01, 0.1, 1.0, 10.0, 100.0}) {
    SCOPED_TRACE(u);
    const double eff = hj_microstrip(u, 1.0, 0.0, 9.8).eff.value();
    EXPECT_GT(eff, previous);
    EXPECT_LT(eff, 9.8);
    previous = eff;
  }
  EXPECT_NEAR(hj_microstrip(1e4, 1.0, 0.0, 9.8).eff.value(), 9.8, 0.05);
}

// Zero width, negative height, negative thickness and er below 1 must each throw; a thickness of
// zero is valid.
TEST(HammerstadJensen, RefusesWhatIsNoGeometry) {
  EXPECT_THROW(hj_microstrip(0.0, 1.6, 0.0, 4.4), std::domain_error);
  EXPECT_THROW(hj_microstrip(1.0, -1.6, 0.0, 4.4), std::domain_error);
  EXPECT_THROW(hj_microstrip(1.0, 1.6, -0.01, 4.4), std::domain_error);
  EXPECT_THROW(hj_microstrip(1.0, 1.6, 0.0, 0.5), std::domain_error);
}

TEST(HammerstadJensen, ValidityNotes) {
  EXPECT_TRUE(hj_validity_notes(1.0, 1.0, 4.4).empty());
  EXPECT_TRUE(hj_validity_notes(0.01, 1.0, 128.0).empty());
  EXPECT_EQ(hj_validity_notes(0.005, 1.0, 4.4).size(), 1u);
  EXPECT_EQ(hj_validity_notes(150.0, 1.0, 4.4).size(), 1u);
  // Width and er are judged independently, so two values out of range give two notes.
  ASSERT_EQ(hj_validity_notes(150.0, 1.0, 200.0).size(), 2u);
  EXPECT_EQ(hj_validity_notes(1.0, 1.0, 200.0)[0],
            "er above 128, where the Hammerstad-Jensen model holds");
}

TEST(KirschningJansen, CheckValueAndLimits) {
  const HjMicrostrip line = hj_microstrip(3.06, 1.6, 0.0, 4.4);
  // The height of 1.6 mm turns GHz into GHz·mm: 10 GHz becomes fn = 16.
  auto eff_at = [&](double f_GHz) {
    return kj_effective_permittivity(f_GHz * 1.6, line.ur, line.eff, 4.4).value();
  };
  EXPECT_NEAR(eff_at(10.0), 3.63019, 1e-4 * 3.63019);
  // At zero frequency the quasi-static value; it rises with frequency
  // and tends to er.
  EXPECT_DOUBLE_EQ(eff_at(0.0), line.eff.value());
  double previous = line.eff.value();
  for (double f : {1.0, 5.0, 10.0, 20.0, 50.0}) {
    SCOPED_TRACE(f);
    EXPECT_GT(eff_at(f), previous);
    EXPECT_LT(eff_at(f), 4.4);
    previous = eff_at(f);
  }
  // Here fn is 16000, so P is huge and the remainder (er - eff)/(1 + P) all but vanishes.
  EXPECT_NEAR(eff_at(1e4), 4.4, 1e-3);
  EXPECT_THROW(eff_at(-1.0), std::domain_error);
}

TEST(KirschningJansen, ValidityNote) {
  EXPECT_TRUE(kj_validity_notes(25.0).empty());
  // The limit itself is still inside the range, because the comparison is strict.
  ASSERT_EQ(kj_validity_notes(25.1).size(), 1u);
  EXPECT_EQ(kj_validity_notes(40.0)[0],
            "f*H above 25 GHz*mm, where the Kirschning-Jansen dispersion holds");
}

}  // namespace
}  // namespace tracecalc
