// Elementary functions in double precision made only of IEEE basic
// operations (+ - * / sqrt, each correctly rounded) and exact bit
// manipulation, so that every platform that rounds those the same way and
// fuses nothing gives the same bits. The errors stated are the worst that
// accuracy_test.cpp measures against MPFR over 40,000 seeded arguments in
// each range the matching fit uses the function in and beyond, rounded up.
#pragma once

namespace portable_math {

/// e^x; +inf above ln(DBL_MAX), 0 below the smallest subnormal's log. 0.79 ulp.
double exp(double x);

/// Natural logarithm; -inf at +-0, NaN below zero. 0.59 ulp.
double log(double x);

/// Base-ten logarithm; exact at 10^k for every k whose power (or its
/// correctly rounded reciprocal) is a double, |k| <= 22. 0.60 ulp.
double log10(double x);

/// x^y for x > 0 (NaN for x < 0 or NaN inputs, 0 or +inf at x = 0 by the
/// sign of y; x^0 = 1^y = 1). The logarithm is carried in two parts to
/// about 2^-65 of itself, as the exponent multiplies its error: 0.80 ulp
/// for every |y ln x| up to 709.
double pow(double x, double y);

/// sin, cos and tan: 0.75, 0.78 and 1.01 ulp over the whole double range
/// (pi/2 in three parts below 2^20, exact reduction by 2/pi's bits above).
double sin(double x);
double cos(double x);
double tan(double x);

/// The angle of (x, y) in (-pi, pi], with the usual signed zeros and
/// infinities. 1.01 ulp over the whole double range.
double atan2(double y, double x);

/// sqrt(x^2 + y^2) without overflow or underflow on the way. 1.08 ulp (the
/// worst where x and y are close).
double hypot(double x, double y);

}  // namespace portable_math
