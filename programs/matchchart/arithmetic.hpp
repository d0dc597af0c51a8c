// The program's arithmetic: 80-bit extended intermediates (long double),
// rounded to 32-bit floats at every store into a variable or table cell.
// Each operation is checked where it happens: division by zero (0/0 too) is
// fault 11, an infinity or a store beyond the float range 6, a NaN 5.
#pragma once

#include "programs/matchchart/display/fault.hpp"

namespace matchchart {

/// pi as the program knows it: 3.141593 rounded to a 32-bit float.
inline constexpr float kPi = 3.141593f;
/// Constants that the formulas hold in 64 bits.
inline constexpr double kDegreesPerMetreMHz = 1.2;
inline constexpr double kInchesPerMetre = 39.37;
inline constexpr double kMicro = 1e-6;
inline constexpr double kTiny = 1e-30;
/// The 32-bit constant of the reactance and capacitance formulas.
inline constexpr float kMillion = 1000000.0f;

class Extended {
 public:
  constexpr Extended(long double value) : value_(value) {}  // NOLINT: values mix freely
  constexpr Extended(double value) : value_(value) {}       // NOLINT
  constexpr Extended(float value) : value_(value) {}        // NOLINT
  constexpr Extended(int value) : value_(value) {}          // NOLINT

  constexpr long double value() const { return value_; }

 private:
  long double value_;
};

/// The checked result of an operation: NaN is fault 5, infinity fault 6.
Extended checked(long double result);

inline Extended operator+(Extended a, Extended b) { return checked(a.value() + b.value()); }
inline Extended operator-(Extended a, Extended b) { return checked(a.value() - b.value()); }
inline Extended operator*(Extended a, Extended b) { return checked(a.value() * b.value()); }
Extended operator/(Extended a, Extended b);
inline Extended operator-(Extended a) { return Extended(-a.value()); }

inline bool operator<(Extended a, Extended b) { return a.value() < b.value(); }
inline bool operator>(Extended a, Extended b) { return a.value() > b.value(); }
inline bool operator<=(Extended a, Extended b) { return a.value() <= b.value(); }
inline bool operator==(Extended a, Extended b) { return a.value() == b.value(); }

Extended sqrt(Extended x);
Extended sin(Extended x);
Extended cos(Extended x);
Extended tan(Extended x);
Extended atan(Extended x);
Extended floor(Extended x);

/// Rounds to the 32-bit float a variable holds; beyond its range is fault 6.
float store(Extended x);

}  // namespace matchchart
