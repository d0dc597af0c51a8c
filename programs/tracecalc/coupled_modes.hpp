// The two quasi-TEM modes of a coupled pair in an inhomogeneous dielectric,
// in c-mode / pi-mode form: modal permittivities, voltage ratios (line b over
// line a) and the four mode impedances, from the pair's capacitance figures
// with the dielectric and with air. For equal lines c is even and pi is odd.
#pragma once

#include "programs/tracecalc/figures.hpp"

namespace tracecalc {

struct CoupledModes {
  Real Zca;  ///< c-mode impedance of line a, ohms
  Real Zpa;  ///< pi-mode impedance of line a
  Real Zcb;
  Real Zpb;
  Real ec;   ///< c-mode effective permittivity (the larger)
  Real ep;   ///< pi-mode effective permittivity
  Real Rc;   ///< c-mode voltage ratio, positive
  Real Rp;   ///< pi-mode voltage ratio, negative
};

/// C11, C22, C12: figures with the dielectric; A11, A22, A12: with air.
CoupledModes coupled_modes(Real C11, Real C22, Real C12, Real A11, Real A22, Real A12);

/// The modes of two microstrips of widths Wa and Wb at gap S on a substrate
/// of height Hg: the pair's figures with the dielectric, then with air.
CoupledModes microstrip_coupled_modes(Real Wa, Real Wb, Real Hg, Real S, Real er);

}  // namespace tracecalc
