/*
 * Compares the single and coupled microstrip formulas with stored figures, each to the number of
 * decimals the table gives. Other tests need no table: in air the permittivity is 1, and equal
 * widths must give equal self figures. The last test feeds in degenerate geometry and expects a
 * particular failure code for each case, so it depends on which operation fails first.
 */
#include "programs/tracecalc/microstrip.hpp"

#include <gtest/gtest.h>

#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {

using testing::prints_as;

TEST(MicrostripSingle, PublishedLines) {
  struct Case {
    float W, H, er;
    double Zo, Yo, eff;
  };
  // Widths up to u = 1 take the logarithmic impedance formula and the last two rows take the
  // wide-strip one, so both branches are covered.
  const Case kCases[] = {
      {1.0f, 1.0f, 10.0f, 48.74, 20.52, 6.748},  // u = 1: narrow-strip impedance
      {0.5f, 1.0f, 9.8f, 66.34, 15.07, 6.324},
      {3.0f, 1.0f, 9.8f, 25.71, 38.90, 7.368},
      {10.0f, 1.0f, 2.2f, 20.41, 48.98, 2.005},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.W << " " << c.H << " " << c.er);
    MicrostripLine line = microstrip_single(c.W, c.H, c.er);
    // Y is in mhos: its inverse is Zo in ohms, and a thousand times Y is the Yo column in
    // millimhos.
    EXPECT_TRUE(prints_as((1.0f / line.Y).value(), c.Zo, 2));
    EXPECT_TRUE(prints_as((line.Y * 1000.0f).value(), c.Yo, 2));
    EXPECT_TRUE(prints_as(line.eff.value(), c.eff, 3));
    EXPECT_FLOAT_EQ(line.eff.value(), microstrip_eff(c.W, c.H, c.er).value());
    // The permittivity is (er + 1)/2 + (er - 1)·F/2 with F between 0 and 1 in these rows, so for
    // er 10 it lies between 5.5 and 10.
    EXPECT_GT(line.eff.value(), (c.er + 1.0f) / 2.0f);
    EXPECT_LT(line.eff.value(), c.er);
  }
}

// At er = 1 the factor er - 1 removes F altogether. The two narrowest widths also pass through the
// extra narrow-strip term.
TEST(MicrostripEff, AirGivesOneForAnyWidth) {
  for (float W : {0.05f, 0.3f, 1.0f, 5.0f, 40.0f}) {
    SCOPED_TRACE(W);
    EXPECT_TRUE(prints_as(microstrip_eff(W, 1.0f, 1.0f).value(), 1.000, 3));
  }
}

TEST(MicrostripCoupledCaps, PublishedPairs) {
  struct Case {
    float Wa, Wb, Hg, S, er;
    double Caa, Cbb, Cab;
  };
  // Figures in mhos, as many digits as they are known to.
  const Case kCases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, 10.0f, 0.05307, 0.05307, 0.004676},
      {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.008074, 0.008074, 0.001433},
      {1.0f, 2.0f, 1.0f, 0.5f, 10.0f, 0.05554, 0.08230, 0.009891},
      {1.0f, 2.0f, 1.0f, 0.5f, 1.0f, 0.008743, 0.01180, 0.002545},
      // widths exchanged: the self figures exchange, the mutual one stays
      {2.0f, 1.0f, 1.0f, 0.5f, 10.0f, 0.08230, 0.05554, 0.009891},
      {2.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.01180, 0.008743, 0.002545},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.Wa << " " << c.Wb << " " << c.Hg << " " << c.S << " "
                                      << c.er);
    PairFigures figures = microstrip_coupled_caps(c.Wa, c.Wb, c.Hg, c.S, c.er);
    // Figures below 0.01 need a sixth decimal to keep four significant digits, as 0.008074 does
    // beside 0.05307.
    EXPECT_TRUE(prints_as(figures.Caa.value(), c.Caa, c.Caa < 0.01 ? 6 : 5));
    EXPECT_TRUE(prints_as(figures.Cbb.value(), c.Cbb, c.Cbb < 0.01 ? 6 : 5));
    EXPECT_TRUE(prints_as(figures.Cab.value(), c.Cab, 6));
  }
}

TEST(MicrostripCoupledCaps, EqualWidthsGiveEqualSelfFigures) {
  PairFigures figures = microstrip_coupled_caps(1.5f, 1.5f, 1.0f, 0.3f, 4.0f);
  // Exact equality is right here: both lines run through identical operations and share one Cab.
  EXPECT_EQ(figures.Caa.value(), figures.Cbb.value());
}

TEST(Microstrip, FailsForDegenerateInput) {
  struct Case {
    const char* what;
    // Held as a callable so that the formula runs inside EXPECT_FAILURE and not while the table is
    // built.
    std::function<void()> formula;
    int code;
  };
  // At u = -1 the root's argument is 1 - 12 = -11. At u = -20 it is 0.4, so the root succeeds and
  // the failure comes later, from the logarithm of -0.4 - 5 = -5.4.
  const Case kCases[] = {
      {"zero width", [] { (void)microstrip_single(0.0f, 1.0f, 10.0f); }, 2100},
      {"zero height", [] { (void)microstrip_single(1.0f, 0.0f, 10.0f); }, 2100},
      {"u = -1: 1 + 12/u negative", [] { (void)microstrip_single(-1.0f, 1.0f, 10.0f); }, 2104},
      {"u = -20: the logarithm's argument", [] { (void)microstrip_single(-20.0f, 1.0f, 10.0f); }, 2105},
      {"negative effective permittivity", [] { (void)microstrip_single(1.0f, 1.0f, -5.0f); }, 2104},
      {"coupled zero gap", [] { (void)microstrip_coupled_caps(1.0f, 1.0f, 1.0f, 0.0f, 10.0f); }, 2100},
      {"coupled zero width", [] { (void)microstrip_coupled_caps(1.0f, 0.0f, 1.0f, 0.5f, 10.0f); }, 2100},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(c.formula(), c.code);
  }
}

}  // namespace
}  // namespace tracecalc
