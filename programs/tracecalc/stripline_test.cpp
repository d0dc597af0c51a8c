/*
 * Checks the stripline formulas in three ways: against tabulated values, against the symmetric
 * figures the coupled model must reduce to, and for the failure codes of degenerate input. The
 * functions return mhos while the tables hold ohms and thousandths of a mho, so each result is
 * checked twice, once inverted and once times 1000. In the first single row 1/100.50 is 0.00995
 * mho, the 9.95 beside it.
 */
#include "programs/tracecalc/stripline.hpp"

#include <gtest/gtest.h>

#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {

using testing::prints_as;

// The program halves the entered ground-plane spacing H; these tables give
// H as entered and pass H/2.

TEST(StriplineSingle, PublishedLines) {
  struct Case {
    float W, H, er;
    double Zo, Yo;
  };
  const Case kCases[] = {
      {1.0f, 2.0f, 1.0f, 100.50, 9.95},
      {1.0f, 2.0f, 2.2f, 67.76, 14.76},
      {0.5f, 2.0f, 10.0f, 44.28, 22.59},
      {1.0f, 2.0f, 4.0f, 50.25, 19.90},  // four times er halves Zo
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.W << " " << c.H << " " << c.er);
    Real Y = stripline_single(c.W, Real(c.H) / 2.0f, c.er);
    EXPECT_TRUE(prints_as((1.0f / Y).value(), c.Zo, 2));
    EXPECT_TRUE(prints_as((Y * 1000.0f).value(), c.Yo, 2));
  }
}

TEST(StriplineCoupled, PublishedPairs) {
  struct Case {
    float Wa, Wb, H, S, er;
    double Zoo_a, Zoe_a, Zoo_b, Zoe_b;
    double Yoo_a, Yoe_a, Yoo_b, Yoe_b;
  };
  // The last two rows are one pair with its widths exchanged, so the figures of a and b trade
  // places. The width 1 line keeps its Zoe of 77.43 whether its neighbour is 1 or 2 wide, because
  // the mutual term cancels out of the even mode; its Zoo moves from 56.35 to 56.20, because the
  // odd mode keeps that term.
  const Case kCases[] = {
      {1.0f, 1.0f, 2.0f, 0.5f, 1.0f, 83.58, 114.85, 83.58, 114.85, 11.96, 8.71, 11.96, 8.71},
      {1.0f, 1.0f, 2.0f, 0.5f, 2.2f, 56.35, 77.43, 56.35, 77.43, 17.75, 12.91, 17.75, 12.91},
      {1.0f, 2.0f, 2.0f, 0.5f, 2.2f, 56.20, 77.43, 38.94, 48.08, 17.79, 12.91, 25.68, 20.80},
      {2.0f, 1.0f, 2.0f, 0.5f, 2.2f, 38.94, 48.08, 56.20, 77.43, 25.68, 20.80, 17.79, 12.91},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.Wa << " " << c.Wb << " " << c.H << " " << c.S << " "
                                      << c.er);
    StriplineCoupled pair = stripline_coupled(c.Wa, c.Wb, Real(c.H) / 2.0f, c.S, c.er);
    EXPECT_TRUE(prints_as((1.0f / pair.Yoo_a).value(), c.Zoo_a, 2));
    EXPECT_TRUE(prints_as((1.0f / pair.Yoe_a).value(), c.Zoe_a, 2));
    EXPECT_TRUE(prints_as((1.0f / pair.Yoo_b).value(), c.Zoo_b, 2));
    EXPECT_TRUE(prints_as((1.0f / pair.Yoe_b).value(), c.Zoe_b, 2));
    EXPECT_TRUE(prints_as((pair.Yoo_a * 1000.0f).value(), c.Yoo_a, 2));
    EXPECT_TRUE(prints_as((pair.Yoe_a * 1000.0f).value(), c.Yoe_a, 2));
    EXPECT_TRUE(prints_as((pair.Yoo_b * 1000.0f).value(), c.Yoo_b, 2));
    EXPECT_TRUE(prints_as((pair.Yoe_b * 1000.0f).value(), c.Yoe_b, 2));
  }
}

TEST(StriplineCoupled, EqualWidthsReduceToTheSymmetricPair) {
  const Real Hg = 1.0f;
  const Real r = console::sqrt(Real(2.2f));
  StriplineCoupled pair = stripline_coupled(1.0f, 1.0f, Hg, 0.5f, 2.2f);
  // With equal widths the geometric mean of the two half-differences is the half-difference
  // itself, so the sum falls back to twice the odd figure over sqrt(er).
  float Yoo = (2.0f * odd_strip_figure(1.0f, Hg, 0.5f, 2.2f) / r).value();
  float Yoe = (2.0f * even_strip_figure(1.0f, Hg, 0.5f, 2.2f) / r).value();
  // The coupled model reaches the same value by another order of sums, so rounding may differ.
  // Lines a and b go through identical operations, hence the exact comparison below.
  EXPECT_NEAR(pair.Yoo_a.value(), Yoo, Yoo * 1e-5f);
  EXPECT_NEAR(pair.Yoe_a.value(), Yoe, Yoe * 1e-5f);
  EXPECT_EQ(pair.Yoo_a.value(), pair.Yoo_b.value());
  EXPECT_EQ(pair.Yoe_a.value(), pair.Yoe_b.value());
}

TEST(Stripline, FailsForDegenerateInput) {
  struct Case {
    const char* what;
    // Held as a callable so that the failure arises inside the check and not while the table is
    // built.
    std::function<void()> formula;
    int code;
  };
  const Case kCases[] = {
      {"single er 0", [] { (void)stripline_single(1.0f, 1.0f, 0.0f); }, 2100},
      {"single er negative", [] { (void)stripline_single(1.0f, 1.0f, -2.0f); }, 2104},
      // er = 0 is met before the zero width.
      {"single er 0 and zero width", [] { (void)stripline_single(0.0f, 1.0f, 0.0f); }, 2100},
      {"single zero width", [] { (void)stripline_single(0.0f, 1.0f, 1.0f); }, 2100},
      {"single zero spacing", [] { (void)stripline_single(1.0f, 0.0f, 1.0f); }, 2100},
      {"coupled zero gap", [] { (void)stripline_coupled(1.0f, 1.0f, 1.0f, 0.0f, 1.0f); }, 2100},
      {"coupled zero width", [] { (void)stripline_coupled(1.0f, 0.0f, 1.0f, 0.5f, 1.0f); }, 2100},
      {"coupled er 0", [] { (void)stripline_coupled(1.0f, 2.0f, 1.0f, 0.5f, 0.0f); }, 2100},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FAILURE(c.formula(), c.code);
  }
}

}  // namespace
}  // namespace tracecalc
