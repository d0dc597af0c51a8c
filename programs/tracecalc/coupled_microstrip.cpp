// The fitted terms keep the published names (v, a_e, b_e for the even
// permittivity, a_o ... d_o for the odd one, Q1 ... Q29 and P1 ... P15 for
// the impedances and the dispersion), so the code reads beside the paper.
// Each mode rests on the single strip of the same width: Hammerstad and
// Jensen's quasi-static line, Kirschning and Jansen's dispersion and Jansen
// and Kirschning's Zo(f); at wide gaps both modes become that line. With
// thickness both modes take Jansen's widened even-mode strip, the odd mode
// adds the capacitance of the gap's walls, and the permittivities are
// corrected as Hammerstad and Jensen correct the single strip's, so that at
// wide gaps both modes become their thick single strip.
#include "programs/tracecalc/coupled_microstrip.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "programs/tracecalc/hammerstad_jensen.hpp"
#include "programs/tracecalc/jansen_kirschning.hpp"
#include "programs/tracecalc/kirschning_jansen.hpp"
#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

namespace {

using console::abs;
using console::atan;
using console::exp;
using console::log;
using console::pow;
using console::sqrt;

void require(bool holds, const char* message) {
  if (!holds) throw std::domain_error(message);
}

Real64 p(Real64 base, double exponent) { return pow(base, Real64(exponent)); }

/// ln(g^10/(1 + (g/c)^10)) without forming g^10.
Real64 log_saturated(Real64 g, double c) { return 10.0 * log(g) - log(1.0 + pow(g / c, 10)); }

/// The single strip of the same width: its quasi-static figures.
struct SingleLine {
  Real64 eff;  ///< quasi-static permittivity
  Real64 Z01;  ///< impedance in air
  Real64 Zo;   ///< quasi-static impedance
};

SingleLine single_line(Real64 u, Real64 er) {
  SingleLine s{hj_effective_permittivity(u, er), hj_air_impedance(u), 0.0};
  s.Zo = s.Z01 / sqrt(s.eff);
  return s;
}

Real64 even_permittivity(Real64 u, Real64 g, Real64 er) {
  const Real64 v = u * (20.0 + g * g) / (10.0 + g * g) + g * exp(-g);
  const Real64 ae = 1.0 + log((pow(v, 4) + pow(v / 52.0, 2)) / (pow(v, 4) + 0.432)) / 49.0 +
                    log(1.0 + pow(v / 18.1, 3)) / 18.7;
  const Real64 be = 0.564 * p((er - 0.9) / (er + 3.0), 0.053);
  return (er + 1.0) / 2.0 + (er - 1.0) / 2.0 * pow(1.0 + 10.0 / v, -ae * be);
}

Real64 odd_permittivity(Real64 u, Real64 g, Real64 er, Real64 eff) {
  const Real64 ao = 0.7287 * (eff - (er + 1.0) / 2.0) * (1.0 - exp(-0.179 * u));
  const Real64 bo = 0.747 * er / (0.15 + er);
  const Real64 co = bo - (bo - 0.207) * exp(-0.414 * u);
  const Real64 d_o = 0.593 + 0.694 * exp(-0.562 * u);
  return ((er + 1.0) / 2.0 + ao - eff) * exp(-co * pow(g, d_o)) + eff;
}

/// Q4 and Q10, the even- and odd-mode terms of the impedances in air.
struct ImpedanceTerms {
  Real64 Q4;
  Real64 Q10;
};

ImpedanceTerms impedance_terms(Real64 u, Real64 g) {
  const Real64 Q1 = 0.8695 * p(u, 0.194);
  const Real64 Q2 = 1.0 + 0.7519 * g + 0.189 * p(g, 2.31);
  const Real64 Q3 = 0.1975 + p(16.6 + pow(8.4 / g, 6), -0.387) + log_saturated(g, 3.4) / 241.0;
  const Real64 Q4 = 2.0 * Q1 / Q2 / (exp(-g) * pow(u, Q3) + (2.0 - exp(-g)) * pow(u, -Q3));
  const Real64 Q5 = 1.794 + 1.14 * log(1.0 + 0.638 / (g + 0.517 * p(g, 2.43)));
  const Real64 Q6 = 0.2305 + log_saturated(g, 5.8) / 281.3 + log(1.0 + 0.598 * p(g, 1.154)) / 5.1;
  const Real64 Q7 = (10.0 + 190.0 * g * g) / (1.0 + 82.3 * pow(g, 3));
  const Real64 Q8 = exp(-6.5 - 0.95 * log(g) - pow(g / 0.15, 5));
  const Real64 Q9 = log(Q7) * (Q8 + 1.0 / 16.5);
  // The 1985 correction: Q10 = Q4 - (Q5/Q2)·exp(Q6·ln(u)·u^-Q9).
  const Real64 Q10 = Q4 - Q5 / Q2 * exp(Q6 * log(u) * pow(u, -Q9));
  return {Q4, Q10};
}

}  // namespace

