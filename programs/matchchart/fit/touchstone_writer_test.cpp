// Touchstone out against a cascade of chain matrices worked in the test:
// the one-port file read back by the program's own reader, the two-port's
// numbers read as the format lays them out, both forms, and a network that
// has no finite figure.
#include "programs/matchchart/fit/touchstone_writer.hpp"

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <stdexcept>

#include "programs/matchchart/fit/touchstone.hpp"
#include "programs/matchchart/fit/touchstone_rows_for_tests.hpp"

namespace matchchart {
using matchchart::test_support::data_rows;

namespace {

using K = SectionKind;
using C = std::complex<double>;

/// A 2 x 2 chain matrix, row by row.
struct Hand {
  C a, b, c, d;
  Hand then(const Hand& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
  }
};

/// From the source: shunt L 0.1 uH, series C 20 pF, shunt C 8 pF, series L
/// 0.05 uH, then the load; w = 2 pi f with the program's pi 3.141593.
Hand hand_cascade(double F) {
  const double w = 2 * 3.141593 * F * 1e6;
  const C j(0, 1);
  Hand shunt_L{1, 0, 1.0 / (j * w * 0.1e-6), 1};
  Hand series_C{1, 1.0 / (j * w * 20e-12), 0, 1};
  Hand shunt_C{1, 0, j * w * 8e-12, 1};
  Hand series_L{1, j * w * 0.05e-6, 0, 1};
  return shunt_L.then(series_C).then(shunt_C).then(series_L);
}

Network the_network() {
  NetworkSection l1{K::SeriesL, {}}, c1{K::ShuntC, {}}, c2{K::SeriesC, {}}, l2{K::ShuntL, {}};
  l1.values.L = 0.05f;
  c1.values.C = 8;
  c2.values.C = 20;
  l2.values.L = 0.1f;
  return {l1, c1, c2, l2};  // from the load toward the source
}

const std::vector<double> kFrequencies{200, 435, 700};

TEST(TouchstoneOut, TwoPortMatchesAHandCascade) {
  std::string text = s2p_text(the_network(), kFrequencies, 50, {}, TouchstoneNumbers::RI, {"a ladder"});
  EXPECT_EQ(text.substr(0, 27), "! a ladder\n# MHz S RI R 50\n");
  auto rows = data_rows(text);
  ASSERT_EQ(rows.size(), kFrequencies.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(kFrequencies[i]);
    ASSERT_EQ(rows[i].size(), 9u);
    EXPECT_EQ(rows[i][0], kFrequencies[i]);
    Hand m = hand_cascade(kFrequencies[i]);
    const double Z0 = 50;
    C d = m.a + m.b / Z0 + m.c * Z0 + m.d;
    C S[4] = {(m.a + m.b / Z0 - m.c * Z0 - m.d) / d, 2.0 / d, 2.0 * (m.a * m.d - m.b * m.c) / d,
              (-m.a + m.b / Z0 - m.c * Z0 + m.d) / d};
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(rows[i][1 + 2 * k], S[k].real(), 1e-6) << "S" << k;
      EXPECT_NEAR(rows[i][2 + 2 * k], S[k].imag(), 1e-6) << "S" << k;
    }
  }
}

TEST(TouchstoneOut, OnePortReadsBackAsTheMatchedReflection) {
  const std::vector<LoadSample> load{{200, {150, -40}}, {435, {90, -70}}, {700, {40, -60}}};
  for (TouchstoneNumbers numbers : {TouchstoneNumbers::RI, TouchstoneNumbers::MA}) {
    SCOPED_TRACE(numbers == TouchstoneNumbers::RI ? "RI" : "MA");
    std::string text = s1p_text(the_network(), load, 50, {}, numbers, {"matched input"});
    TouchstoneData data = parse_touchstone(text, "matched.s1p");
    EXPECT_EQ(data.format, numbers == TouchstoneNumbers::RI ? TouchstoneFormat::RI : TouchstoneFormat::MA);
    ASSERT_EQ(data.samples.size(), load.size());
    for (std::size_t i = 0; i < load.size(); ++i) {
      Hand m = hand_cascade(load[i].F);
      const C Zload(load[i].Z.real(), load[i].Z.imag());
      C Zin = (m.a * Zload + m.b) / (m.c * Zload + m.d);
      C G = (Zin - 50.0) / (Zin + 50.0);
      EXPECT_EQ(data.samples[i].F, load[i].F);
      EXPECT_NEAR(std::abs(C(data.samples[i].value.real(), data.samples[i].value.imag()) - G), 0, 1e-6) << load[i].F;
    }
  }
}

TEST(TouchstoneOut, MagnitudeAndAngleInDegrees) {
  // A series 50 ohms: S11 = 1/3 at 0 degrees, and a shunt one S11 = -1/3
  // at 180 degrees.
  NetworkSection series{K::SeriesR, {}}, shunt{K::ShuntR, {}};
  series.values.R = shunt.values.R = 50;
  auto rows = data_rows(s2p_text({series}, {100}, 50, {}, TouchstoneNumbers::MA, {}));
  EXPECT_NEAR(rows[0][1], 1.0 / 3, 1e-15);
  EXPECT_EQ(rows[0][2], 0);
  EXPECT_NEAR(rows[0][3], 2.0 / 3, 1e-15);
  rows = data_rows(s2p_text({shunt}, {100}, 50, {}, TouchstoneNumbers::MA, {}));
  EXPECT_NEAR(rows[0][1], 1.0 / 3, 1e-15);
  EXPECT_NEAR(std::abs(rows[0][2]), 180, 1e-12);
}

TEST(TouchstoneOut, RefusesANetworkWithoutFiniteFigures) {
  NetworkSection open{K::SeriesC, {}};  // C = 0: no current passes
  EXPECT_THROW(s2p_text({open}, {100}, 50, {}, TouchstoneNumbers::RI, {}), std::runtime_error);
}

}  // namespace
}  // namespace matchchart
