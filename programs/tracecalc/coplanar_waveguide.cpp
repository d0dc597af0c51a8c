// The moduli k1 = sinh(a)/sinh(b) and k3 = tanh(a)/tanh(b), with
// a = pi·W/(4h) and b = pi·(W + 2S)/(4h), and their complements are formed
// from exponentials so that neither a thin substrate (a, b large: sinh
// overflows) nor a near-unity modulus loses the digits that sqrt(1 - k²)
// would.
#include "programs/tracecalc/coplanar_waveguide.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "programs/tracecalc/elliptic_ratio.hpp"
#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

namespace {

void require(bool holds, const char* message) {
  if (!holds) throw std::domain_error(message);
}

/// 1 - exp(-2x) for x >= 0, accurate for small x too.
Real64 one_minus_exp(Real64 x) { return Real64(-std::expm1(-2.0 * x.value())); }

/// sinh(x)/sinh(y) for 0 < x <= y, without forming either sinh.
Real64 sinh_ratio(Real64 x, Real64 y) {
  return console::exp(x - y) * one_minus_exp(x) / one_minus_exp(y);
}

/// 1/cosh(x) for x >= 0.
Real64 sech(Real64 x) {
  return 2.0 * Real64(std::exp(-x.value())) / Real64(1.0 + std::exp(-2.0 * x.value()));
}

struct Modulus {
  Real64 k;
  Real64 kp;
};

void require_geometry(Real64 W, Real64 S, Real64 er) {
  require(W.value() > 0, "the centre strip width must be positive");
  require(S.value() > 0, "the gap must be positive");
  require(er.value() >= 1, "the permittivity must be at least 1");
}

/// k0 = W/(W + 2S), k0' = 2·sqrt(S·(W + S))/(W + 2S).
Modulus air_modulus(Real64 W, Real64 S) {
  Real64 outer = W + 2.0 * S;
  return {W / outer, 2.0 * console::sqrt(S * (W + S)) / outer};
}

/// Gupta et al.'s d = 1.25·t/pi·(1 + ln(4·pi·W/t)), by which the strip
/// widens and each slot narrows. It is fitted for metal thin against the
/// slot; beyond d = S/2 it continues smoothly as S - S²/(4·d), which keeps
/// the slot open (the row then says the correction is outside its range).
Real64 effective_slot_narrowing(Real64 W, Real64 S, Real64 t) {
  const Real64 d = 1.25 * t / kPi * (1.0 + console::log(4.0 * kPi * W / t));
  if (d.value() <= 0) return 0.0;
  if (d.value() <= S.value() / 2) return d;
  return S - S * S / (4.0 * d);
}

}  // namespace

CoplanarWaveguide coplanar_waveguide(Real64 W, Real64 S, Real64 h, Real64 er, bool grounded) {
  return coplanar_waveguide_with_thickness(W, S, h, 0.0, er, grounded);
}

CoplanarWaveguide coplanar_waveguide_with_thickness(Real64 W, Real64 S, Real64 h, Real64 t, Real64 er, bool grounded) {
  require_geometry(W, S, er);
  require(h.value() > 0, "the substrate height must be positive");
  require(t.value() >= 0, "the metal thickness must not be negative");

  const Modulus m0 = air_modulus(W, S);
  const Real64 r0 = elliptic_ratio(m0.k, m0.kp);
  const Real64 a = kPi * W / (4.0 * h);
  const Real64 b = kPi * (W + 2.0 * S) / (4.0 * h);
  // sqrt(sinh²b - sinh²a)/sinh b, with sinh²b - sinh²a = sinh(b - a)·sinh(b + a):
  // the exponentials cancel and leave only the 1 - exp(-2x) factors.
  const Real64 spread =
      console::sqrt(one_minus_exp(b - a) * one_minus_exp(b + a)) / one_minus_exp(b);

  // Thickness: the strip widened and the slots narrowed by the effective-
  // slot-width rule d = 1.25·t/pi·(1 + ln(4·pi·W/t)) (Gupta, Garg, Bahl and
  // Bhartia, ch. 7) for the half-space above the metal, where the slots'
  // walls are; the capacitance below keeps the thin line's moduli. In units
  // of 2·eps0 the line's capacitances are then re + r0 + (er - 1)·r1 and
  // re + r0 in air (plain), or re + er·r3 and re + r3 (conductor-backed).
  Real64 re = r0;
  if (t.value() > 0) {
    const Real64 d = effective_slot_narrowing(W, S, t);
    const Modulus me = air_modulus(W + d, S - d);
    re = elliptic_ratio(me.k, me.kp);
  }

  CoplanarWaveguide line;
  if (!grounded) {
    const Real64 r1 = elliptic_ratio(sinh_ratio(a, b), spread);
    line.eff = (re + r0 + (er - 1.0) * r1) / (re + r0);
    line.Zo = kFreeSpaceImpedance / 2.0 / console::sqrt(line.eff) / (re + r0);
  } else {
    // k3 = tanh a / tanh b; k3' = sqrt(sinh(b - a)·sinh(b + a))/(cosh a·sinh b)
    const Real64 k3 = console::tanh(a) / console::tanh(b);
    const Real64 k3p = spread * sech(a);
    const Real64 r3 = elliptic_ratio(k3, k3p);
    line.eff = (re + er * r3) / (re + r3);
    line.Zo = kFreeSpaceImpedance / 2.0 / console::sqrt(line.eff) / (re + r3);
  }
  return line;
}

