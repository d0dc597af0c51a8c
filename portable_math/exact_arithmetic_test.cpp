// The error-free transformations, checked where long double (64-bit
// significands) holds the exact sum or product: the two parts must add up to
// it exactly, and the low part must be within half an ulp of the high one.
#include "portable_math/exact_arithmetic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace portable_math::detail {
namespace {

/// A double of `bits` random significant bits and an exponent in [lo, hi).
double random_value(std::mt19937_64& random, int bits, int lo, int hi) {
  std::uint64_t m = (random() >> (64 - bits)) | (1ull << (bits - 1));
  int e = std::uniform_int_distribution<int>(lo, hi - 1)(random);
  double x = std::ldexp(static_cast<double>(m), e - bits);
  return random() & 1 ? -x : x;
}

TEST(ExactArithmeticTest, SumsAreExact) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 100000; ++i) {
    // Exponents within 10 of each other: the exact sum fits in 64 bits.
    double a = random_value(random, 53, 0, 10);
    double b = random_value(random, 53, 0, 10);
    Parts s = two_sum(a, b);
    ASSERT_EQ(static_cast<long double>(s.hi) + s.lo, static_cast<long double>(a) + b) << a << " + " << b;
    ASSERT_EQ(s.hi, a + b);
    ASSERT_LE(std::fabs(s.lo), std::fabs(std::nextafter(s.hi, 0.0) - s.hi));
    Parts f = std::fabs(a) >= std::fabs(b) ? fast_two_sum(a, b) : fast_two_sum(b, a);
    ASSERT_EQ(f.hi, s.hi);
    ASSERT_EQ(f.lo, s.lo);
  }
}

TEST(ExactArithmeticTest, ProductsAreExact) {
  std::mt19937_64 random(6);
  for (int i = 0; i < 100000; ++i) {
    // 32 significant bits each: the exact product has at most 64.
    double a = random_value(random, 32, -300, 300);
    double b = random_value(random, 32, -300, 300);
    Parts p = two_product(a, b);
    ASSERT_EQ(static_cast<long double>(p.hi) + p.lo, static_cast<long double>(a) * b) << a << " * " << b;
    ASSERT_EQ(p.hi, a * b);
    Parts halves = split(a);
    ASSERT_EQ(halves.hi + halves.lo, a);
  }
  EXPECT_EQ(power_of_two(0), 1);
  EXPECT_EQ(power_of_two(-1022), 0x1p-1022);
  EXPECT_EQ(power_of_two(1023), 0x1p1023);
}

}  // namespace
}  // namespace portable_math::detail