PairModes kj_coupled_static(Real64 u, Real64 g, Real64 er) {
  require(u.value() > 0, "the strip width must be positive");
  require(g.value() > 0, "the gap must be positive");
  require(er.value() >= 1, "the permittivity must be at least 1");
  const SingleLine s = single_line(u, er);
  const ImpedanceTerms q = impedance_terms(u, g);
  PairModes m;
  m.efe = even_permittivity(u, g, er);
  m.efo = odd_permittivity(u, g, er, s.eff);
  // Z_L·sqrt(eff) is the strip's impedance in air: each mode's impedance in
  // air over the root of its own permittivity.
  m.Zoe = s.Z01 / (1.0 - s.Z01 / kFreeSpaceImpedance * q.Q4) / sqrt(m.efe);
  m.Zoo = s.Z01 / (1.0 - s.Z01 / kFreeSpaceImpedance * q.Q10) / sqrt(m.efo);
  require(m.Zoe.value() > 0 && m.Zoo.value() > 0,
          "the strips lie so far outside the model's range that it gives no pair");
  return m;
}

PairModes kj_coupled_at(Real64 fn, Real64 u, Real64 g, Real64 er) {
  require(fn.value() >= 0, "the frequency must not be negative");
  const PairModes m0 = kj_coupled_static(u, g, er);
  if (fn.value() == 0) return m0;
  const SingleLine s = single_line(u, er);
  const Real64 ef_single = kj_effective_permittivity(fn, u, s.eff, er);
  const Real64 Z_single = jk_impedance(fn, u, er, s.eff, ef_single, s.Zo);

  // Dispersion of the two permittivities.
  const Real64 P1 = 0.27488 + (0.6315 + 0.525 / pow(1.0 + 0.0157 * fn, 20)) * u - 0.065683 * exp(-8.7513 * u);
  const Real64 P2 = 0.33622 * (1.0 - exp(-0.03442 * er));
  const Real64 P3 = 0.0363 * exp(-4.6 * u) * (1.0 - exp(-p(fn / 38.7, 4.97)));
  const Real64 P4 = 1.0 + 2.751 * (1.0 - exp(-pow(er / 15.916, 8)));
  const Real64 P5 = 0.334 * exp(-3.3 * pow(er / 15.0, 3)) + 0.746;
  const Real64 P6 = P5 * exp(-p(fn / 18.0, 0.368));
  const Real64 P7 = 1.0 + 4.069 * P6 * p(g, 0.479) * exp(-1.347 * p(g, 0.595) - 0.17 * p(g, 2.5));
  const Real64 P8 = 0.7168 * (1.0 + 1.076 / (1.0 + 0.0576 * (er - 1.0)));
  const Real64 P9 = P8 - 0.7913 * (1.0 - exp(-p(fn / 20.0, 1.424))) * atan(2.481 * p(er / 8.0, 0.946));
  const Real64 P10 = 0.242 * p(er - 1.0, 0.55);
  const Real64 P11 = 0.6366 * (exp(-0.3401 * fn) - 1.0) * atan(1.263 * p(u / 3.0, 1.629));
  const Real64 P12 = P9 + (1.0 - P9) / (1.0 + 1.183 * p(u, 1.376));
  const Real64 P13 = 1.695 * P10 / (0.414 + 1.605 * P10);
  const Real64 P14 = 0.8928 + 0.1072 * (1.0 - exp(-0.42 * p(fn / 20.0, 3.215)));
  const Real64 P15 = abs(1.0 - 0.8928 * (1.0 + P11) * P12 * exp(-P13 * p(g, 1.092)) / P14);
  const Real64 Fe = P1 * P2 * p((P3 * P4 + 0.1844 * P7) * fn, 1.5763);
  const Real64 Fo = P1 * P2 * p((P3 * P4 + 0.1844) * fn * P15, 1.5763);

  PairModes m;
  m.efe = er - (er - m0.efe) / (1.0 + Fe);
  m.efo = er - (er - m0.efo) / (1.0 + Fo);

  // Even-mode impedance at f.
  const Real64 Q11 = 0.893 * (1.0 - 0.3 / (1.0 + 0.7 * (er - 1.0)));
  const Real64 f20_491 = p(fn / 20.0, 4.91);
  const Real64 Q12 = 2.121 * (f20_491 / (1.0 + Q11 * f20_491)) * exp(-2.87 * g) * p(g, 0.902);
  const Real64 Q13 = 1.0 + 0.038 * p(er / 8.0, 5.1);
  const Real64 er15_4 = pow(er / 15.0, 4);
  const Real64 Q14 = 1.0 + 1.203 * er15_4 / (1.0 + er15_4);
  const Real64 Q15 = 1.887 * exp(-1.5 * p(g, 0.84)) * pow(g, Q14) /
                     (1.0 + 0.41 * pow(fn / 15.0, 3) * pow(u, 2.0 / Q13) / (0.125 + pow(u, 1.626 / Q13)));
  const Real64 Q16 = Q15 * (1.0 + 9.0 / (1.0 + 0.403 * pow(er - 1.0, 2)));
  const Real64 Q17 = 0.394 * (1.0 - exp(-1.47 * p(u / 7.0, 0.672))) * (1.0 - exp(-4.25 * p(fn / 20.0, 1.87)));
  const Real64 Q18 = 0.61 * (1.0 - exp(-2.13 * p(u / 8.0, 1.593))) / (1.0 + 6.544 * p(g, 4.17));
  const Real64 Q19 =
      0.21 * pow(g, 4) / ((1.0 + 0.18 * p(g, 4.9)) * (1.0 + 0.1 * u * u) * (1.0 + pow(fn / 24.0, 3)));
  const Real64 Q20 = Q19 * (0.09 + 1.0 / (1.0 + 0.1 * p(er - 1.0, 2.7)));
  const Real64 Q21 = abs(1.0 - 42.54 * p(g, 0.133) * exp(-0.812 * g) * p(u, 2.5) / (1.0 + 0.033 * p(u, 2.5)));
  const Real64 re = pow(fn / 28.843, 12);
  const Real64 qe = 0.016 + p(0.0514 * er * Q21, 4.524);
  const Real64 pe = 4.766 * exp(-3.228 * p(u, 0.641));
  const Real64 er_1_6 = pow(er - 1.0, 6);
  const Real64 de = 5.086 * qe * re / (0.3838 + 0.386 * qe) * exp(-22.2 * p(u, 1.92)) / (1.0 + 1.2992 * re) *
                    er_1_6 / (1.0 + 10.0 * er_1_6);
  const Real64 Ce = 1.0 + 1.275 * (1.0 - exp(-0.004625 * pe * p(er, 1.674) * p(fn / 18.365, 2.745))) - Q12 +
                    Q16 - Q17 + Q18 + Q20;
  const Real64 Q0 = jk_impedance_exponent(fn, u, er);
  m.Zoe = m0.Zoe *
          pow((0.9408 * pow(m.efe, Ce) - 0.9603) / ((0.9408 - de) * pow(m0.efe, Ce) - 0.9603), Q0);

  // Odd-mode impedance at f.
  const Real64 er1 = er - 1.0;
  const Real64 Q29 = 15.16 / (1.0 + 0.196 * er1 * er1);
  const Real64 er13_12 = pow(er1 / 13.0, 12);
  const Real64 Q26 = 30.0 - 22.2 * er13_12 / (1.0 + 3.0 * er13_12) - Q29;
  const Real64 Q28 = 0.149 * pow(er1, 3) / (94.5 + 0.038 * pow(er1, 3));
  const Real64 Q27 = 0.4 * p(g, 0.84) * (1.0 + 2.5 * p(er1, 1.5) / (5.0 + p(er1, 1.5)));
  const Real64 Q25 = 0.3 * fn * fn / (10.0 + fn * fn) * (1.0 + 2.333 * er1 * er1 / (5.0 + er1 * er1));
  const Real64 Q24 = 2.506 * Q28 * p(u, 0.894) * p((1.0 + 1.3 * u) * fn / 99.25, 4.29) / (3.575 + p(u, 0.894));
  const Real64 Q23 = 1.0 + 0.005 * fn * Q27 / ((1.0 + 0.812 * p(fn / 15.0, 1.9)) * (1.0 + 0.025 * u * u));
  const Real64 Q22 = 0.925 * p(fn / Q26, 1.536) / (1.0 + 0.3 * p(fn / 30.0, 1.536));
  m.Zoo = Z_single + (m0.Zoo * pow(m.efo / m0.efo, Q22) - Z_single * Q23) /
                         (1.0 + Q24 + p(0.46 * g, 2.2) * Q25);
  return m;
}

