// FL and FC against worked 32-bit values: 100 MHz with 100 nH is 62.832 ohms
// and with 100 pF 15.915 ohms, each solved back for the element and the
// frequency; zero denominators raise the division failure.
#include "programs/lumpcalc/reactance.hpp"

#include <gtest/gtest.h>

#include "console/expect_failure.hpp"

namespace lumpcalc {
namespace {


TEST(Reactance, TwopiIsTwoTimesTheStoredConstant) {
  // 2.0f x 3.1416f, not 2 pi: 6.28319979 against 6.28318548.
  EXPECT_EQ(make_twopi().value(), 6.28319979f);
}

struct Case {
  float a;
  float b;
  float expected;
};

TEST(Reactance, Inductive) {
  const Real twopi = make_twopi();
  constexpr Case kZ[] = {
      {100.0f, 100.0f, 62.8320045f},  // F, L -> Z (prints 62.832)
      {50.0f, 220.0f, 69.1152039f},
      {0.0f, 100.0f, 0.0f},
  };
  for (const Case& c : kZ) {
    SCOPED_TRACE(testing::Message() << "Z from F=" << c.a << " L=" << c.b);
    EXPECT_EQ(inductive_reactance(twopi, c.a, c.b).value(), c.expected);
  }
  // Z = 62.832, F = 100 -> L; Z = 62.832, L = 100 -> F.
  EXPECT_EQ(inductance_for_reactance(twopi, 62.832f, 100.0f).value(), 100.0f);
  EXPECT_EQ(frequency_for_inductive_reactance(twopi, 62.832f, 100.0f).value(), 100.0f);
}

TEST(Reactance, Capacitive) {
  const Real twopi = make_twopi();
  EXPECT_EQ(capacitive_reactance(twopi, 100.0f, 100.0f).value(), 15.9154568f);  // prints 15.915
  // The printed 15.915 typed back gives 100.003 for either unknown.
  EXPECT_EQ(capacitance_for_reactance(twopi, 15.915f, 100.0f).value(), 100.002869f);
  EXPECT_EQ(frequency_for_capacitive_reactance(twopi, 15.915f, 100.0f).value(), 100.002869f);
}

TEST(Reactance, ZeroDenominatorIsADivisionByZero) {
  const Real twopi = make_twopi();
  EXPECT_FAILURE(inductance_for_reactance(twopi, 50.0f, 0.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(frequency_for_inductive_reactance(twopi, 50.0f, 0.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(capacitive_reactance(twopi, 100.0f, 0.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(capacitance_for_reactance(twopi, 0.0f, 100.0f), 2100, "REAL divide by zero");
  EXPECT_FAILURE(frequency_for_capacitive_reactance(twopi, 0.0f, 0.0f), 2100, "REAL divide by zero");
}

TEST(Reactance, ResultBeyondTheRangeIsAnOverflow) {
  const Real twopi = make_twopi();
  EXPECT_FAILURE(inductive_reactance(twopi, 1.0e30f, 1.0e30f), 2101, "REAL math overflow");
}

}  // namespace
}  // namespace lumpcalc
