// The cascade against a published receiver-chain check and figures worked
// by hand: Friis's sum, the intercept sums, the noise floor of kT0B.
#include "programs/twotone/cascade.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace twotone {
namespace {

const std::vector<Stage> kReceiver = {
    {"filter", -1.5, 1.5, {}, {}},
    {"LNA", 18, 1.2, 5.0, {}},
    {"mixer", -1, 10, 10.0, {}},
    {"IF amplifier", 20, 4, 15.0, {}},
};

TEST(TwotoneCascade, ReceiverChainCheckValues) {
  std::vector<StageFigures> f = cascade(kReceiver);
  ASSERT_EQ(f.size(), 4u);
  const StageFigures& total = f.back();
  EXPECT_NEAR(total.gain_dB, 35.5, 1e-9);
  EXPECT_NEAR(total.nf_dB, 3.235, 1e-3);
  ASSERT_TRUE(total.iip3_dBm && total.oip3_dBm);
  EXPECT_NEAR(*total.iip3_dBm, -7.644, 1e-3);
  EXPECT_NEAR(*total.oip3_dBm, 27.856, 1e-3);
  // Root-sum-square by hand: 1/IIP3² = (0.70795/3.1623)² + (44.668/10)² + (35.481/31.623)²
  // = 21.261 per mW², IIP3 = 0.21687 mW = −6.638 dBm.
  EXPECT_NEAR(*total.iip3_rss_dBm, -6.638, 1e-3);
  EXPECT_NEAR(*total.oip3_rss_dBm, -6.638 + 35.5, 1e-3);
  EXPECT_FALSE(total.ip1db_dBm.has_value());
}

TEST(TwotoneCascade, StageByStage) {
  std::vector<StageFigures> f = cascade(kReceiver);
  // The filter alone: its loss is its noise figure, no intercept yet.
  EXPECT_NEAR(f[0].gain_dB, -1.5, 1e-12);
  EXPECT_NEAR(f[0].nf_dB, 1.5, 1e-12);
  EXPECT_FALSE(f[0].iip3_dBm.has_value());
  EXPECT_FALSE(f[0].oip3_dBm.has_value());
  // Filter and LNA: F = 1.41254 + 0.31826/0.70795 = 1.86209, 2.7 dB (a
  // loss in front adds its dB to the noise figure); IIP3 = 5 + 1.5.
  EXPECT_NEAR(f[1].nf_dB, 2.7, 1e-9);
  EXPECT_NEAR(*f[1].iip3_dBm, 6.5, 1e-9);
  EXPECT_NEAR(*f[1].iip3_rss_dBm, 6.5, 1e-9);
  EXPECT_NEAR(*f[1].oip3_dBm, 23.0, 1e-9);
  EXPECT_NEAR(*f[1].oip3_rss_dBm, 23.0, 1e-9);
  EXPECT_NEAR(f[1].T_K, 290 * (std::pow(10, 0.12) - 1), 1e-9);
  EXPECT_NEAR(f[1].T_total_K, 290 * (1.862087 - 1), 1e-3);
  // With the mixer: 1/IIP3 = 0.70795/3.16228 + 44.6684/10 = 4.69071 per mW.
  EXPECT_NEAR(*f[2].iip3_dBm, -6.7124, 1e-3);
  EXPECT_NEAR(*f[2].oip3_dBm, -6.7124 + 15.5, 1e-3);
  // The mixer's own output intercept: its IIP3 plus its gain.
  EXPECT_NEAR(*f[2].stage_oip3_dBm, 9.0, 1e-12);
}

TEST(TwotoneCascade, NoiseTemperature) {
  struct Case {
    double nf_dB, T_K;
  };
  const Case kCases[] = {
      {1.0, 75.09},   // 290·(10^0.1 − 1)
      {0.0, 0.0},
      {3.0103, 290.0},  // F = 2 is T0 itself
      {10.0, 2610.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nf_dB);
    EXPECT_NEAR(noise_temperature_K(c.nf_dB), c.T_K, 0.01);
  }
}

TEST(TwotoneCascade, CompressionSumsLikeTheIntercept) {
  // Two stages of 10 dB gain, each compressing at 0 dBm input: the second
  // compresses at −10 dBm at the chain's input, so 1/P = 1 + 10 per mW.
  std::vector<Stage> chain = {{"a", 10, 3, {}, 0.0}, {"b", 10, 3, {}, 0.0}};
  std::vector<StageFigures> f = cascade(chain);
  EXPECT_NEAR(*f[0].ip1db_dBm, 0.0, 1e-12);
  EXPECT_NEAR(*f[1].ip1db_dBm, -10 * std::log10(11.0), 1e-12);
  // Two equal noise factors F = 10^0.3, the second behind 10 dB: F + (F − 1)/10.
  const double F = std::pow(10.0, 0.3);
  EXPECT_NEAR(f[1].nf_dB, 10 * std::log10(F + (F - 1) / 10), 1e-12);
}

TEST(TwotoneCascade, ReceiverFigures) {
  // kT0 is −173.975 dBm in 1 Hz; 1 MHz adds 60 dB.
  ReceiverFigures r = receiver_figures(3.0, -10.0, 1e6, 10.0);
  EXPECT_NEAR(r.noise_floor_dBm, -173.975 + 60 + 3, 1e-3);
  EXPECT_NEAR(r.sensitivity_dBm, -173.975 + 60 + 3 + 10, 1e-3);
  ASSERT_TRUE(r.sfdr_dB.has_value());
  EXPECT_NEAR(*r.sfdr_dB, 2.0 / 3.0 * (-10 - (-173.975 + 63)), 1e-3);
  EXPECT_FALSE(receiver_figures(3.0, {}, 1e6, 10.0).sfdr_dB.has_value());
}

TEST(TwotoneCascade, FiguresBeyondDoublePrecisionNameTheStage) {
  // 3300 dB of loss before a noisy stage: its share of the noise factor
  // would be about 10^330, beyond 10^308.
  std::vector<Stage> chain;
  for (int i = 0; i < 11; ++i) chain.push_back({"pad" + std::to_string(i), -300, 0, {}, {}});
  chain.push_back({"amp", 20, 3, {}, {}});
  try {
    cascade(chain);
    ADD_FAILURE() << "no error";
  } catch (const CascadeError& error) {
    EXPECT_EQ(std::string(error.what()),
              "the chain's noise figure through stage 'amp' is beyond what double precision holds");
  }
}

}  // namespace
}  // namespace twotone
