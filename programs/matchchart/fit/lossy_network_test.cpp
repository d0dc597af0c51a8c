// Parts with loss: without loss the complex form gives the dialogue's own
// impedances for every kind; with a finite Q the loss and impedance of a
// series inductor and a shunt capacitor as worked by hand.
#include "programs/matchchart/fit/lossy_network.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "programs/matchchart/fit/fit.hpp"

namespace matchchart {
namespace {

using K = SectionKind;

NetworkSection section(K kind, float C, float L) {
  NetworkSection s{kind, {}};
  s.values.C = C;
  s.values.L = L;
  s.values.Zl = 75;
  s.values.v = 0.66f;
  s.values.length = 7;
  s.values.R = 33;
  s.values.n = 1.7f;
  s.values.stub = 'O';
  return s;
}

TEST(LossyNetwork, WithoutLossItIsTheDialoguesArithmetic) {
  const K kKinds[] = {K::SeriesC, K::SeriesL, K::SeriesTunedSeriesLC, K::SeriesTunedParallelLC,
                      K::SeriesLine, K::ShuntC, K::ShuntL, K::ShuntTunedSeriesLC,
                      K::ShuntTunedParallelLC, K::ShuntLine, K::Transformer, K::SeriesR, K::ShuntR};
  std::vector<LoadPoint> load{{100, {30, -20}}, {150, {45, 12}}};
  for (K kind : kKinds) {
    SCOPED_TRACE(section_name(kind));
    Network network{section(kind, 22, 0.08f)};
    NetworkAnswer exact = evaluate_network(network, load, 50);
    LossyAnswer lossless = evaluate_with_losses(network, load, 50, {});
    for (std::size_t i = 0; i < load.size(); ++i) {
      const Impedance& z = exact.trace.back()[i];
      double size = std::hypot(z.R, z.X);
      EXPECT_NEAR(lossless.points[i].R, z.R, 1e-5 * size);
      EXPECT_NEAR(lossless.points[i].X, z.X, 1e-5 * size);
      bool resistor = kind == K::SeriesR || kind == K::ShuntR;
      if (!resistor) EXPECT_NEAR(lossless.points[i].loss_dB, 0, 1e-12);
      else EXPECT_GT(lossless.points[i].loss_dB, 0.1);
    }
  }
}

TEST(LossyNetwork, FiniteQOfAnInductorAndACapacitor) {
  std::vector<LoadPoint> load{{10, {50, 0}}};
  // 1 uH at 10 MHz: X = 62.832, Q 100 adds 0.62832 ohms: 10 log10(50.628/50).
  LossyAnswer inductor = evaluate_with_losses({section(K::SeriesL, 0, 1)}, load, 50, {100, INFINITY});
  EXPECT_NEAR(inductor.points[0].R, 50.628319, 1e-5);
  EXPECT_NEAR(inductor.points[0].X, 62.831853, 1e-4);
  EXPECT_NEAR(inductor.worst_loss_dB, 0.0542350, 1e-6);
  // 100 pF across 50 ohms: 159.155 ohms with 1.59155 in series.
  LossyAnswer capacitor = evaluate_with_losses({section(K::ShuntC, 100, 0)}, load, 50, {INFINITY, 100});
  EXPECT_NEAR(capacitor.points[0].R, 45.392293, 1e-5);
  EXPECT_NEAR(capacitor.points[0].X, -14.214332, 1e-5);
  EXPECT_NEAR(capacitor.points[0].loss_dB, 0.0136210, 1e-6);
  // An inductor's Q does nothing to a capacitor.
  LossyAnswer untouched = evaluate_with_losses({section(K::ShuntC, 100, 0)}, load, 50, {10, INFINITY});
  EXPECT_NEAR(untouched.points[0].loss_dB, 0, 1e-12);
  // VSWR against Z0 from the lossy impedance.
  double G = std::hypot(0.628319, 62.831853) / std::hypot(100.628319, 62.831853);
  EXPECT_NEAR(inductor.worst_vswr, (1 + G) / (1 - G), 1e-5);
}

TEST(LossyNetwork, NoLossFigureWhenTheLoadTakesNoPower) {
  LossyAnswer reactive = evaluate_with_losses({section(K::SeriesL, 0, 1)}, {{10, {0, 30}}}, 50, {50, 50});
  EXPECT_TRUE(std::isnan(reactive.points[0].loss_dB));
  EXPECT_TRUE(std::isnan(reactive.worst_loss_dB));
}

}  // namespace
}  // namespace matchchart
