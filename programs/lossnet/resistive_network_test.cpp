// The nodal analysis on networks worked by hand: a series resistor, a
// shunt resistor, a divider, and a network with a floating node.
#include "programs/lossnet/resistive_network.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace lossnet {
namespace {

TEST(LossnetResistiveNetwork, HandWorkedTwoPorts) {
  struct Case {
    const char* name;
    ResistiveNetwork network;
    double Z1, Z2, Zin, Zout, loss;
  };
  // Series R between Z1 and Z2: Zin = R + Z2, loss = (Z1 + R + Z2)² / (4·Z1·Z2).
  // Shunt 100 then series 50, between 50 and 50: Zin = 100‖100, Zout =
  // 50 + 100‖50, and V2 = V1/2 = Vs/4, a quarter of the available power.
  const Case kCases[] = {
      {"series 50 between 50 and 50", {3, {{1, 2, 50}}}, 50, 50, 100, 100,
       10 * std::log10(150.0 * 150 / (4 * 50 * 50))},
      {"series 100 between 75 and 25", {3, {{1, 2, 100}}}, 75, 25, 125, 175,
       10 * std::log10(200.0 * 200 / (4 * 75 * 25))},
      {"shunt 100, series 50", {3, {{1, 0, 100}, {1, 2, 50}}}, 50, 50, 50, 50 + 100.0 / 3,
       10 * std::log10(4.0)},
      // A node 3 between two 10-ohm halves of a series 20 ohm.
      {"two halves", {4, {{1, 3, 10}, {3, 2, 10}}}, 50, 50, 70, 70,
       10 * std::log10(120.0 * 120 / (4 * 50 * 50))},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PortFigures f = analyse(c.network, c.Z1, c.Z2);
    EXPECT_NEAR(f.Zin, c.Zin, 1e-6);
    EXPECT_NEAR(f.Zout, c.Zout, 1e-6);
    EXPECT_NEAR(f.loss, c.loss, 1e-9);
  }
}

TEST(LossnetResistiveNetwork, PowersOfASeriesResistor) {
  // 1 W available from 50 ohm into 50 + 50: 0.5 A·... the current is
  // Vs/150 with Vs = √200, so 200/22500·50 W in each resistor.
  ResistiveNetwork series{3, {{1, 2, 50}}};
  PowerFigures p = powers(series, 50, 50, 1.0);
  ASSERT_EQ(p.resistors.size(), 1u);
  EXPECT_NEAR(p.resistors[0], 200.0 / 22500 * 50, 1e-12);
  EXPECT_NEAR(p.load, 200.0 / 22500 * 50, 1e-12);
}

TEST(LossnetResistiveNetwork, AFloatingNodeIsRefused) {
  // Node 3 joins nothing: the matrix is singular.
  ResistiveNetwork floating{4, {{1, 2, 50}}};
  EXPECT_THROW(analyse(floating, 50, 50), std::domain_error);
  ResistiveNetwork zero{3, {{1, 2, 0}}};
  EXPECT_THROW(analyse(zero, 50, 50), std::domain_error);
  ResistiveNetwork outside{3, {{1, 5, 50}}};
  EXPECT_THROW(analyse(outside, 50, 50), std::domain_error);
}

// Conductances sixty decades apart are still a regular network: a series
// 1e30 ohm from a 1e30 ohm side, and a 1e-30 ohm shunt across a 1e-30 ohm
// side. Zin = 1e30 + 1e-30‖1e-30, Zout = 1e-30‖(1e30 + 1e30).
TEST(LossnetResistiveNetwork, WideRangeOfValues) {
  ResistiveNetwork network{3, {{1, 2, 1e30}, {2, 0, 1e-30}}};
  PortFigures f = analyse(network, 1e30, 1e-30);
  EXPECT_NEAR(f.Zin / 1e30, 1.0, 1e-12);
  EXPECT_NEAR(f.Zout / 1e-30, 1.0, 1e-12);
}

TEST(LossnetResistiveNetwork, ReturnLoss) {
  EXPECT_NEAR(*return_loss(100, 50), 20 * std::log10(3.0), 1e-12);   // |Γ| = 1/3
  EXPECT_NEAR(*return_loss(25, 50), 20 * std::log10(3.0), 1e-12);
  EXPECT_NEAR(*return_loss(51, 50), 20 * std::log10(101.0), 1e-9);
  EXPECT_FALSE(return_loss(50, 50).has_value());
}

}  // namespace
}  // namespace lossnet
