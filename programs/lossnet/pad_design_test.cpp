// Pad designs against published check values, and every design analysed
// back as a circuit of its resistors: the impedances it presents and its
// loss must be the terminations and the loss asked for.
#include "programs/lossnet/pad_design.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lossnet {
namespace {

// Checks the designs from several sides: resistor values against tabled figures, the side each
// resistor sits on, the circuit analysed back to its terminations and loss, the power spent in
// each part, and the exact text of the refusals. The analysis tests pass a design through
// network_of into analyse or powers, so they also depend on the node numbers and on the order of
// the resistors. The impedance pairs are given both ways round, because a design must keep Z1 and
// Z2 on their own sides.
TEST(LossnetPadDesign, CheckValues) {
  struct Case {
    PadType type;
    double Z1, Z2, L;
    std::vector<double> ohms;
  };
  // The ohms are listed in the order R1, R2 and so on. The L pad and the splitter carry a loss of
  // 0 because design_pad returns for them before reading it.
  const Case kCases[] = {
      {PadType::Pi, 50, 50, 10, {96.248, 71.151, 96.248}},
      {PadType::Tee, 50, 50, 10, {25.975, 35.136, 25.975}},
      // Arms Z0, then the bridge and the shunt.
      {PadType::BridgedTee, 50, 50, 10, {50, 108.114, 50, 23.124}},
      {PadType::Pi, 75, 50, 10, {207.435, 87.142, 77.107}},
      {PadType::Tee, 75, 50, 10, {48.634, 43.033, 18.078}},
      {PadType::MinimumLoss, 75, 50, 0, {43.301, 86.603}},
      // Z1 the smaller: the shunt arm now comes first, at the Z1 side.
      {PadType::MinimumLoss, 50, 75, 0, {86.603, 43.301}},
      {PadType::Pi, 50, 75, 10, {77.107, 87.142, 207.435}},
      {PadType::Splitter, 50, 50, 0, {16.667, 16.667, 16.667}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.Z1 << "/" << c.Z2
                                    << " " << c.L);
    PadDesign design = design_pad(c.type, c.Z1, c.Z2, c.L);
    // A fatal check, since the loop below indexes both lists by the same i.
    ASSERT_EQ(design.resistors.size(), c.ohms.size());
    for (std::size_t i = 0; i < c.ohms.size(); ++i) {
      // The expected values have three decimals, hence the tolerance of 0.001 ohm.
      EXPECT_NEAR(design.resistors[i].resistor.ohms, c.ohms[i], 1e-3) << design.resistors[i].name;
    }
  }
  EXPECT_NEAR(minimum_loss_dB(75, 50), 5.7195, 1e-4);
  // The empty braces pass no loss at all; these two types report their own, 20·log10(√1.5 + √0.5)
  // and 20·log10(2).
  EXPECT_NEAR(design_pad(PadType::MinimumLoss, 75, 50, {}).loss, 5.7195, 1e-4);
  EXPECT_NEAR(design_pad(PadType::Splitter, 50, 50, {}).loss, 6.0206, 1e-4);
}

// Node numbers are checked as well as the wording: R1 of the pi must really start at node 1, the
// Z1 port. The L pad is built both ways round, since its series and shunt arms trade places when
// the larger impedance moves.
TEST(LossnetPadDesign, ResistorsArePlacedFromTheZ1Side) {
  PadDesign pi = design_pad(PadType::Pi, 50, 75, 10);
  EXPECT_EQ(pi.resistors[0].place, "shunt, at the Z1 side");
  EXPECT_EQ(pi.resistors[0].resistor.a, 1);
  EXPECT_EQ(pi.resistors[2].place, "shunt, at the Z2 side");
  PadDesign l_down = design_pad(PadType::MinimumLoss, 75, 50, {});
  EXPECT_EQ(l_down.resistors[0].place, "series, at the Z1 side");
  PadDesign l_up = design_pad(PadType::MinimumLoss, 50, 75, {});
  EXPECT_EQ(l_up.resistors[0].place, "shunt, at the Z1 side");
  EXPECT_EQ(l_up.resistors[1].place, "series, at the Z2 side");
}

// Every type over impedance pairs (either way round) and losses, the
// minimum itself among them: the analysed circuit gives Z1, Z2 and L back.
TEST(LossnetPadDesign, EveryDesignAnalysesBackToItsTerminationsAndLoss) {
  const PadType kTypes[] = {PadType::Pi, PadType::Tee, PadType::BridgedTee,
                            PadType::MinimumLoss, PadType::Splitter};
  const double kPairs[][2] = {{50, 50}, {75, 50}, {50, 75}, {600, 50}, {1, 1e6}, {300, 300}};
  for (PadType type : kTypes) {
    for (const auto& pair : kPairs) {
      const double Z1 = pair[0];
      const double Z2 = pair[1];
      const double Lmin = minimum_loss_dB(Z1, Z2);
      // Lmin comes from the same function design_pad calls, so the first entry is the minimum to
      // the last bit. Lmin + 0.001 lies outside the 1e-6 dB band and must give a real pi or tee
      // with one extreme arm.
      std::vector<double> losses = {Lmin, Lmin + 0.001, Lmin + 1, 6.0206, 10, 20, 40, 100};
      if (type == PadType::MinimumLoss || type == PadType::Splitter) losses = {0};
      for (double L : losses) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " " << Z1 << "/" << Z2 << " "
                                        << L << " dB");
        const bool equal = Z1 == Z2;
        // Unequal pairs are refused at every loss in the list, though not for one reason: below
        // the minimum the loss is refused first, from the minimum up the inequality is.
        if ((type == PadType::BridgedTee || type == PadType::Splitter) && !equal) {
          EXPECT_THROW(design_pad(type, Z1, Z2, L), PadError);
          continue;
        }
        // For equal pairs Lmin is exactly 0, so L == Lmin picks out the 0 dB entry. The splitter
        // is exempt, as its loss does not come from L.
        if (equal && (type == PadType::MinimumLoss || (L == Lmin && type != PadType::Splitter))) {
          // 0 dB between equal impedances is a plain connection.
          EXPECT_THROW(design_pad(type, Z1, Z2, L), PadError);
          continue;
        }
        // At 600/50 ohm the minimum is about 16.63 dB, so 6.0206 and 10 are passed over;
        // PadsThatCannotBeBuilt checks such refusals.
        if (L < Lmin) continue;
        PadDesign design = design_pad(type, Z1, Z2, L);
        PortFigures figures = analyse(network_of(design), Z1, Z2);
        // Ratios make the tolerance relative, so the 1 ohm and the 1e6 ohm side are held to the
        // same precision.
        EXPECT_NEAR(figures.Zin / Z1, 1.0, 1e-9);
        EXPECT_NEAR(figures.Zout / Z2, 1.0, 1e-9);
        double expected = type == PadType::MinimumLoss ? Lmin
                          : type == PadType::Splitter  ? 20 * std::log10(2.0)
                                                       : L;
        EXPECT_NEAR(figures.loss, expected, 1e-7);
        EXPECT_NEAR(design.loss, expected, 1e-9);
        const bool at_minimum = type == PadType::MinimumLoss || (type != PadType::Splitter && L == Lmin);
        if (at_minimum) {
          // A pi or tee asked for at exactly Lmin must have turned into the L pad.
          EXPECT_EQ(design.model, "min-loss L");
        }
      }
    }
  }
}

