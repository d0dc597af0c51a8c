#include "programs/tracecalc/root_search.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tracecalc {
namespace {

TEST(FindRoot, SolvesWhereNewtonWouldWander) {
  // atan has a vanishing slope far from its root: a Newton step from either
  // end of [-50, 50] overshoots without end. A bracket cannot.
  int calls = 0;
  PartialFunction f = [&](double x) -> std::optional<double> {
    ++calls;
    return std::atan(x - 3.7);
  };
  RootSearch r = find_root(f, 0.0, -50.0, 50.0, 5, 1e-12, 1e-14);
  ASSERT_TRUE(r.bracketed);
  EXPECT_NEAR(r.x, 3.7, 1e-11);
  EXPECT_LT(calls, 60);
}

TEST(FindRoot, TargetOnAScanPoint) {
  PartialFunction f = [](double x) -> std::optional<double> { return 2.0 * x; };
  RootSearch r = find_root(f, 4.0, 0.0, 4.0, 3, 1e-9, 1e-12);
  ASSERT_TRUE(r.bracketed);
  EXPECT_EQ(r.x, 2.0);
  EXPECT_EQ(r.value, 4.0);
}

TEST(FindRoot, SkipsWhereTheFunctionIsUndefined) {
  // Undefined below 1 and above 6; 1/x crosses 0.25 at 4.
  PartialFunction f = [](double x) -> std::optional<double> {
    if (x < 1.0 || x > 6.0) return std::nullopt;
    return 1.0 / x;
  };
  RootSearch r = find_root(f, 0.25, 0.0, 10.0, 11, 1e-12, 1e-14);
  ASSERT_TRUE(r.bracketed);
  EXPECT_NEAR(r.x, 4.0, 1e-10);

  // Out of reach: the scan says what the defined part gives.
  RootSearch none = find_root(f, 5.0, 0.0, 10.0, 11, 1e-12, 1e-14);
  EXPECT_FALSE(none.bracketed);
  EXPECT_TRUE(none.any_defined);
  EXPECT_EQ(none.defined_lo, 1.0);
  EXPECT_EQ(none.defined_hi, 6.0);
  EXPECT_DOUBLE_EQ(none.value_min, 1.0 / 6.0);
  EXPECT_DOUBLE_EQ(none.value_max, 1.0);

  PartialFunction nowhere = [](double) -> std::optional<double> { return std::nullopt; };
  EXPECT_FALSE(find_root(nowhere, 1.0, 0.0, 1.0, 5, 1e-9, 1e-12).any_defined);
}

TEST(FindRoot, TargetJustInsideTheDefinedEdge) {
  // Defined below 4.3 only: the scan points 4 and 5 do not bracket 4.2, the
  // edge found between them does.
  PartialFunction f = [](double x) -> std::optional<double> {
    if (x >= 4.3) return std::nullopt;
    return x;
  };
  RootSearch r = find_root(f, 4.2, 0.0, 10.0, 11, 1e-12, 1e-14);
  ASSERT_TRUE(r.bracketed);
  EXPECT_NEAR(r.x, 4.2, 1e-10);
  EXPECT_NEAR(r.defined_hi, 4.3, 1e-4);
  EXPECT_LT(r.defined_hi, 4.3);
}

TEST(FindRoot, UndefinedInsideTheBracketFallsBackToTheMidpoint) {
  // A hole at [2.9, 3.3] inside the scan's bracket [0, 4]; the root at 3.5.
  PartialFunction f = [](double x) -> std::optional<double> {
    if (x > 2.9 && x < 3.3) return std::nullopt;
    return x - 3.5;
  };
  RootSearch r = find_root(f, 0.0, 0.0, 4.0, 2, 1e-12, 1e-14);
  ASSERT_TRUE(r.bracketed);
  EXPECT_NEAR(r.x, 3.5, 1e-10);
}

TEST(FindRoot, AJumpIsNarrowedToTheStepAndShowsBothSides) {
  // A decreasing step function: 10 below 2, 5 from 2 on; 7 is never reached.
  PartialFunction f = [](double x) -> std::optional<double> { return x < 2.0 ? 10.0 - x * 0.01 : 5.0; };
  RootSearch r = find_root(f, 7.0, 0.0, 4.0, 9, 1e-9, 1e-12);
  ASSERT_TRUE(r.bracketed);
  EXPECT_NEAR(r.x, 2.0, 1e-9);
  EXPECT_GT(std::fabs(r.value - 7.0), 1.0);
  EXPECT_NEAR(std::fmax(r.value, r.other_value), 9.98, 1e-6);
  EXPECT_EQ(std::fmin(r.value, r.other_value), 5.0);
}

TEST(FindRoot, FirstOfSeveralRootsFromTheLowEnd) {
  PartialFunction f = [](double x) -> std::optional<double> { return std::sin(x); };
  RootSearch r = find_root(f, 0.0, 0.5, 10.0, 40, 1e-13, 1e-14);
  ASSERT_TRUE(r.bracketed);
  EXPECT_NEAR(r.x, std::numbers::pi, 1e-10);
}

}  // namespace
}  // namespace tracecalc
