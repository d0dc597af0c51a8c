/*
 * Pins the capacitance figures to hand-worked 32-bit values, to relations between them and to the
 * failure codes of impossible geometries. The elliptic figure comes first, above all the switch
 * between its two logarithmic forms, because the coplanar and strip figures pass their modulus to
 * it and inherit its branches and failures. The tests share only the two constants around the
 * switch and can run in any order.
 */
#include "programs/tracecalc/figures.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {


constexpr float kSwitch = 0.7f;
// The adjacent 32-bit value, so no float modulus lies between the two sides of the switch.
const float kBelowSwitch = std::nextafter(kSwitch, 0.0f);

TEST(EllipticFigure, SwitchesToTheKFormAtTheStored0Point7) {
  // Hand-computed from both logarithmic forms: at 0.7 the k form gives a
  // ratio of 0.990905, one unit below 0.7 the k' form gives 0.990899; the
  // two figures lie some 60 units in the last place apart.
  struct Case {
    // Held in double: as floats, 0.69999999 and 0.699999988 would both round to 0.7f and no longer
    // fall on opposite sides.
    double k;
    float expected;
  };
  const Case kCases[] = {
      {kSwitch, 0.005256949f},           // exactly the widened 0.7: k form
      {0.69999999, 0.005256949f},        // above the widened 0.7: k form
      {kBelowSwitch, 0.0052569169f},     // below: k' form
      {0.699999988, 0.0052569169f},      // a hair below the widened 0.7
      {0.5, 0.0041470765f},
      {0.3, 0.0032464797f},
      {0.9, 0.0073121339f},
      {0.99, 0.011279821f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.k);
    // The comparison allows 4 units in the last place, far less than the distance between the
    // forms, so taking the wrong branch fails.
    EXPECT_FLOAT_EQ(elliptic_figure(Real64(c.k), 1.0f).value(), c.expected);
  }
}

TEST(EllipticFigure, BothFormsAgreeAtTheSwitch) {
  float k_form = elliptic_figure(Real64(Real(kSwitch)), 1.0f).value();
  float kp_form = elliptic_figure(Real64(Real(kBelowSwitch)), 1.0f).value();
  EXPECT_NE(k_form, kp_form);
  // Dividing by the scale at er = 1 leaves the bare elliptic ratio.
  EXPECT_NEAR(k_form / 0.0053052f, 0.99091f, 0.000006f);
  EXPECT_NEAR(kp_form / 0.0053052f, 0.99090f, 0.000006f);
  // The step is about 3.2e-8 in 0.005257, or 6e-6 relative, just inside this bound.
  EXPECT_NEAR(k_form, kp_form, k_form * 1e-5f);
}

TEST(EllipticFigure, IsProportionalToThePermittivity) {
  // 0.1 and 0.5 take the k' form; 0.7, which as a double lies above the widened 0.7f, and 0.95
  // take the k form.
  for (double k : {0.1, 0.5, 0.7, 0.95}) {
    SCOPED_TRACE(k);
    float one = elliptic_figure(Real64(k), 1.0f).value();
    EXPECT_FLOAT_EQ(elliptic_figure(Real64(k), 2.0f).value(), 2.0f * one);
    EXPECT_FLOAT_EQ(elliptic_figure(Real64(k), 10.0f).value(), 10.0f * one);
  }
}

TEST(EllipticFigure, ModulusOutsideTheOpenIntervalFails) {
  struct Case {
    double k;
    int code;
  };
  // The root of 1 - k² is taken before a form is chosen, so 1.5 and -1.5 both stop there, at 1 -
  // 2.25 = -1.25.
  const Case kCases[] = {
      {0.0, 2100},   // k' = 1: 1 - sqrt(k') is zero
      {1.0, 2100},   // 1 - sqrt(k) is zero
      {1.5, 2104},   // 1 - k^2 is negative
      {-1.5, 2104},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.k);
    EXPECT_FAILURE(elliptic_figure(Real64(c.k), 1.0f), c.code);
  }
}

TEST(CoplanarStripFigure, IsSymmetricInTheTwoWidths) {
  // Hand value: k^2 = 1*2 / (1.5*2.5), er = 4.
  EXPECT_FLOAT_EQ(coplanar_strip_figure(1.0f, 2.0f, 0.5f, 4.0f).value(), 0.010939022f);
  EXPECT_FLOAT_EQ(coplanar_strip_figure(2.0f, 1.0f, 0.5f, 4.0f).value(), 0.010939022f);
}

