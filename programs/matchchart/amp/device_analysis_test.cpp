// The tests' FET written in every form a two-port file takes (S, Y, Z, H
// and G; RI, MA and DB; version 1, version 2 in both data orders; 50 and
// 75 ohms) is read into the same device: its S-parameters at the file's
// frequencies match the model's own, and every figure of the analysis,
// between the frequencies too, is the same whatever the form.
#include "programs/matchchart/amp/device_analysis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "programs/matchchart/amp/device_model_for_tests.hpp"

namespace matchchart::amp {
namespace {

using testing::FileForm;

void expect_close(double a, double b, const char* what) { EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::abs(b))) << what; }

void expect_same(const DeviceAnalysis& a, const DeviceAnalysis& b) {
  expect_close(*a.stability.K, *b.stability.K, "K");
  expect_close(portable_math::abs(a.stability.Delta), portable_math::abs(b.stability.Delta), "Delta");
  expect_close(*a.stability.mu, *b.stability.mu, "mu");
  expect_close(*a.stability.mu_prime, *b.stability.mu_prime, "mu'");
  expect_close(a.greatest->value, b.greatest->value, "Gmax");
  expect_close(a.stability.source.circle->radius, b.stability.source.circle->radius, "rS");
  expect_close(a.stability.load.circle->centre.real(), b.stability.load.circle->centre.real(), "CL");
  expect_close(a.stability.load.circle->centre.imag(), b.stability.load.circle->centre.imag(), "CL");
  ASSERT_TRUE(a.noise && b.noise);
  expect_close(a.noise->NFmin_dB, b.noise->NFmin_dB, "NFmin");
  expect_close(a.noise->Gamma_opt.real(), b.noise->Gamma_opt.real(), "Gamma_opt");
  expect_close(a.noise->Gamma_opt.imag(), b.noise->Gamma_opt.imag(), "Gamma_opt");
  expect_close(a.noise->Rn, b.noise->Rn, "Rn");
  ASSERT_EQ(a.noise_circles.size(), 1u);
  expect_close(a.noise_circles[0].circle->radius, b.noise_circles[0].circle->radius, "noise circle");
  expect_close(a.available_circles[0].circle->radius, b.available_circles[0].circle->radius, "GA circle");
  expect_close(a.operating_circles[0].circle->radius, b.operating_circles[0].circle->radius, "GP circle");
}

TEST(DeviceAnalysis, EveryFormOfTheSameDeviceGivesTheSameFigures) {
  const FileForm kForms[] = {
      {'S', "RI", 1, false, 50}, {'S', "MA", 1, false, 50}, {'S', "DB", 1, false, 50}, {'Y', "RI", 1, false, 50},
      {'Z', "MA", 1, false, 50}, {'H', "RI", 1, false, 50}, {'G', "DB", 1, false, 50}, {'S', "RI", 2, true, 50},
      {'S', "MA", 2, false, 50}, {'Y', "RI", 2, true, 50},  {'Z', "DB", 2, false, 50}, {'H', "MA", 2, true, 50},
      {'G', "RI", 2, false, 50}, {'S', "RI", 1, false, 75}, {'Z', "RI", 2, true, 75},  {'G', "MA", 1, false, 75},
  };
  const CircleRequest circles{{1.5}, {12}, {12}};
  const touchstone::NetworkFile reference = touchstone::parse_two_port(testing::fet_file(kForms[0]), "fet.s2p");
  for (const FileForm& form : kForms) {
    SCOPED_TRACE(std::string(1, form.parameter) + " " + form.format + " version " + std::to_string(form.version) +
                 (form.order_12_21 ? " 12_21" : "") + " R " + std::to_string(form.R));
    const touchstone::NetworkFile file = touchstone::parse_two_port(testing::fet_file(form), "fet.s2p");
    ASSERT_EQ(file.samples.size(), 11u);
    ASSERT_EQ(file.noise.size(), 6u);
    // At the file's own frequencies: the model's S against 50 ohms.
    for (double f : {1.0, 3.5, 6.0}) {
      testing::Matrix2 model = testing::fet_scattering(f, 50);
      touchstone::TwoPortMatrix S = *touchstone::s_parameters_at(file, f * 1000, 50);
      expect_close(S.p11.real(), model.a11.real(), "S11");
      expect_close(S.p12.imag(), model.a12.imag(), "S12");
      expect_close(S.p21.real(), model.a21.real(), "S21");
      expect_close(S.p22.imag(), model.a22.imag(), "S22");
    }
    // Against either Z0, the same figures as the reference form; between the
    // file's frequencies too when the file has the reference's 50 ohms (the
    // S-parameters are interpolated against the file's own reference, so a
    // 75-ohm file agrees at its frequencies only).
    const std::vector<double> kFrequencies = form.R == 50 ? std::vector<double>{1000, 2450, 4100, 6000}
                                                          : std::vector<double>{1000, 3000, 6000};
    for (double F : kFrequencies) {
      for (double Z0 : {50.0, 75.0}) {
        std::string note, reference_note;
        std::optional<DeviceAnalysis> a = analyse_device(file, F, Z0, circles, note);
        std::optional<DeviceAnalysis> b = analyse_device(reference, F, Z0, circles, reference_note);
        ASSERT_TRUE(a && b) << note;
        expect_same(*a, *b);
      }
    }
  }
}

TEST(DeviceAnalysis, SaysWhyAFrequencyHasNoFigures) {
  const touchstone::NetworkFile file = touchstone::parse_two_port(testing::fet_file({}), "fet.s2p");
  std::string note;
  EXPECT_FALSE(analyse_device(file, 6500, 50, {}, note));
  EXPECT_EQ(note, "6500.0 MHz is beyond the file's range, 1000.0 to 6000.0 MHz; not extrapolated");
  // A noise circle below NFmin is no circle, and says so.
  std::optional<DeviceAnalysis> a = analyse_device(file, 2000, 50, {{0.1}, {}, {}}, note);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->noise_circles[0].circle);
  EXPECT_NE(std::find(a->notes.begin(), a->notes.end(), "no noise circle of 0.1 dB: below NFmin"), a->notes.end());
}

}  // namespace
}  // namespace matchchart::amp
