// Stripline. The coupled model splits each line's even-mode figure into
// parallel plate, outer fringing and inner even-mode fringing and re-sums it
// with the mutual figure, the geometric mean of the two lines' odd-even
// half-differences, so that unequal widths share one coupling term.
#include "programs/tracecalc/stripline.hpp"

namespace tracecalc {

Real stripline_single(Real W, Real Hg, Real er) {
  // The factor first: er = 0 fails here, before any modulus is formed.
  Real factor = 2.0f / console::sqrt(er);
  return factor * strip_figure(W, Hg, er);
}

namespace {

struct LineTerms {
  Real Ce;   ///< even-mode figure
  Real D;    ///< half the odd-minus-even difference
  Real Cpp;  ///< parallel-plate part
  Real Cf;   ///< fringing of one lone edge
};

}  // namespace

StriplineCoupled stripline_coupled(Real Wa, Real Wb, Real Hg, Real S, Real er) {
  LineTerms a;
  LineTerms b;
  a.Ce = even_strip_figure(Wa, Hg, S, er);
  a.D = (odd_strip_figure(Wa, Hg, S, er) - a.Ce) * 0.5f;
  b.Ce = even_strip_figure(Wb, Hg, S, er);
  b.D = (odd_strip_figure(Wb, Hg, S, er) - b.Ce) * 0.5f;

  Real Cm = console::sqrt(a.D * b.D);

  a.Cpp = plate_figure(Wa, Hg, er);
  a.Cf = (strip_figure(Wa, Hg, er) - a.Cpp) * 0.5f;
  b.Cpp = plate_figure(Wb, Hg, er);
  b.Cf = (strip_figure(Wb, Hg, er) - b.Cpp) * 0.5f;

  Real Cfe_a = a.Ce - a.Cpp - a.Cf;
  Real Cfe_b = b.Ce - b.Cpp - b.Cf;
  Real T_a = 2.0f * (((a.Cf + a.Cpp) + Cfe_a) + Cm);
  Real T_b = 2.0f * (((b.Cf + b.Cpp) + Cfe_b) + Cm);

  Real M2 = 2.0f * Cm;
  Real r = console::sqrt(er);

  StriplineCoupled pair;
  pair.Yoe_a = (T_a - M2) / r;
  pair.Yoo_a = (T_a + M2) / r;
  pair.Yoe_b = (T_b - M2) / r;
  pair.Yoo_b = (T_b + M2) / r;
  return pair;
}

}  // namespace tracecalc
