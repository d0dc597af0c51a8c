#include "programs/tracecalc/coupled_modes.hpp"

#include <gtest/gtest.h>

#include "programs/tracecalc/microstrip.hpp"
#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {

using testing::prints_as;

CoupledModes microstrip_pair(float Wa, float Wb, float H, float S, float er) {
  PairFigures d = microstrip_coupled_caps(Wa, Wb, H, S, er);
  PairFigures a = microstrip_coupled_caps(Wa, Wb, H, S, 1.0f);
  return coupled_modes(d.Caa, d.Cbb, d.Cab, a.Caa, a.Cbb, a.Cab);
}

TEST(CoupledModes, PublishedMicrostripPairs) {
  struct Case {
    float Wa, Wb, H, S, er;
    double Zpa, Zca, Zpb, Zcb, ep, ec, Rp, Rc;
  };
  const Case kCases[] = {
      // equal lines: the pi mode is the odd mode, the c mode the even one
      {1.0f, 1.0f, 1.0f, 1.0f, 10.0f, 42.68, 55.78, 42.68, 55.78, 6.074, 7.288, -1.000, 1.000},
      {1.0f, 2.0f, 1.0f, 0.5f, 10.0f, 40.65, 63.23, 24.05, 37.40, 6.041, 7.659, -0.497, 1.190},
      // widths exchanged: a and b exchange, the ratios become reciprocal
      {2.0f, 1.0f, 1.0f, 0.5f, 10.0f, 24.05, 37.40, 40.65, 63.23, 6.041, 7.659, -2.012, 0.840},
      // air: both modes coincide and the ratios are those of equal lines
      {1.0f, 2.0f, 1.0f, 0.5f, 1.0f, 95.71, 148.35, 95.71, 148.35, 1.000, 1.000, -1.000, 1.000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.Wa << " " << c.Wb << " " << c.H << " " << c.S << " "
                                      << c.er);
    CoupledModes m = microstrip_pair(c.Wa, c.Wb, c.H, c.S, c.er);
    EXPECT_TRUE(prints_as(m.Zpa.value(), c.Zpa, 2));
    EXPECT_TRUE(prints_as(m.Zca.value(), c.Zca, 2));
    EXPECT_TRUE(prints_as(m.Zpb.value(), c.Zpb, 2));
    EXPECT_TRUE(prints_as(m.Zcb.value(), c.Zcb, 2));
    EXPECT_TRUE(prints_as(m.ep.value(), c.ep, 3));
    EXPECT_TRUE(prints_as(m.ec.value(), c.ec, 3));
    EXPECT_TRUE(prints_as(m.Rp.value(), c.Rp, 3));
    EXPECT_TRUE(prints_as(m.Rc.value(), c.Rc, 3));
  }
}

TEST(CoupledModes, PublishedAdmittancesOfTheUnequalPair) {
  CoupledModes m = microstrip_pair(1.0f, 2.0f, 1.0f, 0.5f, 10.0f);
  EXPECT_TRUE(prints_as(((1.0f / m.Zpa) * 1000.0f).value(), 24.60, 2));
  EXPECT_TRUE(prints_as(((1.0f / m.Zca) * 1000.0f).value(), 15.82, 2));
  EXPECT_TRUE(prints_as(((1.0f / m.Zpb) * 1000.0f).value(), 41.58, 2));
  EXPECT_TRUE(prints_as(((1.0f / m.Zcb) * 1000.0f).value(), 26.74, 2));
}

TEST(CoupledModes, EqualLinesHaveRatiosOneAndMinusOneExactly) {
  CoupledModes m = microstrip_pair(1.0f, 1.0f, 1.0f, 1.0f, 10.0f);
  EXPECT_FLOAT_EQ(m.Rc.value(), 1.0f);
  EXPECT_FLOAT_EQ(m.Rp.value(), -1.0f);
}

TEST(CoupledModes, HomogeneousPairWithARoundedNegativeRadicandCoincides) {
  // Air figures of Wa = 0.1, Wb = 0.3, H = 1, S = 1.2, handed in both as the
  // dielectric and the air figures, as the program does for er = 1. Worked
  // by hand in 32-bit steps: p1 = +1.49e-8, p2 = -1.49e-8, p3 = 0, so
  // 4·p1·p2 + p3² is about -8.9e-16; the modes must still coincide.
  const float C11 = 0.003966354764997959f;
  const float C22 = 0.00499074487015605f;
  const float C12 = 0.000645782332867384f;
  CoupledModes m{};
  ASSERT_TRUE(console::checks::raises_failure([&] { m = coupled_modes(C11, C22, C12, C11, C22, C12); }, 0));
  EXPECT_EQ(m.ec.value(), m.ep.value());
  EXPECT_TRUE(prints_as(m.ec.value(), 1.000, 3));
  EXPECT_FLOAT_EQ(m.Rc.value(), 1.0f);
  EXPECT_FLOAT_EQ(m.Rp.value(), -1.0f);
  EXPECT_TRUE(prints_as(m.Zca.value(), 290.87, 2));
  EXPECT_TRUE(prints_as(m.Zpa.value(), 224.22, 2));
  EXPECT_EQ(m.Zcb.value(), m.Zca.value());
  EXPECT_EQ(m.Zpb.value(), m.Zpa.value());
}

TEST(CoupledModes, FailsForFiguresThatAreNoLine) {
  struct Case {
    const char* what;
    float C11, C22, C12, A11, A22, A12;
    int code;
  };
  const Case kCases[] = {
      {"singular air matrix", 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 2100},
      // A = identity, C12 = 0: p1 = 0 while p3 = 1
      {"p1 zero, p3 above the threshold", 1.0f, 2.0f, 0.0f, 1.0f, 1.0f, 0.0f, 2100},
      // p1 = 0.4, p2 = -0.4, p3 = 0: a negative radicand that is no rounding
      {"negative radicand above the threshold", 1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.5f, 2104},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(coupled_modes(c.C11, c.C22, c.C12, c.A11, c.A22, c.A12), c.code);
  }
}

}  // namespace
}  // namespace tracecalc
