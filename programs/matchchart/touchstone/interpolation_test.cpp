// Interpolation on magnitude and unwrapped phase between a file's
// frequencies, the change of references to Z0, and the notes beyond the
// file's range: worked by hand from the samples.
#include "programs/matchchart/touchstone/interpolation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace matchchart::touchstone {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

TEST(Interpolation, FollowsMagnitudeAndTheShorterTurnOfPhase) {
  // S21 from 2 at 170 degrees to 4 at -170 degrees: half way is 3 at 180
  // degrees (the turn of 20 degrees through 180, not 340 back through 0).
  NetworkFile file = parse_two_port("# MHz S MA R 50\n100 0.5 10 2 170 0 0 0.2 0\n200 0.5 30 4 -170 0 0 0.4 0\n"
                                    "100 1 0.5 10 0.2\n200 2 0.3 30 0.4\n",
                                    "dut.s2p");
  TwoPortMatrix S = *s_parameters_at(file, 150, 50);
  EXPECT_NEAR(portable_math::abs(S.p21), 3, 1e-12);
  EXPECT_NEAR(std::abs(portable_math::arg(S.p21)), std::numbers::pi, 1e-12);
  EXPECT_NEAR(portable_math::abs(S.p11), 0.5, 1e-12);
  EXPECT_NEAR(portable_math::arg(S.p11), 20 * kDegree, 1e-12);
  EXPECT_NEAR(S.p22.real(), 0.3, 1e-12);
  // At a sample itself, the sample.
  EXPECT_NEAR(portable_math::abs(s_parameters_at(file, 200, 50)->p21), 4, 1e-12);
  // Noise: NFmin 1.5 dB, |Gamma_opt| 0.4 at 20 degrees, Rn (0.2 + 0.4)/2 * 50 = 15 ohms.
  NoiseParameters n = *noise_parameters_at(file, 150, 50);
  EXPECT_NEAR(n.NFmin_dB, 1.5, 1e-12);
  EXPECT_NEAR(portable_math::abs(n.Gamma_opt), 0.4, 1e-12);
  EXPECT_NEAR(portable_math::arg(n.Gamma_opt), 20 * kDegree, 1e-12);
  EXPECT_NEAR(n.Rn, 15, 1e-12);
}

TEST(Interpolation, RefersTheFigureToZ0) {
  // A file at 25 ohms holding S11 = 0 (a 25-ohm load on port 1's side): at
  // 50 ohms, S11 = (25 - 50)/(25 + 50) = -1/3; Gamma_opt = 0 at 25 ohms is
  // a 25-ohm source, -1/3 at 50 ohms.
  NetworkFile file = parse_two_port("# MHz S RI R 25\n100 0 0 0 0 0 0 0 0\n100 1 0 0 0.2\n", "dut.s2p");
  EXPECT_NEAR(s_parameters_at(file, 100, 50)->p11.real(), -1.0 / 3, 1e-15);
  NoiseParameters n = *noise_parameters_at(file, 100, 50);
  EXPECT_NEAR(n.Gamma_opt.real(), -1.0 / 3, 1e-15);
  EXPECT_NEAR(n.Rn, 5, 1e-15);  // 0.2 of 25 ohms
}

TEST(Interpolation, GivesNoValueBeyondTheFilesRange) {
  NetworkFile file = parse_two_port("# MHz S RI\n100 0 0 1 0 0 0 0 0\n200 0 0 1 0 0 0 0 0\n150 1 0 0 0.2\n", "dut.s2p");
  EXPECT_FALSE(s_parameters_at(file, 99.9, 50));
  EXPECT_FALSE(s_parameters_at(file, 200.1, 50));
  EXPECT_EQ(range_note(file, 250), "250.0 MHz is beyond the file's range, 100.0 to 200.0 MHz; not extrapolated");
  EXPECT_EQ(range_note(file, 150), "");
  EXPECT_FALSE(noise_parameters_at(file, 120, 50));
  EXPECT_EQ(noise_range_note(file, 120), "120.0 MHz is beyond the noise data's range, 150.0 to 150.0 MHz; no noise figures");
  NetworkFile quiet = parse_two_port("# MHz S RI\n100 0 0 1 0 0 0 0 0\n", "dut.s2p");
  EXPECT_EQ(noise_range_note(quiet, 100), "the file has no noise data");
}

}  // namespace
}  // namespace matchchart::touchstone
