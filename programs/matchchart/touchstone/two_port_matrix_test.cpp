// The parameter conversions: hand-worked networks (a series and a shunt
// resistor, a through between unequal references), and over random
// two-ports every conversion undone by its inverse, and renormalisation
// against the independent route through the impedance matrix.
#include "programs/matchchart/touchstone/two_port_matrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace matchchart::touchstone {
namespace {

void expect_same(const TwoPortMatrix& a, const TwoPortMatrix& b, double tolerance) {
  const Complex x[] = {a.p11, a.p12, a.p21, a.p22}, y[] = {b.p11, b.p12, b.p21, b.p22};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(x[k].real(), y[k].real(), tolerance) << "element " << k;
    EXPECT_NEAR(x[k].imag(), y[k].imag(), tolerance) << "element " << k;
  }
}

TEST(TwoPortMatrix, ConvertsHandWorkedNetworks) {
  // Series R = 100 against 50 ohms: S11 = R/(R + 100) = 1/2, S21 = 100/(R + 100) = 1/2.
  const TwoPortMatrix series{{0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}};
  expect_same(*s_from_chain({{1, 0}, {100, 0}, {0, 0}, {1, 0}}, {50, 50}), series, 1e-15);
  expect_same(*s_from_h({{100, 0}, {1, 0}, {-1, 0}, {0, 0}}, {50, 50}), series, 1e-15);
  expect_same(*s_from_g({{0, 0}, {-1, 0}, {1, 0}, {100, 0}}, {50, 50}), series, 1e-15);
  EXPECT_FALSE(z_from_s(series, {50, 50}));  // a series element has no Z-matrix
  // Shunt R = 25 against 50 ohms: S11 = -Z0/(2R + Z0) = -1/2, S21 = 2R/(2R + Z0) = 1/2.
  const TwoPortMatrix shunt{{-0.5, 0}, {0.5, 0}, {0.5, 0}, {-0.5, 0}};
  expect_same(*s_from_z({{25, 0}, {25, 0}, {25, 0}, {25, 0}}, {50, 50}), shunt, 1e-15);
  EXPECT_FALSE(y_from_s(shunt, {50, 50}));
  // A through from 50 to 100 ohms: port 1 sees 100 ohms, S11 = (100 - 50)/150 = 1/3,
  // S22 = -1/3, S21 = S12 = 2 sqrt(50 100)/150 = 0.942809...
  const double t = 2 * std::sqrt(5000.0) / 150;
  const TwoPortMatrix through{{1.0 / 3, 0}, {t, 0}, {t, 0}, {-1.0 / 3, 0}};
  expect_same(*s_from_chain({{1, 0}, {0, 0}, {0, 0}, {1, 0}}, {50, 100}), through, 1e-15);
  expect_same(*renormalise({{0, 0}, {1, 0}, {1, 0}, {0, 0}}, {50, 50}, {50, 100}), through, 1e-15);
}

TEST(TwoPortMatrix, EveryConversionIsUndoneByItsInverseOverRandomTwoPorts) {
  std::mt19937_64 random(37);
  std::uniform_real_distribution<double> part(-0.9, 0.9), reference(10, 200);
  for (int trial = 0; trial < 500; ++trial) {
    SCOPED_TRACE(trial);
    TwoPortMatrix S{{part(random), part(random)}, {part(random), part(random)},
                    {part(random) * 4, part(random) * 4}, {part(random), part(random)}};
    References r{reference(random), reference(random)};
    expect_same(*s_from_z(*z_from_s(S, r), r), S, 1e-9);
    expect_same(*s_from_y(*y_from_s(S, r), r), S, 1e-9);
    expect_same(*s_from_h(*h_from_s(S, r), r), S, 1e-9);
    expect_same(*s_from_g(*g_from_s(S, r), r), S, 1e-9);
    expect_same(*s_from_chain(*chain_from_s(S, r), r), S, 1e-9);
    // H is the inverse of G, Y of Z: from the definitions, not the code's route.
    expect_same(*inverse(*h_from_s(S, r)), *g_from_s(S, r), 1e-8);
    expect_same(*inverse(*z_from_s(S, r)), *y_from_s(S, r), 1e-8);
    // New references: the same network's Z-matrix seen against them.
    References to{reference(random), reference(random)};
    expect_same(*renormalise(S, r, to), *s_from_z(*z_from_s(S, r), to), 1e-9);
  }
}

TEST(TwoPortMatrix, CascadesAsChainMatrices) {
  // Two 50-ohm series resistors in cascade are one of 100 ohms.
  TwoPortMatrix R50 = *chain_from_s({{1.0 / 3, 0}, {2.0 / 3, 0}, {2.0 / 3, 0}, {1.0 / 3, 0}}, {50, 50});
  TwoPortMatrix both = R50 * R50;
  expect_same(both, {{1, 0}, {100, 0}, {0, 0}, {1, 0}}, 1e-13);
}

}  // namespace
}  // namespace matchchart::touchstone
