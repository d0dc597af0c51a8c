#include "programs/tracecalc/jansen_kirschning.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"

namespace tracecalc {
namespace {

struct Strip {
  double W, h, t, er;
};

/// Zo_f of a strip at f GHz, on the quasi-static and dispersive values of
/// the models it is used with.
double impedance_at(const Strip& s, double f_GHz) {
  const HjMicrostrip line = hj_microstrip(s.W, s.h, s.t, s.er);
  const double fn = f_GHz * s.h;
  const double u = s.W / s.h;
  const Real64 ef = kj_effective_permittivity(fn, u, line.eff, s.er);
  return jk_impedance(fn, u, s.er, line.eff, ef, line.Zo).value();
}

TEST(JansenKirschning, PublishedCheckRow) {
  // W 3 mm, h 3 mm, t 35.56 um, er 4.8 at 1.8 GHz: Zo_f 67.98 ohms.
  EXPECT_NEAR(impedance_at({3.0, 3.0, 0.03556, 4.8}, 1.8), 67.98, 1e-4 * 67.98);
}

TEST(JansenKirschning, QuasiStaticLimits) {
  const Strip kStrips[] = {{3.06, 1.6, 0.0, 4.4}, {0.6, 0.635, 0.0, 9.8}, {0.3, 0.508, 0.035, 3.66}};
  for (const Strip& s : kStrips) {
    SCOPED_TRACE(::testing::Message() << s.W << " " << s.h << " " << s.er);
    const double Zs = hj_microstrip(s.W, s.h, s.t, s.er).Zo.value();
    // At zero frequency the quasi-static impedance itself.
    EXPECT_NEAR(impedance_at(s, 0.0), Zs, 1e-12 * Zs);
    // Close to it at low frequency: within 0.1 % at f·h = 0.1 GHz·mm.
    EXPECT_NEAR(impedance_at(s, 0.1 / s.h), Zs, 1e-3 * Zs);
  }
  // In air there is no dispersion: the impedance stays the quasi-static one.
  const Strip air{1.0, 1.0, 0.0, 1.0};
  EXPECT_NEAR(impedance_at(air, 20.0), hj_microstrip(1.0, 1.0, 0.0, 1.0).Zo.value(), 1e-9);
  EXPECT_THROW(jk_impedance(-1.0, 1.0, 4.4, 3.3, 3.3, 50.0), std::domain_error);
}

}  // namespace
}  // namespace tracecalc
