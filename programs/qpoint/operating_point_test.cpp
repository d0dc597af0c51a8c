// Operating points against hand-worked values, and the divisions that fail.
#include "programs/qpoint/operating_point.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/expect_failure.hpp"

namespace qpoint {
namespace {

// The five results are compared in the order they are computed, so the first field to fail points
// at the formula that changed: a wrong Req also spoils Ic and Vce, but leaves V and Rth right.
TEST(QpointOperatingPoint, HandWorkedCircuits) {
  struct Case {
    const char* what;
    Circuit circuit;
    OperatingPoint expected;
  };
  // Values are positional: VCC, VBE, Bb, Brf, R1, R2, R3, then V, Rth, Req, Ic, Vce. In the first
  // row Ic = 1.3 / 102.33334 = 0.0127 A, and Vce = 12 − 1.27 = 10.73 V.
  const Case kCases[] = {
      // V = 2 − 0.7, Rth = 2e7 / 12000, Req = 1.02·100 + Rth / 5000.
      {"12 V stage", {12.0f, 0.7f, 100.0f, 50.0f, 10000.0f, 2000.0f, 100.0f},
       {1.3f, 1666.6666f, 102.33334f, 0.012703583f, 10.729642f}},
      // Equal divider: V = 2.5 − 0.65, Req = 1.0125·220 + 2350 / 16000.
      {"5 V stage", {5.0f, 0.65f, 200.0f, 80.0f, 4700.0f, 4700.0f, 220.0f},
       {1.85f, 2350.0f, 222.89690f, 0.0082998015f, 3.1740437f}},
      // The divider below VBE: a negative current and Vce above VCC.
      {"reverse bias", {12.0f, 3.0f, 100.0f, 50.0f, 10000.0f, 2000.0f, 100.0f},
       {-1.0f, 1666.6666f, 102.33334f, -0.0097719869f, 12.977199f}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    OperatingPoint op = operating_point(c.circuit);
    EXPECT_FLOAT_EQ(op.V.value(), c.expected.V.value());
    EXPECT_FLOAT_EQ(op.Rth.value(), c.expected.Rth.value());
    EXPECT_FLOAT_EQ(op.Req.value(), c.expected.Req.value());
    EXPECT_FLOAT_EQ(op.Ic.value(), c.expected.Ic.value());
    EXPECT_FLOAT_EQ(op.Vce.value(), c.expected.Vce.value());
  }
}

// Each row zeroes a different divisor: Brf in 1 / Brf, the product Bb·Brf while 1 / Brf is still
// finite, and the sum R1 + R2 = 2000 − 2000.
TEST(QpointOperatingPoint, DivisionsByZero) {
  struct Case {
    const char* what;
    Circuit circuit;
  };
  const Case kCases[] = {
      {"RF gain 0", {12.0f, 0.7f, 100.0f, 0.0f, 10000.0f, 2000.0f, 100.0f}},
      {"bias gain 0", {12.0f, 0.7f, 0.0f, 50.0f, 10000.0f, 2000.0f, 100.0f}},
      {"R2 = -R1", {12.0f, 0.7f, 100.0f, 50.0f, 2000.0f, -2000.0f, 100.0f}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(operating_point(c.circuit), 2100, "REAL divide by zero");
  }
}

}  // namespace
}  // namespace qpoint
