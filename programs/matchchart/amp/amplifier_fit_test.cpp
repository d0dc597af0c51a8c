// The two-network fit on the tests' FET: its worst GT reaches within 0.1 dB
// of an independent search written here (a grid over the four values, then
// a pattern search, with its own cascade and stability margins); its
// figures agree with that cascade; the noise of a lossy input network
// against a hand-worked resistor; the goals' verdicts.
#include "programs/matchchart/amp/amplifier_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "programs/matchchart/amp/independent_amplifier_for_tests.hpp"

namespace matchchart::amp {
namespace {

using testing::LNetwork;

constexpr double kZ0 = 50;
const double kFrequencies[] = {2000, 2500, 3000};  // MHz, samples of the file

std::vector<DeviceAnalysis> device_at(const std::vector<double>& F) {
  static const touchstone::NetworkFile file = touchstone::parse_two_port(testing::fet_file({}), "fet.s2p");
  std::vector<DeviceAnalysis> out;
  for (double f : F) {
    std::string note;
    out.push_back(*analyse_device(file, f, kZ0, {}, note));
  }
  return out;
}

Network l_network() {
  return {{SectionKind::ShuntC, {}}, {SectionKind::SeriesL, {}}};
}

FitPart gain_fit() {
  FitPart fit;
  fit.input = l_network();
  fit.output = l_network();
  fit.goal = Goal::Gain;
  fit.bounds.C = {0.1, 20};      // pF
  fit.bounds.L = {0.0005, 0.05};  // uH: 0.5 to 50 nH
  return fit;
}

/// What the independent search maximises: the worst GT over the
/// frequencies (the gain goal) or the worst distance inside the band
/// [floor, floor + ripple] (the flat goal); -infinity where a termination
/// keeps less than the fit's margin.
struct Objective {
  bool flat = false;
  double floor = 0, ripple = 0;
  double operator()(const LNetwork& in, const LNetwork& out) const {
    double worst = std::numeric_limits<double>::infinity();
    for (double F : kFrequencies) {
      testing::AmplifierFigures a = testing::amplifier(testing::fet_scattering(F / 1000, kZ0), in, out, F * 1e6, kZ0);
      if (!(a.margin >= kLeastMargin)) return -std::numeric_limits<double>::infinity();
      worst = std::min(worst, flat ? std::min(a.GT_dB - floor, floor + ripple - a.GT_dB) : a.GT_dB);
    }
    return worst;
  }
};

/// An independent search: a grid of 18 values a quantity on the log scale,
/// then a pattern search halving its steps.
double independent_best(const Objective& worst_gain) {
  const double lo[4] = {0.1e-12, 0.5e-9, 0.1e-12, 0.5e-9}, hi[4] = {20e-12, 50e-9, 20e-12, 50e-9};
  auto value = [&](int k, double t) { return lo[k] * std::pow(hi[k] / lo[k], std::clamp(t, 0.0, 1.0)); };
  auto figure = [&](const double* t) {
    return worst_gain({value(0, t[0]), value(1, t[1])}, {value(2, t[2]), value(3, t[3])});
  };
  const int n = 18;
  double best[4] = {0, 0, 0, 0}, best_value = -std::numeric_limits<double>::infinity();
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      for (int c = 0; c < n; ++c)
        for (int d = 0; d < n; ++d) {
          double t[4] = {a / (n - 1.0), b / (n - 1.0), c / (n - 1.0), d / (n - 1.0)};
          double v = figure(t);
          if (v > best_value) {
            best_value = v;
            std::copy(t, t + 4, best);
          }
        }
  for (double step = 1.0 / (n - 1); step > 1e-7; step /= 2) {
    bool moved = true;
    while (moved) {
      moved = false;
      for (int k = 0; k < 4; ++k)
        for (double sign : {-1.0, 1.0}) {
          double t[4];
          std::copy(best, best + 4, t);
          t[k] = std::clamp(t[k] + sign * step, 0.0, 1.0);
          double v = figure(t);
          if (v > best_value + 1e-12) {
            best_value = v;
            std::copy(t, t + 4, best);
            moved = true;
          }
        }
    }
  }
  return best_value;
}

LNetwork l_values(const Network& n) {
  return {n[0].values.C * 1e-12, n[1].values.L * 1e-6};
}

TEST(AmplifierFit, ReachesAnIndependentSearchsWorstGain) {
  const std::vector<DeviceAnalysis> device = device_at({std::begin(kFrequencies), std::end(kFrequencies)});
  AmplifierFitOutcome outcome = fit_amplifier(device, kZ0, gain_fit());
  const double independent = independent_best(Objective{});
  ASSERT_TRUE(std::isfinite(independent));
  EXPECT_GE(outcome.fitted.worst, independent - 0.1) << "independent search: " << independent << " dB";
  EXPECT_TRUE(outcome.fitted.met);
  EXPECT_TRUE(outcome.fitted.stable);
  // The fit's own figures are those of the independent cascade.
  const LNetwork in = l_values(outcome.fitted.input), out = l_values(outcome.fitted.output);
  for (const AmplifierPoint& p : outcome.fitted.points) {
    testing::AmplifierFigures a = testing::amplifier(testing::fet_scattering(p.F / 1000, kZ0), in, out, p.F * 1e6, kZ0);
    EXPECT_NEAR(p.GT_dB, a.GT_dB, 1e-5);  // the program's pi is a float's
    EXPECT_NEAR(std::min(p.source_margin, p.load_margin), a.margin, 1e-6);
    EXPECT_GE(std::min(p.source_margin, p.load_margin), kLeastMargin - 1e-9);
  }
  // The device alone has only its own gain: |S21|^2.
  EXPECT_NEAR(outcome.alone.points[0].GT_dB, 10 * std::log10(std::norm(testing::fet_scattering(2, kZ0).a21)), 1e-9);
}

TEST(AmplifierFit, NoiseFigureCountsTheInputNetworksLoss) {
  // A series 50 ohms before the device: from a 50-ohm source it has the
  // available gain Z0/(Z0 + R) = 1/2 (3.0103 dB of loss), and the device sees
  // Gamma_S = (100 - 50)/(100 + 50) = 1/3. At the standard temperature the
  // resistor's noise factor is 2, so F = 2 F_device(1/3) (Friis).
  const std::vector<DeviceAnalysis> device = device_at({3000});
  FitPart fit;
  Network input{{SectionKind::SeriesR, {}}};
  input[0].values.R = 50;
  AmplifierDesign d = evaluate_design(input, {}, device, kZ0, fit);
  const AmplifierPoint& p = d.points[0];
  EXPECT_NEAR(p.input_loss_dB, 10 * std::log10(2.0), 1e-12);
  EXPECT_NEAR(p.GammaS.real(), 1.0 / 3, 1e-12);
  EXPECT_NEAR(p.GammaS.imag(), 0, 1e-12);
  // The file's noise at 3 GHz: NFmin 0.54 dB, |Gamma_opt| 0.68 at 55 degrees, Rn 12 ohms.
  const std::complex<double> opt = std::polar(0.68, 55 * std::numbers::pi / 180), GS(1.0 / 3, 0);
  const double F_device = std::pow(10.0, 0.054) + 4 * 12.0 / 50 * std::norm(GS - opt) / ((1 - std::norm(GS)) * std::norm(1.0 + opt));
  EXPECT_NEAR(*p.NF_dB, 10 * std::log10(2 * F_device), 1e-9);
}

TEST(AmplifierFit, SaysWhenTheGoalIsNotMet) {
  const std::vector<DeviceAnalysis> device = device_at({std::begin(kFrequencies), std::end(kFrequencies)});
  FitPart fit = gain_fit();
  fit.min_gain_dB = 40;  // far above what the device gives
  AmplifierFitOutcome outcome = fit_amplifier(device, kZ0, fit);
  EXPECT_FALSE(outcome.built().met);
  EXPECT_EQ(outcome.notes.back(), "the goal is not met");
  // Flat: 0.5 dB above 14 dB is more than two L networks give this device
  // from 2 to 3 GHz (the independent search misses it too), 1.5 dB above
  // 13.5 dB is within reach. Either way the fit comes within 0.1 dB of the
  // independent search's distance outside the band.
  const struct {
    double floor, ripple;
    bool met;
  } kBands[] = {{14, 0.5, false}, {13.5, 1.5, true}};
  for (const auto& band : kBands) {
    SCOPED_TRACE(band.ripple);
    fit.goal = Goal::Flat;
    fit.min_gain_dB = band.floor;
    fit.ripple_dB = band.ripple;
    outcome = fit_amplifier(device, kZ0, fit);
    const double independent = independent_best(Objective{true, band.floor, band.ripple});
    EXPECT_LE(outcome.built().worst, -independent + 0.1);
    EXPECT_EQ(outcome.built().met, band.met);
    if (!band.met) continue;
    for (const AmplifierPoint& p : outcome.built().points) {
      EXPECT_GE(p.GT_dB, band.floor - 1e-9);
      EXPECT_LE(p.GT_dB, band.floor + band.ripple + 1e-9);
    }
  }
}

}  // namespace
}  // namespace matchchart::amp
