// A symmetric pair of coupled microstrips after Kirschning and Jansen (IEEE
// Trans. MTT 32(1), 1984, with the correction of MTT 33(3), 1985): the even-
// and odd-mode permittivities and impedances, quasi-static and at a
// frequency, in double precision; strip thickness by Jansen's widening of the
// even-mode strip (IEEE Trans. MTT 26(2), 1978). Lengths in mm,
// frequencies in GHz (the fitted terms need f·h in GHz·mm).
// (With thickness see coupled_microstrip.cpp: Jansen's even-mode widening
// with the gap walls' parallel-plate capacitance for the odd mode.)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/checked_real.hpp"

namespace tracecalc {

using console::Real64;

/// The two modes of a symmetric pair.
struct PairModes {
  Real64 Zoe;  ///< even-mode impedance, ohms
  Real64 Zoo;  ///< odd-mode impedance, ohms
  Real64 efe;  ///< even-mode effective permittivity
  Real64 efo;  ///< odd-mode effective permittivity
};

/// Zero-thickness strips of u = W/h at g = S/h on er: the quasi-static modes.
PairModes kj_coupled_static(Real64 u, Real64 g, Real64 er);

/// The same strips at fn = f·h (GHz·mm): permittivities and impedances of
/// both modes at that frequency (the quasi-static ones at fn = 0).
PairModes kj_coupled_at(Real64 fn, Real64 u, Real64 g, Real64 er);

struct CoupledMicrostrip {
  PairModes quasi_static;
  std::optional<PairModes> at_f;  ///< with a frequency
  double We = 0;                  ///< the strip width after the thickness widening (W at t = 0)
};

/// Strips W at gap S on a substrate h, of thickness t (0: thin), er; with
/// f_GHz also the figures at f. W, S, h positive, t from 0 to below h, er at
/// least 1: anything else throws std::domain_error naming the value.
CoupledMicrostrip kj_coupled_microstrip(double W, double S, double h, double t, double er,
                                        std::optional<double> f_GHz = std::nullopt);

/// Notes for inputs outside the range the model was fitted over (0.1 <= W/H
/// <= 10, 0.1 <= S/H <= 10, er up to 18, f·H up to 15 GHz·mm); empty inside.
std::vector<std::string> kj_coupled_validity_notes(double W, double S, double h, double er,
                                                   std::optional<double> f_GHz);

}  // namespace tracecalc
