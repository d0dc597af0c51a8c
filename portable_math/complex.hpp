// A complex number in double precision whose every operation is spelled out
// in IEEE basic operations: products as ac - bd and ad + bc, quotients by
// Smith's method, the magnitude through the overflow-free hypot. Code built
// on it gives the same bits on every platform that rounds the same way.
#pragma once

#include <limits>

#include "portable_math/elementary.hpp"

namespace portable_math {

class Complex {
 public:
  constexpr Complex() = default;
  constexpr Complex(double re, double im = 0) : re_(re), im_(im) {}  // NOLINT: a real is a complex

  constexpr double real() const { return re_; }
  constexpr double imag() const { return im_; }

  constexpr Complex& operator+=(Complex z) {
    re_ += z.re_;
    im_ += z.im_;
    return *this;
  }
  constexpr Complex& operator-=(Complex z) {
    re_ -= z.re_;
    im_ -= z.im_;
    return *this;
  }
  constexpr Complex& operator*=(Complex z) {
    double re = re_ * z.re_ - im_ * z.im_;
    im_ = re_ * z.im_ + im_ * z.re_;
    re_ = re;
    return *this;
  }
  constexpr Complex& operator*=(double x) {
    re_ *= x;
    im_ *= x;
    return *this;
  }
  constexpr Complex& operator/=(double x) {
    re_ /= x;
    im_ /= x;
    return *this;
  }
  /// Smith's method: the larger part of the divisor divides the smaller, so
  /// no product of the divisor's parts overflows where the quotient does not.
  /// Within 2.57 units of 2^-53 of the quotient's magnitude (measured
  /// against MPFR in accuracy_test.cpp).
  constexpr Complex& operator/=(Complex z) {
    const double a = re_, b = im_, c = z.re_, d = z.im_;
    const double c_size = c < 0 ? -c : c;
    const double d_size = d < 0 ? -d : d;
    if (c_size == 0 && d_size == 0) {
      // A nonzero finite value over zero is an infinity in its direction.
      const double infinity = 1 / c > 0 ? std::numeric_limits<double>::infinity()
                                        : -std::numeric_limits<double>::infinity();
      re_ = infinity * a;
      im_ = infinity * b;
    } else if (c_size >= d_size) {
      const double r = d / c;
      const double denominator = c + d * r;
      re_ = (a + b * r) / denominator;
      im_ = (b - a * r) / denominator;
    } else {
      const double r = c / d;
      const double denominator = c * r + d;
      re_ = (a * r + b) / denominator;
      im_ = (b * r - a) / denominator;
    }
    return *this;
  }

  friend constexpr bool operator==(Complex a, Complex b) { return a.re_ == b.re_ && a.im_ == b.im_; }

 private:
  double re_ = 0;
  double im_ = 0;
};

constexpr Complex operator-(Complex z) { return {-z.real(), -z.imag()}; }
constexpr Complex operator+(Complex a, Complex b) { return a += b; }
constexpr Complex operator-(Complex a, Complex b) { return a -= b; }
constexpr Complex operator*(Complex a, Complex b) { return a *= b; }
constexpr Complex operator*(Complex a, double x) { return a *= x; }
constexpr Complex operator*(double x, Complex a) { return a *= x; }
constexpr Complex operator/(Complex a, double x) { return a /= x; }
constexpr Complex operator/(Complex a, Complex b) { return a /= b; }
// A real operand of + and - touches only the real part.
constexpr Complex operator+(Complex a, double x) { return {a.real() + x, a.imag()}; }
constexpr Complex operator+(double x, Complex a) { return {x + a.real(), a.imag()}; }
constexpr Complex operator-(Complex a, double x) { return {a.real() - x, a.imag()}; }
constexpr Complex operator-(double x, Complex a) { return {x - a.real(), -a.imag()}; }

/// |z|, without overflow for any finite parts.
inline double abs(Complex z) { return hypot(z.real(), z.imag()); }

/// The angle of z in (-pi, pi].
inline double arg(Complex z) { return atan2(z.imag(), z.real()); }

/// |z|^2.
constexpr double norm(Complex z) { return z.real() * z.real() + z.imag() * z.imag(); }

constexpr Complex conj(Complex z) { return {z.real(), -z.imag()}; }

/// magnitude e^(j angle).
inline Complex polar(double magnitude, double angle) { return {magnitude * cos(angle), magnitude * sin(angle)}; }

}  // namespace portable_math
