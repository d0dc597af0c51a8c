// Coupled-line mode solution. The inverse of the air figure matrix stands for
// the inductance matrix (times c); the modal permittivities are the
// eigenvalues of its product with the dielectric figure matrix and the
// voltage ratios come from that product's off-diagonal and diagonal terms.
#include "programs/tracecalc/coupled_modes.hpp"

#include "programs/tracecalc/microstrip.hpp"

namespace tracecalc {

CoupledModes coupled_modes(Real C11, Real C22, Real C12, Real A11, Real A22, Real A12) {
  Real det = A11 * A22 - console::pow(A12, 2);
  Real L11 = A22 / det;
  Real L22 = A11 / det;
  Real L12 = A12 / det;

  Real p1 = L12 * C22 - L11 * C12;
  Real p2 = L12 * C11 - L22 * C12;
  Real p3 = L22 * C22 - L11 * C11;

  // Below the threshold the pair is treated as homogeneous: the modes are
  // then the plain even and odd ones, whatever the widths.
  const Real threshold = 1.0E-6f;
  const bool homogeneous = p1 < threshold && p2 < threshold && p3 < threshold;
  Real q1;
  Real q2;
  if (homogeneous) {
    q1 = 0.0f;
    q2 = 1.0f;
  } else {
    q1 = p3 / p1;
    q2 = p2 / p1;
  }

  // In a homogeneous dielectric (air, er = 1) p1, p2 and p3 are only a few
  // rounding units of either sign and the radicand can come out a hair
  // below zero; the two modes then coincide, so the root is 0. Any other
  // negative radicand is a real failure.
  Real radicand = (4.0f * p1) * p2 + console::pow(p3, 2);
  Real rt = (homogeneous && radicand < 0.0f) ? Real(0.0f) : console::sqrt(radicand);

  Real base = (L11 * C11 - (2.0f * C12) * L12) + L22 * C22;
  CoupledModes modes;
  modes.ec = (base + rt) * 0.5f;
  modes.ep = (base - rt) * 0.5f;

  Real rr = console::sqrt(4.0f * q2 + console::pow(q1, 2));
  modes.Rc = (rr + q1) * 0.5f;
  modes.Rp = (q1 - rr) * 0.5f;

  // The c-mode impedance takes the pi-mode ratio and the other way round.
  Real c_term = L11 - L12 / modes.Rp;
  modes.Zca = c_term / console::sqrt(modes.ec);
  Real p_term = L11 - L12 / modes.Rc;
  modes.Zpa = p_term / console::sqrt(modes.ep);

  modes.Zcb = -(modes.Zca * modes.Rp * modes.Rc);
  modes.Zpb = -(modes.Zpa * modes.Rp * modes.Rc);
  return modes;
}

CoupledModes microstrip_coupled_modes(Real Wa, Real Wb, Real Hg, Real S, Real er) {
  PairFigures dielectric = microstrip_coupled_caps(Wa, Wb, Hg, S, er);
  PairFigures air = microstrip_coupled_caps(Wa, Wb, Hg, S, 1.0f);
  return coupled_modes(dielectric.Caa, dielectric.Cbb, dielectric.Cab, air.Caa, air.Cbb, air.Cab);
}

}  // namespace tracecalc
