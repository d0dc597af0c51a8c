// LC against worked 32-bit values: 100 nH with 100 pF resonates at 50.329 MHz,
// solved back for either element; L x C of zero divides by zero and a
// negative L x C fails in the square root.
#include "programs/lumpcalc/resonance.hpp"

#include <gtest/gtest.h>

#include "console/expect_failure.hpp"
#include "programs/lumpcalc/reactance.hpp"

namespace lumpcalc {
namespace {


TEST(Resonance, FrequencyAndElementsBack) {
  const Real twopi = make_twopi();
  EXPECT_EQ(resonant_frequency(twopi, 100.0f, 100.0f).value(), 50.3290977f);  // prints 50.329
  // The printed 50.329 typed back: 100.000 for either element.
  EXPECT_EQ(resonant_inductance(twopi, 100.0f, 50.329f).value(), 100.000389f);
  EXPECT_EQ(resonant_capacitance(twopi, 100.0f, 50.329f).value(), 100.000389f);
}

TEST(Resonance, Faults) {
  const Real twopi = make_twopi();
  EXPECT_FAILURE(resonant_frequency(twopi, 0.0f, 100.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(resonant_frequency(twopi, -100.0f, 100.0f), 2104, "SQRT of negative argument");
  EXPECT_FAILURE(resonant_inductance(twopi, 0.0f, 50.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(resonant_capacitance(twopi, 100.0f, 0.0f), 2100, "REAL divide by zero");
}

}  // namespace
}  // namespace lumpcalc
