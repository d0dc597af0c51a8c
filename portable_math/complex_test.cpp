// Complex arithmetic: exact cases worked by hand, quotients whose naive
// formula overflows or underflows, division by zero, and random quotients
// against the same division done in long double.
#include "portable_math/complex.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace portable_math {
namespace {

TEST(ComplexTest, ExactCasesByHand) {
  // (1 + 2j)(3 + 4j) = 3 - 8 + (4 + 6)j.
  EXPECT_EQ(Complex(1, 2) * Complex(3, 4), Complex(-5, 10));
  // (1 + 2j) / (3 + 4j) = (1 + 2j)(3 - 4j) / 25 = (11 + 2j) / 25: each part one rounding.
  Complex q = Complex(1, 2) / Complex(3, 4);
  EXPECT_EQ(q.real(), 0.44);
  EXPECT_EQ(q.imag(), 0.08);
  // (10 + 5j) / (2 - 1j) = (10 + 5j)(2 + 1j) / 5 = (15 + 20j) / 5.
  EXPECT_EQ(Complex(10, 5) / Complex(2, -1), Complex(3, 4));
  EXPECT_EQ(1.0 / Complex(0, 2), Complex(0, -0.5));
  EXPECT_EQ(Complex(6, 8) / 2.0, Complex(3, 4));
  EXPECT_EQ(2.0 - Complex(3, 4), Complex(-1, -4));
  EXPECT_EQ(Complex(3, 4) + 1.0, Complex(4, 4));
  EXPECT_EQ(-Complex(3, -4), Complex(-3, 4));
  EXPECT_EQ(abs(Complex(3, -4)), 5);
  EXPECT_EQ(norm(Complex(3, -4)), 25);
  EXPECT_EQ(conj(Complex(3, -4)), Complex(3, 4));
  EXPECT_EQ(arg(Complex(-1, 0)), std::numbers::pi);
  EXPECT_EQ(arg(Complex(-1, -0.0)), -std::numbers::pi);
  EXPECT_EQ(arg(Complex(0, 2)), std::numbers::pi / 2);
  EXPECT_EQ(polar(2, 0), Complex(2, 0));
}

TEST(ComplexTest, QuotientsBeyondTheNaiveFormulasRange) {
  // c^2 + d^2 overflows or underflows; Smith's method never forms it.
  EXPECT_EQ(Complex(1e300, 1e300) / Complex(1e300, 1e300), Complex(1, 0));
  EXPECT_EQ(Complex(1e-300, 1e-300) / Complex(1e-300, 1e-300), Complex(1, 0));
  Complex q = Complex(1, 0) / Complex(1e200, 1e200);  // (1 - j) / 2e200
  EXPECT_DOUBLE_EQ(q.real(), 0.5e-200);
  EXPECT_DOUBLE_EQ(q.imag(), -0.5e-200);
  EXPECT_DOUBLE_EQ(abs(Complex(3e300, 4e300)), 5e300);
}

TEST(ComplexTest, DivisionByZeroIsAnInfinityInTheNumeratorsDirection) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  Complex q = Complex(2, -3) / Complex(0, 0);
  EXPECT_EQ(q.real(), inf);
  EXPECT_EQ(q.imag(), -inf);
  q = Complex(2, 0) / Complex(-0.0, 0);
  EXPECT_EQ(q.real(), -inf);
}

TEST(ComplexTest, QuotientsAgreeWithLongDouble) {
  std::mt19937_64 random(30);
  std::uniform_real_distribution<double> significand(-1, 1);
  std::uniform_int_distribution<int> exponent(-40, 40);
  auto value = [&] { return std::ldexp(significand(random), exponent(random)); };
  double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    double a = value(), b = value(), c = value(), d = value();
    Complex q = Complex(a, b) / Complex(c, d);
    long double la = a, lb = b, lc = c, ld = d;
    long double den = lc * lc + ld * ld;
    long double re = (la * lc + lb * ld) / den, im = (lb * lc - la * ld) / den;
    // Against the quotient's magnitude: a part far smaller than the other
    // carries the other's rounding.
    long double size = std::hypot(re, im);
    long double off = std::max(std::fabs(q.real() - re), std::fabs(q.imag() - im)) / size;
    worst = std::max(worst, static_cast<double>(off / std::numeric_limits<double>::epsilon()));
  }
  // Smith's method: a few roundings of the quotient's size.
  EXPECT_LE(worst, 4.0);
  std::printf("complex division worst %.3f eps of |q|\n", worst);
}

}  // namespace
}  // namespace portable_math
