// P is the dispersion factor: 0 at zero frequency, growing roughly as
// fn^1.58, so eff(f) climbs from the quasi-static value towards er.
#include "programs/tracecalc/kirschning_jansen.hpp"

#include <stdexcept>

namespace tracecalc {

Real64 kj_effective_permittivity(Real64 fn, Real64 ur, Real64 eff, Real64 er) {
  if (fn.value() < 0) throw std::domain_error("the frequency must not be negative");
  using console::exp;
  using console::pow;
  Real64 P1 = 0.27488 + (0.6315 + 0.525 / pow(1.0 + 0.0157 * fn, 20)) * ur -
              0.065683 * exp(-8.7513 * ur);
  Real64 P2 = 0.33622 * (1.0 - exp(-0.03442 * er));
  Real64 P3 = 0.0363 * exp(-4.6 * ur) * (1.0 - exp(-pow(fn / 38.7, Real64(4.97))));
  Real64 P4 = 1.0 + 2.751 * (1.0 - exp(-pow(er / 15.916, 8)));
  Real64 P = P1 * P2 * pow((0.1844 + P3 * P4) * fn, Real64(1.5763));
  return er - (er - eff) / (1.0 + P);
}

std::vector<std::string> kj_validity_notes(Real64 fn) {
  std::vector<std::string> notes;
  if (fn.value() > 25)
    notes.push_back("f*H above 25 GHz*mm, where the Kirschning-Jansen dispersion holds");
  return notes;
}

}  // namespace tracecalc