TEST(LossnetPadDesign, PowerInEachResistorAndTheLoad) {
  PadDesign pi = design_pad(PadType::Pi, 50, 50, 10);
  // With 1 W in, V² at the input is 50, so R1 takes 50/96.248 = 0.5195. The three resistors and
  // the load add up to 1, and the load's 0.1 is the 10 dB loss.
  PowerFigures p = powers(network_of(pi), 50, 50, 1.0);
  ASSERT_EQ(p.resistors.size(), 3u);
  EXPECT_NEAR(p.resistors[0], 0.5195, 1e-4);
  EXPECT_NEAR(p.resistors[1], 0.3286, 1e-4);
  EXPECT_NEAR(p.resistors[2], 0.0519, 1e-4);
  EXPECT_NEAR(p.load, 0.1, 1e-12);
  // The splitter: a third in the input arm, a twelfth in each other arm, a
  // quarter in each termination.
  PadDesign splitter = design_pad(PadType::Splitter, 50, 50, {});
  PowerFigures s = powers(network_of(splitter), 50, 50, 1.0);
  // Four entries for three arms: network_of puts the third port's termination last, at index 3,
  // while the Z2 termination is reported as the load.
  ASSERT_EQ(s.resistors.size(), 4u);
  EXPECT_NEAR(s.resistors[0], 1.0 / 3, 1e-12);
  EXPECT_NEAR(s.resistors[1], 1.0 / 12, 1e-12);
  EXPECT_NEAR(s.resistors[2], 1.0 / 12, 1e-12);
  EXPECT_NEAR(s.resistors[3], 0.25, 1e-12);
  EXPECT_NEAR(s.load, 0.25, 1e-12);
}

