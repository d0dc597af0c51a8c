// Each formula is evaluated left to right with the grouping shown, in
// extended precision; every named quantity (w, theta, D, Xp, the reflection
// coefficients, phi) is a variable and so is rounded to 32 bits when it is
// computed. Squares are products of the value with itself.
#include "programs/matchchart/sections.hpp"

#include "programs/matchchart/arithmetic.hpp"

namespace matchchart {
namespace {

using E = Extended;

/// w = pi * 2 * f, in that order.
float omega(float f) { return store(E(kPi) * 2 * f); }

/// Puts the reactance Xp across Ra + jXa.
Impedance shunt_reactance(float Xp, Impedance a) {
  // Product over sum of jXp and Ra + jXa, with D the squared magnitude of the sum. Xp = 50 across
  // 50 + j0 gives D = 5000 and 25 + j25. When Ra is 0 and Xa cancels Xp, D is 0 and the division
  // faults.
  float D = store(E(a.R) * a.R + (E(Xp) + a.X) * (E(Xp) + a.X));
  float Rt = store((E(Xp) * Xp * a.R) / D);
  float Xt = store((((E(a.R) * a.R + E(a.X) * a.X) + E(a.X) * Xp) * Xp) / D);
  return {Rt, Xt};
}

/// (L * w^2 * C) * 1e-6 below 1: the parallel L-C's reactance.
float parallel_lc_reactance(float w, float L, float C) {
  // 1 uH with 100 pF at 10 MHz gives 62.83 / (1 - 0.3948) = 103.8 ohms. Above resonance the
  // denominator is negative and the reactance capacitive.
  return store((E(w) * L) / (1 - ((E(L) * (E(w) * w)) * C) * kMicro));
}

// Turns the load into a reflection coefficient against Zl, rotates it by twice the line's
// electrical length and converts it back. A quarter-wave 50 ohm line on 100 ohms turns 1/3 into
// -1/3, which is 25 ohms.
Impedance series_line(const SectionValues& s, float f, Impedance a) {
  float theta = store((E(s.length) * kDegreesPerMetreMHz) * f / kInchesPerMetre / s.v);
  float D = store((E(s.Zl) + a.R) * (E(s.Zl) + a.R) + E(a.X) * a.X);
  float Gr = store(((E(a.R) * a.R - E(s.Zl) * s.Zl) + E(a.X) * a.X) / D);
  float Gi = store(((E(s.Zl) * 2) * a.X) / D);
  float G = store(sqrt(E(Gr) * Gr + E(Gi) * Gi));
  // Degrees throughout. kTiny keeps a Gr of 0, as with a load equal to Zl, from being a zero
  // divisor.
  float phi = store((E(180) / kPi) * atan(E(Gi) / (E(kTiny) + Gr)) - E(2) * theta);
  // atan covers only the right half plane, so a negative Gr needs another half turn.
  if (Gr < 0) phi = store(E(phi) - 180);
  float Gr2 = store(cos((E(kPi) * phi) / 180) * G);
  float Gi2 = store(sin((E(kPi) * phi) / 180) * G);
  float D2 = store((1 - E(Gr2)) * (1 - E(Gr2)) + E(Gi2) * Gi2);
  float Rt = store((((1 - E(Gr2) * Gr2) - E(Gi2) * Gi2) * s.Zl) / D2);
  float Xt = store(((E(s.Zl) * 2) * Gi2) / D2);
  return {Rt, Xt};
}

// Works with the susceptance f * b, so 0 pF or 0 MHz gives D = 1 and returns the load unchanged
// instead of dividing by zero.
Impedance shunt_capacitor(float C, float f, Impedance a) {
  float b = store((E(kPi) * 2) * C * kMicro);
  float D = store((1 - (E(f) * b) * a.X) * (1 - (E(f) * b) * a.X) +
                  ((E(b) * a.R) * f) * ((E(b) * a.R) * f));
  float Rt = store(E(a.R) / D);
  float Xt = store(((1 - (E(f) * b) * a.X) * a.X - (E(a.R) * a.R * b) * f) / D);
  return {Rt, Xt};
}

Impedance shunt_resistor(float Rp, Impedance a) {
  float D = store((E(Rp) + a.R) * (E(Rp) + a.R) + E(a.X) * a.X);
  float Rt = store((((E(a.R) * a.R + E(a.R) * Rp) + E(a.X) * a.X) * Rp) / D);
  float Xt = store((E(Rp) * Rp * a.X) / D);
  return {Rt, Xt};
}

}  // namespace

Impedance apply_section_at(SectionKind kind, const SectionValues& s, float f, Impedance a) {
  switch (kind) {
    case SectionKind::SeriesC: {
      float w = omega(f);
      return {a.R, store(E(a.X) - 1 / (E(w) * s.C * kMicro))};
    }
    case SectionKind::SeriesL: {
      float w = omega(f);
      return {a.R, store(E(w) * s.L + a.X)};
    }
    case SectionKind::SeriesTunedSeriesLC: {
      float w = omega(f);
      return {a.R, store((E(w) * s.L + a.X) - 1 / (E(w) * s.C * kMicro))};
    }
    case SectionKind::SeriesTunedParallelLC: {
      float w = omega(f);
      // Same quotient as parallel_lc_reactance, but Xa is added before the single rounding;
      // calling the helper would round twice.
      return {a.R, store((E(w) * s.L) / (1 - ((E(s.L) * (E(w) * w)) * s.C) * kMicro) + a.X)};
    }
    case SectionKind::SeriesLine:
      return series_line(s, f, a);
    case SectionKind::ShuntC:
      return shunt_capacitor(s.C, f, a);
    case SectionKind::ShuntL: {
      float w = omega(f);
      return shunt_reactance(store(E(w) * s.L), a);
    }
    case SectionKind::ShuntTunedSeriesLC: {
      float w = omega(f);
      return shunt_reactance(store(E(w) * s.L - kMillion / (E(w) * s.C)), a);
    }
    case SectionKind::ShuntTunedParallelLC:
      return shunt_reactance(parallel_lc_reactance(omega(f), s.L, s.C), a);
    case SectionKind::ShuntLine: {
      float theta = store(((E(f) * s.length) * kDegreesPerMetreMHz) / kInchesPerMetre / s.v);
      // An open stub acts as a shorted one 90 degrees longer: at 45 degrees, tan 135 = -1 gives Xp
      // = -Zl. Any stub letter but 'O' counts as shorted.
      float Xp = s.stub == 'O' ? store(tan((E(kPi) * (E(90) + theta)) / 180) * s.Zl)
                               : store(tan((E(kPi) * theta) / 180) * s.Zl);
      return shunt_reactance(Xp, a);
    }
    case SectionKind::Transformer:
      return {store(E(a.R) * s.n), store(E(a.X) * s.n)};
    case SectionKind::SeriesR:
      return {store(E(s.R) + a.R), a.X};
    case SectionKind::ShuntR:
      return shunt_resistor(s.R, a);
  }
  // Reached only by a value outside the enumerators.
  return a;
}

}  // namespace matchchart