namespace {

/// Jansen's even-mode strip: the single strip's widening dW, of which less
/// is kept where the gap walls' share dt is large (half of it for touching
/// walls, all of it for strips far apart).
double even_mode_width(double W, double dW, double dt) {
  return W + dW * (1.0 - 0.5 * std::exp(-0.69 * dW / dt));
}

}  // namespace

CoupledMicrostrip kj_coupled_microstrip(double W, double S, double h, double t, double er,
                                        std::optional<double> f_GHz) {
  require(W > 0, "the strip width must be positive");
  require(S > 0, "the gap must be positive");
  require(h > 0, "the substrate height must be positive");
  require(t >= 0 && t < h, "the strip thickness must be from 0 to below the substrate height");
  require(er >= 1, "the permittivity must be at least 1");
  require(!f_GHz || *f_GHz >= 0, "the frequency must not be negative");
  const Real64 g = S / h;
  CoupledMicrostrip pair;
  pair.We = W;
  if (t == 0) {
    pair.quasi_static = kj_coupled_static(W / h, g, er);
    if (f_GHz) pair.at_f = kj_coupled_at(*f_GHz * h, W / h, g, er);
    return pair;
  }
  // As for the single strip, the line on the dielectric is widened by the
  // smaller dur and the line in air by du1; the walls of the gap, 2t/S in
  // units of eps0 between a strip and the odd mode's electric wall, stand for
  // a width 2t·h/(er·S) under the strip on the dielectric and t·h/S in air
  // (the forms measured closest to the field solver). Each mode's impedance
  // is then the dielectric line's, and its permittivity that line's times
  // the square of the ratio of the two air impedances (capacitances here).
  const HjWidening widening = hj_widening(W / h, t / h, er);
  const double We_r = even_mode_width(W, widening.dur.value() * h, 2.0 * t * h / (er * S));
  const double We_1 = even_mode_width(W, widening.du1.value() * h, t * h / S);
  pair.We = We_r;
  const PairModes r = kj_coupled_static(We_r / h, g, er);       // on the dielectric
  const PairModes air_r = kj_coupled_static(We_r / h, g, 1.0);  // the same strips in air
  const PairModes air_1 = kj_coupled_static(We_1 / h, g, 1.0);  // the air line's strips
  const Real64 even_ratio = air_1.Zoe / air_r.Zoe;
  // Odd-mode capacitances in units of eps0: eta0·sqrt(eff)/Z, and eta0/Z in air.
  const Real64 wall = 2.0 * t / S;
  const Real64 c_r = kFreeSpaceImpedance * sqrt(r.efo) / r.Zoo + wall;
  const Real64 c_air_r = kFreeSpaceImpedance / air_r.Zoo + wall;
  const Real64 c_air_1 = kFreeSpaceImpedance / air_1.Zoo + wall;
  pair.quasi_static = {r.Zoe, kFreeSpaceImpedance / sqrt(c_r * c_air_r), r.efe * even_ratio * even_ratio,
                       c_r * c_air_r / (c_air_1 * c_air_1)};
  if (f_GHz) {
    // The dispersion of the dielectric line's modes, (er - eff)/(er - eff(f))
    // and Z(f)/Z, carried over to the corrected figures.
    const PairModes rf = kj_coupled_at(*f_GHz * h, We_r / h, g, er);
    const PairModes& q = pair.quasi_static;
    pair.at_f = PairModes{q.Zoe * (rf.Zoe / r.Zoe), q.Zoo * (rf.Zoo / r.Zoo),
                          er - (er - q.efe) * (er - rf.efe) / (er - r.efe),
                          er - (er - q.efo) * (er - rf.efo) / (er - r.efo)};
  }
  return pair;
}

std::vector<std::string> kj_coupled_validity_notes(double W, double S, double h, double er,
                                                   std::optional<double> f_GHz) {
  std::vector<std::string> notes;
  auto ratio = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", x);
    return std::string(text);
  };
  const double u = W / h, g = S / h;
  if (u < 0.1 || u > 10)
    notes.push_back("W/H = " + ratio(u) + " is outside 0.1 to 10, where the Kirschning-Jansen pair model is fitted");
  if (g < 0.1 || g > 10)
    notes.push_back("S/H = " + ratio(g) + " is outside 0.1 to 10, where the Kirschning-Jansen pair model is fitted");
  if (er > 18) notes.push_back("er above 18, where the Kirschning-Jansen pair model is fitted");
  if (f_GHz && *f_GHz * h > 15)
    notes.push_back("f*H = " + ratio(*f_GHz * h) +
                    " GHz*mm is above 15, where the Kirschning-Jansen pair dispersion is fitted");
  return notes;
}

}  // namespace tracecalc