TEST(CoplanarStripFigure, EqualStripsHaveModulusWidthOverWidthPlusGap) {
  struct Case {
    float w, S;
  };
  const Case kCases[] = {{1.0f, 1.0f}, {1.0f, 0.5f}, {3.0f, 0.25f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.S);
    // With equal widths the two quotients multiply to (w/(w+S))², and the root restores w/(w+S):
    // 1/1.5 = 0.667 for the second case. The halving matches the half-space.
    float expected = elliptic_figure(Real64(Real(c.w / (c.w + c.S))), 3.0f).value() / 2.0f;
    EXPECT_NEAR(coplanar_strip_figure(c.w, c.w, c.S, 3.0f).value(), expected, expected * 1e-6f);
  }
}

TEST(PlateFigure, IsPermittivityOverWaveImpedanceTimesAspect) {
  EXPECT_FLOAT_EQ(plate_figure(2.0f, 1.0f, 376.7f).value(), 2.0f);
  // 10 / 376.7 / 4 and 4.4 / 376.7 x 3 / 2, worked out by hand.
  EXPECT_FLOAT_EQ(plate_figure(1.0f, 4.0f, 10.0f).value(), 0.0066365808f);
  EXPECT_FLOAT_EQ(plate_figure(3.0f, 2.0f, 4.4f).value(), 0.0175205734f);
}

TEST(StripFigures, OddExceedsEvenAndBothApproachTheLoneStrip) {
  // The lone modulus is t1. As t2 is below 1, t1/t2 lies above it and t1·t2 below; at s = 8, t2 is
  // within about 1.5e-6 of 1, so both close in.
  float lone = strip_figure(1.0f, 1.0f, 1.0f).value();
  for (float s : {0.1f, 0.5f, 1.0f, 2.0f}) {
    SCOPED_TRACE(s);
    float odd = odd_strip_figure(1.0f, 1.0f, s, 1.0f).value();
    float even = even_strip_figure(1.0f, 1.0f, s, 1.0f).value();
    EXPECT_GT(odd, lone);
    EXPECT_LT(even, lone);
  }
  EXPECT_NEAR(odd_strip_figure(1.0f, 1.0f, 8.0f, 1.0f).value(), lone, lone * 1e-4f);
  EXPECT_NEAR(even_strip_figure(1.0f, 1.0f, 8.0f, 1.0f).value(), lone, lone * 1e-4f);
}

TEST(Figures, DegenerateGeometriesFail) {
  struct Case {
    const char* what;
    // Deferred in a callable so that the failure is raised inside EXPECT_FAILURE, not while the
    // table is built.
    std::function<void()> formula;
    int code;
  };
  // Most cases drive a modulus to 0 or 1, or divide by zero earlier. The negative odd gap instead
  // gives 0.656/0.374 = 1.75, hence a negative radicand and 2104.
  const Case kCases[] = {
      {"coplanar zero gap", [] { (void)coplanar_strip_figure(1.0f, 1.0f, 0.0f, 1.0f); }, 2100},
      {"coplanar zero width", [] { (void)coplanar_strip_figure(0.0f, 1.0f, 1.0f, 1.0f); }, 2100},
      {"coplanar gap of minus a width", [] { (void)coplanar_strip_figure(1.0f, 1.0f, -1.0f, 1.0f); }, 2100},
      {"strip zero width", [] { (void)strip_figure(0.0f, 1.0f, 1.0f); }, 2100},
      {"strip zero spacing", [] { (void)strip_figure(1.0f, 0.0f, 1.0f); }, 2100},
      {"strip so wide that tanh is 1", [] { (void)strip_figure(100.0f, 1.0f, 1.0f); }, 2100},
      {"odd zero gap", [] { (void)odd_strip_figure(1.0f, 1.0f, 0.0f, 1.0f); }, 2100},
      {"even zero width", [] { (void)even_strip_figure(0.0f, 1.0f, 0.5f, 1.0f); }, 2100},
      {"odd negative gap", [] { (void)odd_strip_figure(1.0f, 1.0f, -0.5f, 1.0f); }, 2104},
      {"plate zero height", [] { (void)plate_figure(1.0f, 0.0f, 1.0f); }, 2100},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(c.formula(), c.code);
  }
}

}  // namespace
}  // namespace tracecalc
