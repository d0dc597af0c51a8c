// Checked reals: a 32-bit real (Real) and its 64-bit twin (Real64) whose
// operators and functions compute in exactly their own precision and raise
// the arithmetic failure instead of ever yielding an infinity or a NaN.
// Program formulas are written with these types so that no check can be
// forgotten; every operation rounds to the type, as a stored value would.
// 32-bit integer operations that could divide by zero or overflow come
// checked the same way (int_divide, int_add, ...).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "console/failure.hpp"

namespace console {

template <typename T>
class Checked {
 public:
  constexpr Checked() = default;
  constexpr Checked(T value) : value_(value) {}  // NOLINT: plain values mix freely
  /// Widening a 32-bit real into the 64-bit twin is exact.
  template <typename U, typename = std::enable_if_t<(sizeof(U) < sizeof(T))>>
  constexpr Checked(Checked<U> narrower) : value_(static_cast<T>(narrower.value())) {}

  constexpr T value() const { return value_; }
  T* data() { return &value_; }

  Checked& operator+=(Checked other) { return *this = *this + other; }
  Checked& operator-=(Checked other) { return *this = *this - other; }
  Checked& operator*=(Checked other) { return *this = *this * other; }
  Checked& operator/=(Checked other) { return *this = *this / other; }

 private:
  T value_ = 0;
};

using Real = Checked<float>;
using Real64 = Checked<double>;

namespace detail {
/// A finite operand pair can only give an infinity by overflow.
template <typename T>
Checked<T> finite_or_overflow(T result) {
  if (!std::isfinite(result)) raise(ArithmeticFault::Overflow);
  return Checked<T>(result);
}
}  // namespace detail

template <typename T>
Checked<T> operator+(Checked<T> a, Checked<T> b) {
  return detail::finite_or_overflow<T>(a.value() + b.value());
}
template <typename T>
Checked<T> operator-(Checked<T> a, Checked<T> b) {
  return detail::finite_or_overflow<T>(a.value() - b.value());
}
template <typename T>
Checked<T> operator*(Checked<T> a, Checked<T> b) {
  return detail::finite_or_overflow<T>(a.value() * b.value());
}
template <typename T>
Checked<T> operator/(Checked<T> a, Checked<T> b) {
  // 0/0 is a division by zero too, whatever the dividend.
  if (b.value() == 0) raise(ArithmeticFault::DivideByZero);
  return detail::finite_or_overflow<T>(a.value() / b.value());
}
template <typename T>
Checked<T> operator-(Checked<T> a) {
  return Checked<T>(-a.value());
}

// Mixed forms with plain values of the same precision, so formulas read
// naturally: 1.0f / x, x * 0.5f.
#define CONSOLE_CHECKED_MIXED(op)                                                   \
  template <typename T>                                                            \
  Checked<T> operator op(Checked<T> a, T b) { return a op Checked<T>(b); }          \
  template <typename T>                                                            \
  Checked<T> operator op(T a, Checked<T> b) { return Checked<T>(a) op b; }
CONSOLE_CHECKED_MIXED(+)
CONSOLE_CHECKED_MIXED(-)
CONSOLE_CHECKED_MIXED(*)
CONSOLE_CHECKED_MIXED(/)
#undef CONSOLE_CHECKED_MIXED

template <typename T>
bool operator==(Checked<T> a, Checked<T> b) { return a.value() == b.value(); }
template <typename T>
auto operator<=>(Checked<T> a, Checked<T> b) { return a.value() <=> b.value(); }
template <typename T>
bool operator==(Checked<T> a, T b) { return a.value() == b; }
template <typename T>
auto operator<=>(Checked<T> a, T b) { return a.value() <=> b; }

template <typename T>
Checked<T> abs(Checked<T> x) { return Checked<T>(std::fabs(x.value())); }

template <typename T>
Checked<T> sqrt(Checked<T> x) {
  if (x.value() < 0) raise(ArithmeticFault::SqrtNegative);
  return Checked<T>(std::sqrt(x.value()));
}

/// Natural logarithm.
template <typename T>
Checked<T> log(Checked<T> x) {
  if (!(x.value() > 0)) raise(ArithmeticFault::LnNonPositive);
  return Checked<T>(std::log(x.value()));
}

template <typename T>
Checked<T> log10(Checked<T> x) {
  if (!(x.value() > 0)) raise(ArithmeticFault::LnNonPositive);
  return Checked<T>(std::log10(x.value()));
}

template <typename T>
Checked<T> exp(Checked<T> x) {
  T result = std::exp(x.value());
  if (!std::isfinite(result)) raise(ArithmeticFault::ExpRange);
  return Checked<T>(result);
}

template <typename T>
Checked<T> tanh(Checked<T> x) { return Checked<T>(std::tanh(x.value())); }
template <typename T>
Checked<T> sin(Checked<T> x) { return Checked<T>(std::sin(x.value())); }
template <typename T>
Checked<T> cos(Checked<T> x) { return Checked<T>(std::cos(x.value())); }
template <typename T>
Checked<T> tan(Checked<T> x) { return detail::finite_or_overflow<T>(std::tan(x.value())); }
template <typename T>
Checked<T> atan(Checked<T> x) { return Checked<T>(std::atan(x.value())); }

/// Arcsine and arccosine: an argument beyond 1 in magnitude fails.
template <typename T>
Checked<T> asin(Checked<T> x) {
  if (!(std::fabs(x.value()) <= 1)) raise(ArithmeticFault::ArcsinRange);
  return Checked<T>(std::asin(x.value()));
}
template <typename T>
Checked<T> acos(Checked<T> x) {
  if (!(std::fabs(x.value()) <= 1)) raise(ArithmeticFault::ArcsinRange);
  return Checked<T>(std::acos(x.value()));
}

/// A real raised to a real power: 1 for a zero exponent whatever the base;
/// a negative base fails even for a whole-number exponent; zero to a
/// negative power fails and zero to a positive power is 0.
template <typename T>
Checked<T> pow(Checked<T> base, Checked<T> exponent) {
  if (exponent.value() == 0) return Checked<T>(1);
  if (base.value() < 0) raise(ArithmeticFault::NegativeToRealPower);
  if (base.value() == 0) {
    if (exponent.value() < 0) raise(ArithmeticFault::ZeroToNegativePower);
    return Checked<T>(0);
  }
  return detail::finite_or_overflow<T>(std::pow(base.value(), exponent.value()));
}

/// A real raised to a whole power, as repeated multiplication.
template <typename T>
Checked<T> pow(Checked<T> base, int exponent) {
  if (exponent < 0 && base.value() == 0) raise(ArithmeticFault::ZeroToNegativePower);
  // The count as a 64-bit magnitude, so that the most negative exponent
  // has one too.
  std::int64_t count = exponent < 0 ? -static_cast<std::int64_t>(exponent) : exponent;
  Checked<T> result(1);
  for (std::int64_t i = 0; i < count; ++i) result = result * base;
  return exponent < 0 ? Checked<T>(1) / result : result;
}

/// Rounds a 64-bit result to a 32-bit real; too large a value is an overflow.
inline Real narrow(Real64 x) {
  return detail::finite_or_overflow<float>(static_cast<float>(x.value()));
}

/// Truncates toward zero into a 32-bit integer; out of range is an overflow.
template <typename T>
std::int32_t to_int32(Checked<T> x) {
  T t = std::trunc(x.value());
  if (!(t >= static_cast<T>(-2147483648.0) && t < static_cast<T>(2147483648.0)))
    raise(ArithmeticFault::Overflow);
  return static_cast<std::int32_t>(t);
}

/// The 32-bit real nearest to a 32-bit integer.
inline Real to_real(std::int32_t i) { return Real(static_cast<float>(i)); }

// 32-bit integer arithmetic that fails instead of wrapping or trapping.
/// a / b truncated toward zero; b = 0 is "long integer divide by zero".
inline std::int32_t int_divide(std::int32_t a, std::int32_t b) {
  if (b == 0) raise(ArithmeticFault::IntegerDivideByZero);
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) raise(ArithmeticFault::IntegerOverflow);
  return a / b;
}
namespace detail {
inline std::int32_t int32_or_overflow(std::int64_t result) {
  if (result < std::numeric_limits<std::int32_t>::min() || result > std::numeric_limits<std::int32_t>::max())
    raise(ArithmeticFault::IntegerOverflow);
  return static_cast<std::int32_t>(result);
}
}  // namespace detail
inline std::int32_t int_add(std::int32_t a, std::int32_t b) {
  return detail::int32_or_overflow(std::int64_t{a} + b);
}
inline std::int32_t int_subtract(std::int32_t a, std::int32_t b) {
  return detail::int32_or_overflow(std::int64_t{a} - b);
}
inline std::int32_t int_multiply(std::int32_t a, std::int32_t b) {
  return detail::int32_or_overflow(std::int64_t{a} * b);
}

}  // namespace console
