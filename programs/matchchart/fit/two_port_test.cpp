// The double-precision two-port against the program's own 32-bit section
// arithmetic for every kind, and its scattering parameters against values
// worked by hand for single resistors and a lossless ladder.
#include "programs/matchchart/fit/two_port.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace matchchart {
namespace {

using K = SectionKind;

NetworkSection section(K kind, SectionValues v) { return {kind, v}; }

TEST(TwoPort, AgreesWithTheSectionArithmetic) {
  SectionValues v;
  v.C = 12;
  v.L = 0.05;
  v.Zl = 75;
  v.v = 0.66f;
  v.length = 3.5;
  v.R = 33;
  v.n = 2.5;
  SectionValues open = v;
  open.stub = 'O';
  const struct {
    const char* what;
    NetworkSection s;
  } kCases[] = {
      {"series C", section(K::SeriesC, v)},        {"series L", section(K::SeriesL, v)},
      {"series LC", section(K::SeriesTunedSeriesLC, v)}, {"series tank", section(K::SeriesTunedParallelLC, v)},
      {"series line", section(K::SeriesLine, v)},  {"shunt C", section(K::ShuntC, v)},
      {"shunt L", section(K::ShuntL, v)},          {"shunt LC", section(K::ShuntTunedSeriesLC, v)},
      {"shunt tank", section(K::ShuntTunedParallelLC, v)}, {"shorted stub", section(K::ShuntLine, v)},
      {"open stub", section(K::ShuntLine, open)},  {"transformer", section(K::Transformer, v)},
      {"series R", section(K::SeriesR, v)},        {"shunt R", section(K::ShuntR, v)},
  };
  const Impedance load{30, -20};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (float F : {100.0f, 435.0f}) {
      Impedance expected = apply_section_at(c.s.kind, c.s.values, F, load);
      Complex Z = input_impedance(section_matrix(c.s, F), {load.R, load.X});
      double size = std::hypot(expected.R, expected.X);
      EXPECT_NEAR(Z.real(), expected.R, 2e-6 * size) << F;
      EXPECT_NEAR(Z.imag(), expected.X, 2e-6 * size) << F;
    }
  }
}

TEST(TwoPort, ScatteringOfSingleResistors) {
  // Between 50-ohm ports a series 50 ohms gives S11 = Z/(Z + 2 Z0) = 1/3 and
  // S21 = 2 Z0/(Z + 2 Z0) = 2/3; a shunt 50 ohms S11 = -Z0/(2R + Z0) = -1/3,
  // S21 = 2R/(2R + Z0) = 2/3.
  SectionValues v;
  v.R = 50;
  Scattering series = scattering_of(section_matrix(section(K::SeriesR, v), 100), 50);
  EXPECT_NEAR(series.S11.real(), 1.0 / 3, 1e-12);
  EXPECT_NEAR(series.S21.real(), 2.0 / 3, 1e-12);
  EXPECT_NEAR(series.S22.real(), 1.0 / 3, 1e-12);
  Scattering shunt = scattering_of(section_matrix(section(K::ShuntR, v), 100), 50);
  EXPECT_NEAR(shunt.S11.real(), -1.0 / 3, 1e-12);
  EXPECT_NEAR(shunt.S21.real(), 2.0 / 3, 1e-12);
  EXPECT_NEAR(portable_math::abs(shunt.S12 - shunt.S21), 0, 1e-15);
  Scattering through = scattering_of(network_matrix({}, 100), 50);
  EXPECT_EQ(through.S11, Complex(0, 0));
  EXPECT_EQ(through.S21, Complex(1, 0));
}

TEST(TwoPort, ALosslessLadderKeepsItsPower) {
  SectionValues L, C;
  L.L = 0.1;
  C.C = 5;
  Network ladder{section(K::SeriesL, L), section(K::ShuntC, C), section(K::SeriesL, L)};
  for (double F : {50.0, 300.0, 1000.0}) {
    Scattering s = scattering_of(network_matrix(ladder, F), 50);
    EXPECT_NEAR(portable_math::norm(s.S11) + portable_math::norm(s.S21), 1, 1e-12) << F;
    EXPECT_NEAR(portable_math::abs(s.S21 - s.S12), 0, 1e-12) << F;
    // Symmetric: S11 = S22.
    EXPECT_NEAR(portable_math::abs(s.S11 - s.S22), 0, 1e-12) << F;
  }
  // Parts of finite Q lose some.
  Scattering lossy = scattering_of(network_matrix(ladder, 300, {50, 200}), 50);
  EXPECT_LT(portable_math::norm(lossy.S11) + portable_math::norm(lossy.S21), 0.999);
}

}  // namespace
}  // namespace matchchart
