/*
 * Runs coplanar_line over tables of strip geometries, comparing impedance, admittance and
 * effective permittivity with tabulated values, then checks that degenerate inputs fail with the
 * expected code.
 */
#include "programs/tracecalc/coplanar.hpp"

#include <gtest/gtest.h>

#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {

using testing::prints_as;

TEST(CoplanarLine, PublishedLines) {
  struct Case {
    float Wa, Wb, S, er;
    double Zo, Yo, eff;
  };
  // With er = 4 the halves sum to C = C1 + 4·C1 and C0 = 2·C1, so eff = 5/2 for all three of those
  // geometries.
  const Case kCases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 241.13, 4.15, 1.000},
      {1.0f, 1.0f, 1.0f, 10.0f, 102.82, 9.73, 5.500},
      {1.0f, 2.0f, 0.5f, 4.0f, 115.63, 8.65, 2.500},
      {2.0f, 1.0f, 0.5f, 4.0f, 115.63, 8.65, 2.500},    // widths exchanged
      {10.0f, 20.0f, 5.0f, 4.0f, 115.63, 8.65, 2.500},  // all lengths scaled
  };
  for (const Case& c : kCases) {
    // Rows share the same assertions, so the trace is what tells which inputs failed.
    SCOPED_TRACE(::testing::Message() << c.Wa << " " << c.Wb << " " << c.S << " " << c.er);
    CoplanarLine line = coplanar_line(c.Wa, c.Wb, c.S, c.er);
    EXPECT_TRUE(prints_as((1.0f / line.Y).value(), c.Zo, 2));
    // Scaled from mhos to millimhos: 1/241.13 = 0.004147 gives 4.15.
    EXPECT_TRUE(prints_as((line.Y * 1000.0f).value(), c.Yo, 2));
    EXPECT_TRUE(prints_as(line.eff.value(), c.eff, 3));
  }
}

TEST(CoplanarLine, FailsForDegenerateInput) {
  struct Case {
    float Wa, Wb, S, er;
    int code;
  };
  // In the last row C = C1 - 2·C1 = -C1, so C · C0 = -2·C1² reaches the square root.
  const Case kCases[] = {
      {0.0f, 1.0f, 1.0f, 1.0f, 2100},   // zero width
      {1.0f, 1.0f, 0.0f, 4.0f, 2100},   // zero gap: modulus 1
      {1.0f, 1.0f, 1.0f, -2.0f, 2104},  // C * C0 negative
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.Wa << " " << c.Wb << " " << c.S << " " << c.er);
    EXPECT_FAILURE(coplanar_line(c.Wa, c.Wb, c.S, c.er), c.code);
  }
}

}  // namespace
}  // namespace tracecalc
