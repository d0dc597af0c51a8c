// Stripline after Cohn, in double precision with the exact eta0: a strip
// of zero thickness centred between ground planes b apart (IEEE Trans. MTT
// 2(2), 1954) and a symmetric edge-coupled pair (MTT 3(5), 1955), both exact
// conformal maps; and Cohn's pair of strips of thickness t (the same paper's
// fringing-capacitance form for wide strips, W/(b - t) of 0.35 or more).
// Lengths in any one unit.
#pragma once

#include <string>
#include <vector>

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// Zo (ohms) of a strip W between planes b apart in er: eta0/(4·sqrt(er))·
/// K(k)/K(k'), k = sech(pi·W/(2b)). W, b positive and er at least 1, else
/// std::domain_error.
Real64 cohn_stripline(Real64 W, Real64 b, Real64 er);

struct StriplinePair {
  Real64 Zoe;  ///< ohms
  Real64 Zoo;
};

/// Two strips W at gap S, zero thickness: the exact even and odd modes,
/// eta0/(4·sqrt(er))·K(k')/K(k) with k = tanh(pi·W/(2b))·tanh(pi·(W + S)/(2b))
/// (even) or tanh(pi·W/(2b))·coth(pi·(W + S)/(2b)) (odd).
StriplinePair cohn_coupled_stripline(Real64 W, Real64 S, Real64 b, Real64 er);

/// Two strips W of thickness t (0 <= t < b) at gap S: Cohn's form,
/// Z = 30·pi·(b - t)/(sqrt(er)·(W + b·Cf/(2·pi)·A)), A = 1 + ln(1 + tanh θ)/ln 2
/// (even) or 1 + ln(1 + coth θ)/ln 2 (odd), θ = pi·S/(2b), with eta0/4 for 30·pi.
StriplinePair cohn_thick_coupled_stripline(Real64 W, Real64 S, Real64 b, Real64 t, Real64 er);

/// Notes where the thick form leaves its range (W/(b - t) below 0.35) or
/// is measured far off the field solver (the odd mode where S < 10·t).
std::vector<std::string> cohn_thick_validity_notes(double W, double S, double b, double t);

}  // namespace tracecalc