// The messages are compared whole, so any change of wording, number format or order of checks in
// design_pad shows here. The tee at 5.7194 dB misses the minimum by about 0.00008 dB, which is
// more than the tolerance; the bridged tee is asked for 10 dB, above the minimum, so that it
// reaches the equality check.
TEST(LossnetPadDesign, PadsThatCannotBeBuilt) {
  struct Case {
    PadType type;
    double Z1, Z2;
    std::optional<double> L;
    const char* message;
  };
  const Case kCases[] = {
      {PadType::Pi, 75, 50, 5,
       "cannot be realised: 5 dB is below the minimum loss of 5.71948 dB between Z1 75 ohm, "
       "Z2 50 ohm"},
      {PadType::Tee, 50, 75, 5.7194,
       "cannot be realised: 5.7194 dB is below the minimum loss of 5.71948 dB between Z1 50 "
       "ohm, Z2 75 ohm"},
      {PadType::Pi, 50, 50, -1,
       "cannot be realised: -1 dB is below the minimum loss of 0 dB between Z1 50 ohm, Z2 50 ohm"},
      {PadType::BridgedTee, 75, 50, 10,
       "a bridged-T pad joins equal impedances only (Z1 75 ohm, Z2 50 ohm)"},
      {PadType::Splitter, 50, 75, {},
       "the resistive splitter joins equal impedances only (Z1 50 ohm, Z2 75 ohm)"},
      {PadType::MinimumLoss, 50, 50, {},
       "between equal impedances the minimum loss is 0 dB: a direct connection, no pad"},
      {PadType::Tee, 50, 50, 0,
       "between equal impedances the minimum loss is 0 dB: a direct connection, no pad"},
      {PadType::Pi, 0, 50, 10, "a pad needs terminations above 0 ohm (Z1 0 ohm, Z2 50 ohm)"},
      {PadType::Pi, 50, 50, 1e4, "a loss of 10000 dB is beyond what double precision holds"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    try {
      design_pad(c.type, c.Z1, c.Z2, c.L);
      // Reached only when design_pad returns normally; without it a missing refusal would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const PadError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// Names match exactly, case included, so "Pi" gives nothing.
TEST(LossnetPadDesign, TypeNames) {
  EXPECT_EQ(pad_type_named("pi"), PadType::Pi);
  EXPECT_EQ(pad_type_named("tee"), PadType::Tee);
  EXPECT_EQ(pad_type_named("bridged-tee"), PadType::BridgedTee);
  EXPECT_EQ(pad_type_named("min-loss"), PadType::MinimumLoss);
  EXPECT_EQ(pad_type_named("splitter"), PadType::Splitter);
  EXPECT_EQ(pad_type_named("Pi"), std::nullopt);
  EXPECT_EQ(pad_type_named(""), std::nullopt);
}

}  // namespace
}  // namespace lossnet
