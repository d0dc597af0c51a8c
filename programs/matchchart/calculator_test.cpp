// The calculator's conversions, checked against hand calculation and the
// pictures they are shown through.
#include "programs/matchchart/calculator.hpp"

#include <gtest/gtest.h>

#include "programs/matchchart/display/fault.hpp"
#include "programs/matchchart/display/number_format.hpp"

namespace matchchart {
namespace {

using display::format_using;

TEST(Calculator, LcValuesOf50OhmsAt10MHz) {
  LcValues lc = lc_values(10, 50);
  // The tolerances leave room for float rounding and for the shortened pi; the pictures below
  // check the digits and the leading blanks the user sees.
  EXPECT_NEAR(lc.L, 0.7957747f, 1e-6f);
  EXPECT_NEAR(lc.C, 318.30985f, 1e-3f);
  EXPECT_EQ(format_using("#####.###", lc.L), "    0.796");
  EXPECT_EQ(format_using("#######.##", lc.C), "    318.31");
}

struct LengthCase {
  float f;
  float degrees;
  float v;
  const char* wavelength;  // through "######.##"
  const char* length;      // through "######.##"
};

// By hand, 10 MHz gives 11811 / 10 = 1181.10 inches; a quarter of that at v = 0.66 is 194.8815,
// shown as 194.88. At 300 MHz a full turn with v = 1 returns the wavelength itself.
TEST(Calculator, WavelengthsAndLineLengths) {
  const LengthCase kCases[] = {
      {300, 360, 1, "    39.37", "    39.37"},
      {10, 90, 0.66f, "  1181.10", "   194.88"},
      {10, 0, 0.66f, "  1181.10", "     0.00"},
      {10, 360, 1, "  1181.10", "  1181.10"},
      {100, 45, 0.5f, "   118.11", "     7.38"},  // 7.38188 rounds down
      {-10, 90, 1, " -1181.10", "  -295.27"},     // floor(-29527.5 + 0.5) / 100
  };
  for (const LengthCase& c : kCases) {
    SCOPED_TRACE(c.f);
    SCOPED_TRACE(c.degrees);
    // The wavelength goes into line_length as a stored float, the same path the line dialogue
    // takes.
    float lambda = wavelength_in_air(c.f);
    EXPECT_EQ(format_using("######.##", lambda), c.wavelength);
    EXPECT_EQ(format_using("######.##", line_length(lambda, c.degrees, c.v)), c.length);
  }
}

TEST(Calculator, AcceptedAngles) {
  struct Case {
    float degrees;
    bool accepted;
  };
  // Values just outside each limit show that fractions are not rounded into the range, while 0 and
  // 360 themselves pass.
  const Case kCases[] = {{-1, false}, {-0.001f, false}, {0, true}, {90, true},
                         {360, true}, {360.001f, false}, {360.5f, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(angle_accepted(c.degrees), c.accepted);
  }
}

TEST(Calculator, ZeroFrequencyIsADivisionByZero) {
  try {
    (void)wavelength_in_air(0);
    ADD_FAILURE() << "no fault";
  } catch (const display::Fault& fault) {
    EXPECT_EQ(fault.number(), display::FaultNumber::DivisionByZero);
  }
  // Here the zero frequency makes the divisor 2 * pi * f zero, so the fault comes from the
  // inductance, before the capacitance is worked out. Only the exception type is checked.
  EXPECT_THROW((void)lc_values(0, 50), display::Fault);
}

}  // namespace
}  // namespace matchchart
