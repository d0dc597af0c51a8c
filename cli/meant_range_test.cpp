// The ranges inputs are meant for, and the texts that say a value lies
// outside one: the reading meant for a bare number, a note for one with
// its unit.
#include "cli/meant_range.hpp"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(MeantRange, EdgesAreInsideInTheOptionsUnit) {
  struct EdgeCase {
    Quantity quantity;
    double value;  // in the quantity's unit
    bool inside;
  };
  const EdgeCase kCases[] = {
      {quantity::megahertz(), 1e-6, true},      // 1 Hz
      {quantity::megahertz(), 0.999e-6, false},
      {quantity::megahertz(), 1e6, true},       // 1 THz
      {quantity::megahertz(), 1.001e6, false},
      {quantity::gigahertz(), 435e6, false},    // 435 PHz
      {quantity::nanohenry(), 1e-6, true},      // 1 fH
      {quantity::nanohenry(), 1e-8, false},     // 10 aH: 10e-9 typed for 10 nH
      {quantity::nanohenry(), 1e12, true},      // 1 kH
      {quantity::picofarad(), 1e-6, true},      // 1 aF
      {quantity::picofarad(), 1e12, true},      // 1 F
      {quantity::picofarad(), 2e12, false},
      {quantity::millimetres(), 1e-6, true},    // 1 nm
      {quantity::millimetres(), 1e4, true},     // 10 m
      {quantity::millimetres(), 1.6e4, false},
      {quantity::ohms(), 0, true},              // 0 is the hard range's to judge
      {quantity::ohms(), -1e13, false},         // magnitudes count
      {quantity::ohms(), -50, true},
  };
  for (const EdgeCase& c : kCases) {
    SCOPED_TRACE(c.quantity.unit + " " + std::to_string(c.value));
    const std::optional<MeantRange> range = meant_range(c.quantity.dimension);
    ASSERT_TRUE(range);
    EXPECT_EQ(inside_meant(*range, c.quantity, c.value), c.inside);
  }
  EXPECT_FALSE(meant_range(Dimension::Plain));
  EXPECT_FALSE(meant_range(Dimension::Decibel));
  EXPECT_FALSE(meant_range(Dimension::PowerLevel));
}

TEST(MeantRange, SiTextKeepsTheFigureBetweenOneAndAThousand) {
  struct TextCase {
    double value;
    Dimension dimension;
    const char* text;
  };
  const TextCase kCases[] = {
      {4.35e14, Dimension::Frequency, "435 THz"},
      {435e6, Dimension::Frequency, "435 MHz"},
      {1e-8, Dimension::Inductance, "10 nH"},
      {1e-17, Dimension::Inductance, "0.01 fH"},  // below femto: still in fH
      {0.0016, Dimension::Length, "1.6 mm"},
      {25, Dimension::Length, "25 m"},            // lengths take no kilo
      {999.9999999, Dimension::Resistance, "1 kohm"},
      {1, Dimension::Voltage, "1 V"},
      {-2.2e-12, Dimension::Capacitance, "-2.2 pF"},
  };
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(si_text(c.value, c.dimension), c.text);
  }
}

TEST(MeantRange, ABareNumberIsRefusedWithTheReadingMeant) {
  const MeantRange frequencies = *meant_range(Dimension::Frequency);
  EXPECT_EQ(outside_meant_refusal("--f", "435e6", 435e6, quantity::megahertz(), frequencies),
            "--f 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz");
  EXPECT_EQ(outside_meant_refusal("--l", "10e-9", 10e-9, quantity::nanohenry(), *meant_range(Dimension::Inductance)),
            "--l 10e-9 is 0.01 fH in nH; for 10 nH write 10e-9H or 10nH");
  // A metre is written spaced: 1.6m would be refused as two readings.
  EXPECT_EQ(outside_meant_refusal("--s", "1e-7", 1e-7, quantity::millimetres(), *meant_range(Dimension::Length)),
            "--s 1e-7 is 100 pm in mm; for 100 nm write 1e-7 m or 100nm");
  // No reading in the SI unit fits: the way to compute it anyway.
  EXPECT_EQ(outside_meant_refusal("--f", "1e20", 1e20, quantity::megahertz(), frequencies),
            "--f 1e20 is 1e+14 THz in MHz, beyond the 1 Hz to 1 THz these programs are meant for; write it "
            "with its unit (1e20MHz) to compute it anyway");
  EXPECT_EQ(outside_meant_refusal("--bandwidth", "1e13", 1e13, quantity::hertz(), frequencies),
            "--bandwidth 1e13 is 10 THz in Hz, beyond the 1 Hz to 1 THz these programs are meant for; write "
            "it with its unit (1e13Hz) to compute it anyway");
}

TEST(MeantRange, AValueWithItsUnitOutsideIsANote) {
  EXPECT_EQ(outside_meant_note("--f", 2e6, quantity::megahertz(), *meant_range(Dimension::Frequency)),
            "--f is 2 THz, beyond the 1 Hz to 1 THz these programs are meant for");
}

}  // namespace
}  // namespace cli
