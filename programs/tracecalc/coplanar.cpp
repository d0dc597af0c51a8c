// Coplanar strips: the air half and the dielectric half are taken apart and
// summed; the all-air line (twice the air half) gives the phase velocity.
#include "programs/tracecalc/coplanar.hpp"

namespace tracecalc {

CoplanarLine coplanar_line(Real Wa, Real Wb, Real S, Real er) {
  Real C1 = coplanar_strip_figure(Wa, Wb, S, 1.0f);
  Real C2 = coplanar_strip_figure(Wa, Wb, S, er);
  Real C = C1 + C2;
  Real C0 = 2.0f * C1;
  CoplanarLine line;
  line.Y = console::sqrt(C * C0);
  line.eff = C / C0;
  return line;
}

}  // namespace tracecalc
