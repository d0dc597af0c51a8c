// The section arithmetic, one table of hand-calculated cases for every kind,
// and the arithmetic faults the sections can raise.
#include "programs/matchchart/sections.hpp"

#include <gtest/gtest.h>

#include "programs/matchchart/display/fault.hpp"

namespace matchchart {
namespace {

using display::Fault;
using display::FaultNumber;
using K = SectionKind;

// These helpers set just the fields that their kinds read and leave the rest at the defaults, so a
// formula that picked up a wrong field would mostly see 0.
SectionValues capacitor(float C) { SectionValues s; s.C = C; return s; }
SectionValues inductor(float L) { SectionValues s; s.L = L; return s; }
// The capacitance comes first, then the inductance; both are floats, so swapped arguments would
// compile unnoticed.
SectionValues tuned(float C, float L) { SectionValues s; s.C = C; s.L = L; return s; }
// Serves both line kinds. Only the shunt line reads the stub letter, so the series line cases
// leave it out.
SectionValues line(float Zl, float v, float length, char stub = 'S') {
  SectionValues s;
  s.Zl = Zl;
  s.v = v;
  s.length = length;
  s.stub = stub;
  return s;
}
SectionValues resistor(float R) { SectionValues s; s.R = R; return s; }
// Takes the ratio as the section uses it, already inverted for a step down: 0.25 stands for down
// by 4.
SectionValues ratio(float n) { SectionValues s; s.n = n; return s; }

// The table rows are filled by position, so the order of these fields matters: the load before the
// section comes ahead of the result.
struct Case {
  const char* what;
  K kind;
  SectionValues values;
  float f;
  Impedance accepted;
  Impedance expected;
};

// Expected values by hand from the formulas, pi = 3.141593, f in MHz.
TEST(ApplySectionAt, EveryKind) {
  // The 45 degree stubs have Xp = +50 or -50, which across 50 ohms gives 25 + j25 or 25 - j25. The
  // two lines of length 0 must return their load, one for each sign of Gr, so both paths of the
  // angle calculation are covered. In the half-wave case v = 0.5 doubles the electrical length of
  // the quarter-wave line to 180 degrees, a full turn of the reflection coefficient.
  const Case kCases[] = {
      {"series C 100 pF at 10 MHz", K::SeriesC, capacitor(100), 10, {50, 0}, {50, -159.15493f}},
      {"series C keeps Xa", K::SeriesC, capacitor(100), 10, {20, 30}, {20, 30 - 159.15493f}},
      {"series L 1 uH at 10 MHz", K::SeriesL, inductor(1), 10, {50, 0}, {50, 62.83186f}},
      {"series L at its own frequency", K::SeriesL, inductor(1), 20, {50, 10}, {50, 135.66372f}},
      {"series tuned, series L-C", K::SeriesTunedSeriesLC, tuned(100, 1), 10, {50, 0}, {50, -96.32307f}},
      {"series tuned, parallel L-C", K::SeriesTunedParallelLC, tuned(100, 1), 10, {50, 5}, {50, 108.81729f}},
      {"shunt C 100 pF across 50", K::ShuntC, capacitor(100), 10, {50, 0}, {45.50849f, -14.29692f}},
      {"shunt L 0.7958 uH across 50", K::ShuntL, inductor(0.7958f), 10, {50, 0}, {25.00080f, 25.00000f}},
      {"shunt tuned, series L-C", K::ShuntTunedSeriesLC, tuned(100, 1), 10, {50, 0}, {39.38711f, -20.44532f}},
      {"shunt tuned, parallel L-C", K::ShuntTunedParallelLC, tuned(100, 1), 10, {50, 0}, {40.58595f, 19.54682f}},
      {"shorted 45 degree stub", K::ShuntLine, line(50, 1, 147.6375f, 'S'), 10, {50, 0}, {25, 25}},
      {"open 45 degree stub", K::ShuntLine, line(50, 1, 147.6375f, 'O'), 10, {50, 0}, {25, -25}},
      {"transformer up by 4", K::Transformer, ratio(4), 10, {12.5f, 5}, {50, 20}},
      {"transformer down by 4", K::Transformer, ratio(0.25f), 3, {50, 20}, {12.5f, 5}},
      {"series R", K::SeriesR, resistor(12), 10, {50, -7}, {62, -7}},
      {"shunt R 50 across 50", K::ShuntR, resistor(50), 10, {50, 0}, {25, 0}},
      {"shunt R across a reactive load", K::ShuntR, resistor(100), 1, {0, 100}, {50, 50}},
      {"series line of length 0", K::SeriesLine, line(50, 1, 0), 10, {100, 30}, {100, 30}},
      {"series line of length 0, gamma r < 0", K::SeriesLine, line(50, 1, 0), 10, {20, -10}, {20, -10}},
      {"quarter-wave line turns 100 into 25", K::SeriesLine, line(50, 1, 295.275f), 10, {100, 0}, {25, 0}},
      {"half-wave line returns the load", K::SeriesLine, line(50, 0.5f, 295.275f), 10, {30, 40}, {30, 40}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Impedance got = apply_section_at(c.kind, c.values, c.f, c.accepted);
    // The tolerance is absolute, in ohms, which suits this table because no expected value exceeds
    // 160 in magnitude.
    EXPECT_NEAR(got.R, c.expected.R, 2e-3f);
    EXPECT_NEAR(got.X, c.expected.X, 2e-3f);
  }
}

TEST(ApplySectionAt, ResistiveSectionsDoNotDependOnTheFrequency) {
  // 0 MHz is a useful probe: a section that divides by w, such as a series capacitor, would fault
  // there, while these three never read f.
  for (float f : {0.0f, 1.0f, 1000.0f}) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(apply_section_at(K::ShuntR, resistor(50), f, {50, 0}).R, 25.0f, 1e-5f);
    EXPECT_FLOAT_EQ(apply_section_at(K::SeriesR, resistor(5), f, {50, 1}).R, 55.0f);
    EXPECT_FLOAT_EQ(apply_section_at(K::Transformer, ratio(2), f, {5, 1}).X, 2.0f);
  }
}

// At 0x1.976fc6p+0 MHz (about 1.5915493) w is exactly 10, so L = 1 uH and
// C = 10000 pF make L * w^2 * C exactly 1e6. The 64-bit 1e-6 is a little
// below 1e-6, so the denominator is 835 * 2^-64 = 4.5265e-17, not 0: the tuned
// circuit's reactance is huge, 10 / 4.5265e-17 = 2.2091909e17, and finite.
// (An exactly zero denominator, the parallel L-C's fault, needs the product
// to round through the 64-bit 1e-6 to exactly 1, which practical entries miss.)
TEST(ApplySectionAt, ParallelLcAtNominalResonanceIsHugeButFinite) {
  const float f = 0x1.976fc6p+0f;
  Impedance series = apply_section_at(K::SeriesTunedParallelLC, tuned(10000, 1), f, {50, 5});
  EXPECT_EQ(series.R, 50);
  // The tolerance is relative here, since neighbouring 32-bit floats near 2.2e17 are about 1.7e10
  // apart. The load's 5 ohms vanish in the rounding.
  EXPECT_NEAR(series.X, 2.2091909e17f, 2.2091909e17f * 1e-6f);
  // Across 50 ohms the tuned circuit is an open circuit.
  Impedance shunt = apply_section_at(K::ShuntTunedParallelLC, tuned(10000, 1), f, {50, 0});
  // D is about 2.2e17 squared, or 4.9e34, still below the 32-bit limit of about 3.4e38, so the
  // shunt formula does not overflow. Xt comes to roughly 2500 / 2.2e17, practically 0.
  EXPECT_NEAR(shunt.R, 50, 1e-4f);
  EXPECT_NEAR(shunt.X, 0, 1e-4f);
}

// Like Case, but with the fault number expected in place of a resulting impedance.
struct FaultCase {
  const char* what;
  K kind;
  SectionValues values;
  float f;
  Impedance accepted;
  FaultNumber fault;
};

TEST(ApplySectionAt, ArithmeticFaults) {
  // The last three division cases before the overflows have a numerator of 0 as well, and still
  // expect DivisionByZero rather than an invalid operation. The overflow cases reach 1e40 and
  // 6e38, both beyond the largest 32-bit float.
  const FaultCase kCases[] = {
      {"series C of 0 pF", K::SeriesC, capacitor(0), 10, {50, 0}, FaultNumber::DivisionByZero},
      {"series C at 0 MHz", K::SeriesC, capacitor(100), 0, {50, 0}, FaultNumber::DivisionByZero},
      {"series tuned with C = 0", K::SeriesTunedSeriesLC, tuned(0, 1), 10, {50, 0}, FaultNumber::DivisionByZero},
      {"shunt tuned with C = 0", K::ShuntTunedSeriesLC, tuned(0, 1), 10, {50, 0}, FaultNumber::DivisionByZero},
      {"series line with v = 0", K::SeriesLine, line(50, 0, 10), 10, {50, 0}, FaultNumber::DivisionByZero},
      {"shunt line with v = 0", K::ShuntLine, line(50, 0, 10), 10, {50, 0}, FaultNumber::DivisionByZero},
      {"series line, all zero", K::SeriesLine, line(0, 1, 10), 10, {0, 0}, FaultNumber::DivisionByZero},
      {"shunt L resonating with Xa", K::ShuntL, inductor(0), 10, {0, 0}, FaultNumber::DivisionByZero},
      {"shunt R of 0 across 0", K::ShuntR, resistor(0), 10, {0, 0}, FaultNumber::DivisionByZero},
      {"transformer overflowing", K::Transformer, ratio(1e30f), 10, {1e10f, 0}, FaultNumber::Overflow},
      {"series R overflowing", K::SeriesR, resistor(3e38f), 10, {3e38f, 0}, FaultNumber::Overflow},
  };
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      apply_section_at(c.kind, c.values, c.f, c.accepted);
      // Reached only when the call returns normally. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), c.fault);
    }
  }
}

}  // namespace
}  // namespace matchchart
