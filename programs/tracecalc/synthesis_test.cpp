#include "programs/tracecalc/synthesis.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "programs/tracecalc/coupled_microstrip.hpp"
#include "programs/tracecalc/test_support.hpp"

namespace tracecalc {
namespace {

// Substrates from air to alumina-like and W/H from 0.05 to 20: the target is
// what the analysis gives for that geometry, so the synthesis must find the
// geometry back and meet the target within its tolerance.
constexpr float kPermittivities[] = {1.0f, 2.2f, 4.4f, 9.8f, 12.0f};
// The values 0.99 and 1.5 lie on either side of W/H = 1, where the classic microstrip model
// changes from its narrow-strip to its wide-strip form and its impedance jumps. Both branches of
// the search are therefore exercised without a target that sits on the jump itself.
constexpr float kWidthRatios[] = {0.05f, 0.3f, 0.99f, 1.5f, 5.0f, 20.0f};

// Only Unreachable is caught. A std::domain_error derives from std::logic_error, not
// std::runtime_error, so it passes through and fails the calling test instead of being taken for a
// range message.
std::string unreachable_message(const std::function<void()>& synthesis) {
  try {
    synthesis();
  } catch (const Unreachable& e) {
    return e.what();
  }
  // A synthesis that returns normally yields this text, which matches none of the expected
  // messages, so a wrongly accepted target shows up in the failure output.
  return "(reached)";
}

TEST(SynthesizeMicrostrip, FindsTheWidthBackOverSubstrates) {
  for (float er : kPermittivities) {
    for (float ratio : kWidthRatios) {
      const float H = 1.6f;
      const float W = ratio * H;
      SCOPED_TRACE(::testing::Message() << "er " << er << " W/H " << ratio);
      // The model returns an admittance, hence the reciprocal. The target is computed in the same
      // 32-bit arithmetic the synthesis uses, so W is known to reach it.
      const Real target = 1.0f / microstrip_single(W, H, er).Y;
      MicrostripDesign d = synthesize_microstrip(target, H, er);
      EXPECT_LE(std::fabs((1.0f / d.line.Y).value() - target.value()), kSingleTolerance);
      // The bound scales with the width: at W/H 0.05, W is 0.08 and the answer may be off by
      // 0.00008, while at W/H 20, W is 32 and 0.032 is allowed.
      EXPECT_NEAR(d.W.value(), W, 1e-3 * W);
      // The achieved figures are the analysis of the width returned.
      EXPECT_EQ(d.line.Y.value(), microstrip_single(d.W, H, er).Y.value());
      // Exact equality is intended here. It holds when the figures are computed from the final
      // 32-bit W, and could break if they were kept from a neighbouring search step or from a
      // width not yet rounded.
      EXPECT_EQ(d.line.eff.value(), microstrip_eff(d.W, H, er).value());
    }
  }
}

TEST(SynthesizeStripline, FindsTheWidthBackOverSubstrates) {
  // The model's 32-bit modulus tanh(pi·W/(2H)) nears 1 in its last bits
  // above W/H of about 3 and reaches 1 at about 5.7: Zo is then a staircase
  // in W, so the widest row stops at 3.
  for (float er : kPermittivities) {
    for (float ratio : {0.05f, 0.3f, 1.0f, 2.0f, 3.0f}) {
      const float H = 3.2f;
      const float W = ratio * H;
      SCOPED_TRACE(::testing::Message() << "er " << er << " W/H " << ratio);
      // The analysis takes half the ground-plane spacing and the synthesis takes all of it: with H
      // = 3.2 the first receives 1.6 and the second 3.2. Passing the same number to both would
      // compare two different lines.
      const Real target = 1.0f / stripline_single(W, H / 2.0f, er);
      StriplineDesign d = synthesize_stripline(target, H, er);
      EXPECT_LE(std::fabs((1.0f / d.Y).value() - target.value()), kSingleTolerance);
      EXPECT_NEAR(d.W.value(), W, 1e-3 * W);
    }
  }
}

TEST(SynthesizeCoplanarGap, FindsTheGapBack) {
  for (float er : kPermittivities) {
    for (float ratio : {0.05f, 0.3f, 1.0f, 5.0f, 20.0f}) {
      const float Wa = 0.8f;
      // The ratio is W/S, so the gap runs from 0.8/0.05 = 16 down to 0.8/20 = 0.04. As S/W that is
      // 20 to 0.05, inside the searched range of 0.01 to 100.
      const float S = Wa / ratio;  // W/S = ratio
      SCOPED_TRACE(::testing::Message() << "er " << er << " W/S " << ratio);
      const Real target = 1.0f / coplanar_line(Wa, Wa, S, er).Y;
      CoplanarDesign d = synthesize_coplanar_gap(target, Wa, er);
      EXPECT_LE(std::fabs((1.0f / d.line.Y).value() - target.value()), kSingleTolerance);
      EXPECT_NEAR(d.S.value(), S, 1e-3 * S);
    }
  }
}

TEST(SynthesizeMicrostripPair, FindsWidthAndGapBack) {
  for (float er : {1.0f, 2.2f, 4.4f, 9.8f, 12.0f}) {
    for (float w_ratio : {0.1f, 0.5f, 1.5f, 5.0f}) {
      for (float s_ratio : {0.05f, 0.3f, 1.0f, 3.0f}) {
        const float H = 1.0f;
        SCOPED_TRACE(::testing::Message() << "er " << er << " W/H " << w_ratio << " S/H " << s_ratio);
        const float W = w_ratio * H, S = s_ratio * H;
        PairFigures d = microstrip_coupled_caps(W, W, H, S, er);
        // The same geometry in air. coupled_modes needs the capacitances both with the substrate
        // and without it to obtain the mode impedances and permittivities.
        PairFigures a = microstrip_coupled_caps(W, W, H, S, 1.0f);
        CoupledModes m = coupled_modes(d.Caa, d.Cbb, d.Cab, a.Caa, a.Cbb, a.Cab);
        // The even-mode impedance goes first: Zca is Zoe and Zpa is Zoo. Swapped, Zoe would lie
        // below Zoo and the call would throw std::domain_error.
        MicrostripPairDesign found = synthesize_microstrip_pair(m.Zca, m.Zpa, H, er);
        EXPECT_LE(std::fabs(found.modes.Zca.value() - m.Zca.value()), kCoupledTolerance);
        EXPECT_LE(std::fabs(found.modes.Zpa.value() - m.Zpa.value()), kCoupledTolerance);
        // Width and gap are solved together from two impedances, each allowed 0.01 ohm, so the
        // bound on the geometry is twice that of the single lines.
        EXPECT_NEAR(found.W.value(), W, 2e-3 * W);
        EXPECT_NEAR(found.S.value(), S, 2e-3 * S);
      }
    }
  }
}

TEST(SynthesizeStriplinePair, FindsWidthAndGapBack) {
  for (float er : {1.0f, 2.2f, 4.4f, 9.8f, 12.0f}) {
    for (float w_ratio : {0.1f, 0.5f, 1.0f, 2.0f}) {
      for (float s_ratio : {0.05f, 0.3f, 1.0f}) {
        const float H = 2.0f;
        SCOPED_TRACE(::testing::Message() << "er " << er << " W/H " << w_ratio << " S/H " << s_ratio);
        const float W = w_ratio * H, S = s_ratio * H;
        // As for the single stripline, the analysis wants half the plane spacing. Both strips have
        // width W, so the admittances of strip a describe the pair.
        StriplineCoupled p = stripline_coupled(W, W, H / 2.0f, S, er);
        const Real Zoe = 1.0f / p.Yoe_a, Zoo = 1.0f / p.Yoo_a;
        StriplinePairDesign found = synthesize_stripline_pair(Zoe, Zoo, H, er);
        EXPECT_LE(std::fabs((1.0f / found.pair.Yoe_a).value() - Zoe.value()), kCoupledTolerance);
        EXPECT_LE(std::fabs((1.0f / found.pair.Yoo_a).value() - Zoo.value()), kCoupledTolerance);
        EXPECT_NEAR(found.W.value(), W, 2e-3 * W);
        EXPECT_NEAR(found.S.value(), S, 2e-3 * S);
      }
    }
  }
}

TEST(SynthesizeHammerstadJensen, FindsTheWidthBackWithAndWithoutThickness) {
  for (double er : {1.0, 2.2, 4.4, 9.8, 12.0}) {
    for (double ratio : {0.05, 0.3, 1.0, 5.0, 20.0}) {
      for (double t : {0.0, 0.035}) {
        const double H = 1.6, W = ratio * H;
        SCOPED_TRACE(::testing::Message() << "er " << er << " W/H " << ratio << " t " << t);
        const double target = hj_microstrip(W, H, t, er).Zo.value();
        HjDesign d = synthesize_hj_microstrip(target, H, t, er);
        EXPECT_LE(std::fabs(d.line.Zo.value() - target), kSingleTolerance);
        EXPECT_NEAR(d.W, W, 1e-3 * W);
      }
    }
  }
  // The check value's geometry: 50.0207 ohms at W = 3.06.
  EXPECT_NEAR(synthesize_hj_microstrip(50.0207, 1.6, 0.0, 4.4).W, 3.06, 1e-3);
}

TEST(SynthesizeHammerstadJensen, EveryCommonTargetOnCommonSubstrates) {
  // Height (mm) and er of FR-4, RO4003C, RO4350B, RT/duroid 5880 and 99.6 %
  // alumina; bare and with 35 um copper.
  const struct {
    double H, er;
  } kSubstrates[] = {{1.6, 4.4}, {0.508, 3.55}, {0.762, 3.66}, {0.787, 2.2}, {0.635, 9.8}};
  for (const auto& substrate : kSubstrates) {
    // Steps of 5.0 are exact in binary, so the loop does include 150: 27 targets for each
    // substrate and thickness.
    for (double target = 20.0; target <= 150.0; target += 5.0) {
      for (double t : {0.0, 0.035}) {
        SCOPED_TRACE(::testing::Message() << "H " << substrate.H << " er " << substrate.er << " Zo " << target
                                          << " t " << t);
        HjDesign d = synthesize_hj_microstrip(target, substrate.H, t, substrate.er);
        // The returned width is analysed afresh rather than reading d.line, so this also fails if
        // the design carries figures that do not belong to its width.
        EXPECT_LE(std::fabs(hj_microstrip(d.W, substrate.H, t, substrate.er).Zo.value() - target),
                  kSingleTolerance);
      }
    }
  }
  // The Wilkinson arm on FR-4 that the classic model cannot reach.
  EXPECT_LE(std::fabs(synthesize_hj_microstrip(70.71, 1.6, 0.0, 4.4).line.Zo.value() - 70.71), kSingleTolerance);
}

TEST(SynthesizeHammerstadJensen, ThinSubstrateWithThickness) {
  // 0.254 mm of er 10.2 under 35 um copper: W = 0.2297 gives 48.1593 ohms,
  // so 50 ohms needs a narrower strip, and the width found gives 50 ohms.
  HjDesign d = synthesize_hj_microstrip(50.0, 0.254, 0.035, 10.2);
  // Impedance falls as the strip widens, so a target above 48.1593 ohms must give a width below
  // 0.2297.
  EXPECT_LT(d.W, 0.2297);
  EXPECT_LE(std::fabs(hj_microstrip(d.W, 0.254, 0.035, 10.2).Zo.value() - 50.0), kSingleTolerance);
  // Pins the analysis figure that the width comparison rests on, to about 0.0048 ohm.
  EXPECT_NEAR(hj_microstrip(0.2297, 0.254, 0.035, 10.2).Zo.value(), 48.1593, 1e-4 * 48.1593);
}

TEST(SynthesizeWheelerStripline, FindsTheWidthBack) {
  for (double er : {1.0, 2.2, 4.4, 10.2}) {
    for (double ratio : {0.05, 0.3, 1.0, 3.0, 8.0}) {
      // The extreme case, W/H 8 with t 0.2, has W/(H - t) = 12.8/1.4 = 9.14, or about 9.31 once
      // widened for thickness. That stays below the limit of 10 at which the model's validity note
      // appears.
      for (double t : {0.0, 0.035, 0.2}) {
        const double H = 1.6, W = ratio * H;
        SCOPED_TRACE(::testing::Message() << "er " << er << " W/H " << ratio << " t " << t);
        const double target = wheeler_stripline(W, H, t, er).value();
        WheelerDesign d = synthesize_wheeler_stripline(target, H, t, er);
        EXPECT_LE(std::fabs(d.Zo - target), kSingleTolerance);
        EXPECT_NEAR(d.W, W, 1e-3 * W);
      }
    }
  }
}

TEST(SynthesizeCoplanarWaveguide, WidthForAGapAndGapForAWidth) {
  for (double er : {1.0, 2.2, 4.4, 9.8, 12.0}) {
    for (double ratio : {0.05, 0.3, 1.0, 5.0, 20.0}) {
      for (bool grounded : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "er " << er << " W/S " << ratio << " grounded " << grounded);
        const double S = 0.25, W = ratio * S, H = 0.8;
        // One target serves both searches: the first holds S and must find W, the second holds W
        // and must find S. Their ratios are reciprocals, so W/S 0.05 is S/W 20 in the gap search.
        const double target = coplanar_waveguide(W, S, H, er, grounded).Zo.value();
        CpwDesign by_width = synthesize_cpw_width(target, S, H, er, grounded);
        EXPECT_LE(std::fabs(by_width.line.Zo.value() - target), kSingleTolerance);
        EXPECT_NEAR(by_width.W, W, 1e-3 * W);
        CpwDesign by_gap = synthesize_cpw_gap(target, W, H, er, grounded);
        EXPECT_LE(std::fabs(by_gap.line.Zo.value() - target), kSingleTolerance);
        EXPECT_NEAR(by_gap.S, S, 1e-3 * S);
      }
    }
  }
}

// Differential pairs on five laminates, with and without copper: for each
// target from 50 to 150 ohms the width at a gap of H/2, then the gap back
// for that width, then both for that Zdiff and the Zcm the first design
// had. Each answer is analysed again on the same model.
struct Laminate {
  double er, H, t;  // mm
};
const Laminate kLaminates[] = {{4.4, 0.2, 0},     {4.4, 0.2, 0.035},    {3.66, 0.254, 0},  {3.66, 0.254, 0.035},
                               {3.55, 0.508, 0},  {3.55, 0.508, 0.035}, {2.2, 0.127, 0},   {2.2, 0.127, 0.018},
                               {9.8, 0.635, 0},   {9.8, 0.635, 0.01}};
const double kDifferentialTargets[] = {50, 75, 85, 90, 100, 120, 150};

void expect_differential_synthesis(const PairImpedanceModel& model, double H) {
  for (double Zdiff : kDifferentialTargets) {
    SCOPED_TRACE(::testing::Message() << "Zdiff " << Zdiff);
    const double S = H / 2;
    const double W = synthesize_pair_width(Zdiff, S, H, model);
    auto [Zoe, Zoo] = model(W, S);
    EXPECT_LE(std::fabs(2 * Zoo - Zdiff), kSingleTolerance);

    const double W_given = std::round(W * 1e4) / 1e4;  // as a user types it
    const double S_found = synthesize_pair_gap(Zdiff, W_given, H, model);
    EXPECT_LE(std::fabs(2 * model(W_given, S_found).second - Zdiff), kSingleTolerance);

    const double Zcm = std::round(Zoe / 2 * 10) / 10;
    const PairGeometry both = synthesize_pair(2 * Zcm, Zdiff / 2, H, model);
    auto [Zoe_both, Zoo_both] = model(both.W, both.S);
    EXPECT_LE(std::fabs(2 * Zoo_both - Zdiff), kSingleTolerance);
    EXPECT_LE(std::fabs(Zoe_both / 2 - Zcm), kSingleTolerance);
  }
}

TEST(SynthesizeDifferentialPair, CoupledMicrostripOnCommonLaminates) {
  for (const Laminate& l : kLaminates) {
    SCOPED_TRACE(::testing::Message() << "er " << l.er << " H " << l.H << " t " << l.t);
    expect_differential_synthesis(
        [&](double W, double S) {
          const PairModes m = kj_coupled_microstrip(W, S, l.H, l.t, l.er).quasi_static;
          return std::pair<double, double>(m.Zoe.value(), m.Zoo.value());
        },
        l.H);
  }
}

TEST(SynthesizeDifferentialPair, ClassicStriplineOnCommonLaminates) {
  // The dialogue's 32-bit pair, its lengths rounded to 32 bits; H is the
  // ground-plane spacing, twice each laminate's height.
  for (const Laminate& l : kLaminates) {
    if (l.t > 0) continue;
    SCOPED_TRACE(::testing::Message() << "er " << l.er << " H " << 2 * l.H);
    const Real Hg = float(l.H), er = float(l.er);
    expect_differential_synthesis(
        [&](double W, double S) {
          const StriplineCoupled p = stripline_coupled(float(W), float(W), Hg, float(S), er);
          return std::pair<double, double>((1.0f / p.Yoe_a).value(), (1.0f / p.Yoo_a).value());
        },
        2 * l.H);
  }
}

TEST(SynthesizeDifferentialPair, UnreachableTargetsSaySo) {
  auto model = [](double W, double S) {
    const PairModes m = kj_coupled_microstrip(W, S, 0.2, 0, 4.4).quasi_static;
    return std::pair<double, double>(m.Zoe.value(), m.Zoo.value());
  };
  // Strips of 0.01 mm reach about 2·Zo of a single strip at most.
  EXPECT_THROW(synthesize_pair_gap(400, 0.01, 0.2, model), Unreachable);
  EXPECT_THROW(synthesize_pair_width(1, 0.1, 0.2, model), Unreachable);
  EXPECT_THROW(synthesize_pair(40, 50, 0.2, model), std::domain_error);
}

TEST(Synthesis, UnreachableTargetsSayWhatTheRangeGives) {
  // Classic microstrip, h 1.6, er 4.4: W/H 100 gives 1.738 ohms and W/H 0.01
  // 239.0 ohms (independent double-precision evaluation of the model).
  EXPECT_EQ(unreachable_message([] { synthesize_microstrip(0.5f, 1.6f, 4.4f); }),
            "no width from 0.016 to 160 gives 0.5 ohms on this substrate: that range gives 1.74 to "
            "239 ohms");
  // A target above the range gets the same message as one below it. The width limits are 0.01 and
  // 100 times H = 1.6, and the impedances are rounded to three digits.
  EXPECT_EQ(unreachable_message([] { synthesize_microstrip(300.0f, 1.6f, 4.4f); }),
            "no width from 0.016 to 160 gives 300 ohms on this substrate: that range gives 1.74 to "
            "239 ohms");
  // In air the air impedance drops from 126.61 (u = 1, narrow-strip form)
  // to 125.75 just above: nothing in between is reached.
  EXPECT_EQ(unreachable_message([] { synthesize_microstrip(126.2f, 1.0f, 1.0f); }),
            "no width gives 126.2 ohms on this substrate: the model's impedance jumps between 125.75 "
            "and 126.61 ohms at a width of 1");
  // Stripline's 32-bit modulus reaches 1 above W/H of about 5.7.
  const std::string wide = unreachable_message([] { synthesize_stripline(1.0f, 1.0f, 2.2f); });
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // figures after the prefix are left open.
  EXPECT_EQ(wide.rfind("no width from 0.01 to 100 gives 1 ohms on this substrate: that range gives ", 0), 0u)
      << wide;
  EXPECT_NE(wide.find(", and the model fails above about "), std::string::npos) << wide;
  // A ratio Zoe/Zoo no gap reaches, and a Zoo no width reaches.
  EXPECT_EQ(unreachable_message([] { synthesize_microstrip_pair(500.0f, 10.0f, 1.0f, 4.4f); })
                .rfind("no pair with width and gap from 0.01 to 100 gives Zoe 500 and Zoo 10 ohms on this "
                       "substrate: ", 0),
            0u);
  // The range scales with the given gap and not with H: 0.01 and 100 times 0.2 give 0.002 and 20.
  EXPECT_EQ(unreachable_message([] { synthesize_cpw_width(500.0, 0.2, 1.6, 4.4, false); })
                .rfind("no centre strip from 0.002 to 20 gives 500 ohms on this substrate: that range gives ", 0),
            0u);
}

// Invalid input must raise std::domain_error, which is unrelated to Unreachable, so callers can
// tell a meaningless request from one that is merely out of range. The cases are a zero target, a
// negative height, Zoe below Zoo, a negative thickness and a permittivity below 1.
TEST(Synthesis, RefusesTargetsThatAreNoLine) {
  EXPECT_THROW(synthesize_microstrip(0.0f, 1.6f, 4.4f), std::domain_error);
  EXPECT_THROW(synthesize_stripline(50.0f, -1.0f, 4.4f), std::domain_error);
  EXPECT_THROW(synthesize_microstrip_pair(40.0f, 60.0f, 1.6f, 4.4f), std::domain_error);
  EXPECT_THROW(synthesize_hj_microstrip(50.0, 1.6, -0.1, 4.4), std::domain_error);
  EXPECT_THROW(synthesize_cpw_gap(50.0, 1.0, 1.6, 0.5, false), std::domain_error);
}

}  // namespace
}  // namespace tracecalc