CoplanarWaveguide coplanar_waveguide_thick_substrate(Real64 W, Real64 S, Real64 er) {
  require_geometry(W, S, er);
  const Modulus m0 = air_modulus(W, S);
  CoplanarWaveguide line;
  line.eff = (er + 1.0) / 2.0;
  line.Zo = kFreeSpaceImpedance / 4.0 / console::sqrt(line.eff) / elliptic_ratio(m0.k, m0.kp);
  return line;
}

Real64 cpw_air_impedance_rise(Real64 W, Real64 S, Real64 h, Real64 t, bool grounded, Real64 delta) {
  require(delta.value() > 0, "the skin depth must be positive");
  const Real64 Z_air = coplanar_waveguide_with_thickness(W, S, h, t, 1.0, grounded).Zo;
  // The substrate under a grounded line grows by the strip's and the
  // plane's recession; a plain line's substrate keeps its height.
  const Real64 receded =
      coplanar_waveguide_with_thickness(W - delta, S + delta, grounded ? h + delta : h, t, 1.0, grounded).Zo;
  const Real64 walls = t.value() > 0 ? 2.0 * Z_air * Z_air * delta / (kFreeSpaceImpedance * S) : Real64(0.0);
  return receded - Z_air + walls;
}

namespace {

/// The TE1 cut-off of the substrate, GHz for h in mm.
double surface_wave_cutoff_GHz(double h, double er) { return kSpeedOfLight / (4.0 * h * 1e-3 * std::sqrt(er - 1.0)) / 1e9; }

}  // namespace

Real64 frankel_cpw_permittivity(Real64 f_GHz, Real64 W, Real64 S, Real64 h, Real64 er, Real64 eq) {
  require(f_GHz.value() >= 0, "the frequency must not be negative");
  require_geometry(W, S, er);
  require(h.value() > 0, "the substrate height must be positive");
  if (f_GHz.value() == 0 || er.value() == 1) return eq;
  const Real64 F = f_GHz / surface_wave_cutoff_GHz(h.value(), er.value());
  const Real64 q = console::log(W / h);
  const Real64 u = 0.54 - 0.64 * q + 0.015 * q * q;
  const Real64 v = 0.43 - 0.86 * q + 0.54 * q * q;
  const Real64 a = console::exp(u * console::log(W / S) + v);
  const Real64 root = console::sqrt(eq) + (console::sqrt(er) - console::sqrt(eq)) / (1.0 + a * console::pow(F, Real64(-1.8)));
  return root * root;
}

std::vector<std::string> frankel_validity_notes(double f_GHz, double W, double S, double h, double er) {
  std::vector<std::string> notes;
  const double F = er > 1 ? f_GHz / surface_wave_cutoff_GHz(h, er) : 0.0;
  if (W / S < 0.1 || W / S > 5 || W / h < 0.1 || W / h > 5 || er < 1.5 || er > 50 || F > 10)
    notes.push_back("the CPW dispersion of Frankel et al. is fitted over 0.1 <= W/S <= 5, 0.1 <= W/H <= 5, "
                    "1.5 <= er <= 50 and f up to 10 times the substrate's TE1 cut-off; this line lies outside");
  return notes;
}

std::vector<std::string> cpw_validity_notes(double W, double S, double t) {
  std::vector<std::string> notes;
  char text[240];
  if (t > 0) {
    const double d = 1.25 * t / kPi * (1.0 + std::log(4.0 * kPi * W / t));
    if (d > S / 2) {
      std::snprintf(text, sizeof text,
                    "the metal is thick against the slots (the effective-slot-width correction %.3g mm exceeds S/2): "
                    "the closed form is up to 8 %% off here; use --verify or tracecalc solve", d);
      notes.push_back(text);
    }
  }
  return notes;
}

}  // namespace tracecalc
