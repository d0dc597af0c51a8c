// Loss resistances from Q: the threshold is strictly above 0.01, and Q = 0.02
// on 50 ohms gives 2500 and 2501 (to the 32-bit value of 1.0004 x 2500).
#include "programs/lumpcalc/quality.hpp"

#include <gtest/gtest.h>

#include "console/expect_failure.hpp"

namespace lumpcalc {
namespace {

TEST(Quality, ThresholdIsStrictlyAboveOneHundredth) {
  struct Case {
    float Q;
    bool used;
  };
  constexpr Case kCases[] = {
      {0.01f, false}, {0.0100000007f, true}, {0.02f, true}, {0.0f, false}, {-5.0f, false}, {100.0f, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Q);
    EXPECT_EQ(has_loss_resistances(c.Q), c.used);
  }
}

TEST(Quality, LossResistances) {
  struct Case {
    float Z;
    float Q;
    float Rse;
    float Rpe;
  };
  constexpr Case kCases[] = {
      {50.0f, 0.02f, 2500.0f, 2500.99976f},        // prints 2500.000 and 2501.000
      {62.8320045f, 10.0f, 6.28320026f, 634.603210f},
      {-50.0f, 1.0f, -50.0f, -100.0f},             // a capacitive reactance typed negative
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "Z=" << c.Z << " Q=" << c.Q);
    const LossResistances loss = loss_resistances(c.Z, c.Q);
    EXPECT_EQ(loss.Rse.value(), c.Rse);
    EXPECT_EQ(loss.Rpe.value(), c.Rpe);
  }
}

TEST(Quality, HugeQOverflowsInItsSquare) {
  EXPECT_FAILURE(loss_resistances(50.0f, 1.0e20f), 2101, "REAL math overflow");
}

}  // namespace
}  // namespace lumpcalc
