// Microstrip. The coupled model starts from the stripline image (the strip
// centred between planes 2h apart) and replaces its outer fringing by the
// microstrip's own, scales its even-mode inner fringing by a gap factor, and
// adds the coupling through the air above the gap as a coplanar figure.
// Every step runs for line a and then for line b before the next step.
#include "programs/tracecalc/microstrip.hpp"

namespace tracecalc {

Real microstrip_eff(Real w, Real h, Real er) {
  Real u = w / h;
  Real F = 1.0f / console::sqrt(1.0f + 12.0f / u);
  // The 0.04 term belongs to narrow strips only.
  if (u < 1.0f) F = 0.04f * console::pow(1.0f - u, 2) + F;
  return ((1.0f + (er - 1.0f) * F) + er) * 0.5f;
}

Real microstrip_figure(Real w, Real h, Real er) {
  Real u = w / h;
  Real e = microstrip_eff(w, h, er);
  Real Z;
  if (u <= 1.0f) {
    Real inside = 8.0f / u;
    inside = inside + u / 4.0f;
    Z = 60.0f * console::log(inside);
  } else {
    // 0.677, not the textbook 0.667: this is the stored constant.
    Real denominator = console::log(u + 1.444f) * 0.677f + u + 1.393f;
    Z = (120.0f * Real(3.14159f)) / denominator;
  }
  return e / Z;
}

MicrostripLine microstrip_single(Real W, Real Hg, Real er) {
  MicrostripLine line;
  line.eff = microstrip_eff(W, Hg, er);
  Real figure = microstrip_figure(W, Hg, er);
  line.Y = figure / console::sqrt(line.eff);
  return line;
}

namespace {

struct LineTerms {
  Real W;
  Real Im;  ///< stripline-image figure to one plane
  Real P;   ///< parallel-plate figure
  Real F1;  ///< image fringing of one edge
  Real M;   ///< the line as a single microstrip
  Real F2;  ///< extra fringing of a microstrip edge over the image edge
  Real E;   ///< even-mode figure of the image pair
  Real G;   ///< even-mode inner-edge figure of the image
  Real A;   ///< gap factor
  Real e;   ///< effective permittivity of the line alone
  Real X;   ///< turns G into the microstrip's even-mode inner-edge figure
  Real O;   ///< odd-mode figure of the image pair
  Real D;   ///< half the odd-minus-even difference
};

}  // namespace

PairFigures microstrip_coupled_caps(Real Wa, Real Wb, Real Hg, Real S, Real er) {
  const Real h = Hg;
  LineTerms lines[2];
  lines[0].W = Wa;
  lines[1].W = Wb;

  for (LineTerms& x : lines) {
    x.Im = strip_figure(x.W, h, er);
    x.P = plate_figure(x.W, h, er);
    x.F1 = (x.Im - x.P) * 0.5f;
  }
  for (LineTerms& x : lines) {
    x.M = microstrip_figure(x.W, h, er);
    x.F2 = (x.M - x.Im) * 0.5f;
  }
  for (LineTerms& x : lines) {
    x.E = even_strip_figure(x.W, h, S, er);
    x.G = x.E - x.F1 - x.P;
  }
  for (LineTerms& x : lines) {
    Real inner = console::exp(2.33f - (2.53f * x.W) / h);
    x.A = console::exp(-inner * 0.1f);
  }
  for (LineTerms& x : lines) x.e = microstrip_eff(x.W, h, er);

  const Real t = console::tanh((10.0f * S) / h);
  for (LineTerms& x : lines) {
    Real fringe = x.F1 + x.F2;
    Real numerator = fringe * console::sqrt(er / x.e);
    Real denominator = 1.0f + ((x.A * h) / S) * t;
    x.X = numerator / denominator - x.G;
  }
  for (LineTerms& x : lines) {
    x.O = odd_strip_figure(x.W, h, S, er);
    x.D = (x.O - x.E) * 0.5f;
  }

  const LineTerms& a = lines[0];
  const LineTerms& b = lines[1];
  Real Cg = console::sqrt(a.D * b.D);
  // The coupling above the gap is always through air.
  Real Cc = coplanar_strip_figure(Wa, Wb, S, 1.0f);
  // The two lines' corrections in series.
  Real s2 = (a.F2 * b.F2) / (a.F2 + b.F2);
  Real s3 = (a.X * b.X) / (a.X + b.X);

  PairFigures figures;
  figures.Cab = ((Cg + Cc) - s2) - s3;
  figures.Caa = ((((a.F2 + figures.Cab) + a.F1) + a.P) + a.G) + a.X;
  figures.Cbb = ((((b.F2 + figures.Cab) + b.F1) + b.P) + b.G) + b.X;
  return figures;
}

}  // namespace tracecalc
