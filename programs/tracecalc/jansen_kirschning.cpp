// R1 .. R17 are the fitted terms of the published form, named as there so
// that the code can be read beside it. R13/R14 is 1 at zero frequency
// (ef = e0 and R9 = 0 there), so Zo(0) is the quasi-static Zo.
#include "programs/tracecalc/jansen_kirschning.hpp"

#include <stdexcept>

namespace tracecalc {

namespace {

struct Terms {
  Real64 R8, R9, R17;
};

Terms jk_terms(Real64 fn, Real64 u, Real64 er) {
  if (fn.value() < 0) throw std::domain_error("the frequency must not be negative");
  using console::exp;
  using console::pow;
  const Real64 R1 = 0.03891 * pow(er, Real64(1.4));
  const Real64 R2 = 0.267 * pow(u, 7);
  const Real64 R3 = 4.766 * exp(-3.228 * pow(u, Real64(0.641)));
  const Real64 R4 = 0.016 + pow(0.0514 * er, Real64(4.524));
  const Real64 R5 = pow(fn / 28.843, 12);
  const Real64 R6 = 22.20 * pow(u, Real64(1.92));
  const Real64 R7 = 1.206 - 0.3144 * exp(-R1) * (1.0 - exp(-R2));
  const Real64 R8 =
      1.0 + 1.275 * (1.0 - exp(-0.004625 * R3 * pow(er, Real64(1.674)) * pow(fn / 18.365, Real64(2.745))));
  const Real64 er_1_6 = pow(er - 1.0, 6);
  const Real64 R9 = 5.086 * R4 * R5 / (0.3838 + 0.386 * R4) * exp(-R6) / (1.0 + 1.2992 * R5) * er_1_6 /
                    (1.0 + 10.0 * er_1_6);
  const Real64 R10 = 0.00044 * pow(er, Real64(2.136)) + 0.0184;
  const Real64 f_1947_6 = pow(fn / 19.47, 6);
  const Real64 R11 = f_1947_6 / (1.0 + 0.0962 * f_1947_6);
  const Real64 R12 = 1.0 / (1.0 + 0.00245 * u * u);
  const Real64 R15 = 0.707 * R10 * pow(fn / 12.3, Real64(1.097));
  const Real64 R16 = 1.0 + 0.0503 * er * er * R11 * (1.0 - exp(-pow(u / 15.0, 6)));
  const Real64 R17 = R7 * (1.0 - 1.1241 * R12 / R16 * exp(-0.026 * pow(fn, Real64(1.15656)) - R15));
  return {R8, R9, R17};
}

}  // namespace

Real64 jk_impedance_exponent(Real64 fn, Real64 u, Real64 er) { return jk_terms(fn, u, er).R17; }

Real64 jk_impedance(Real64 fn, Real64 u, Real64 er, Real64 e0, Real64 ef, Real64 Zs) {
  const Terms r = jk_terms(fn, u, er);
  const Real64 R13 = 0.9408 * console::pow(ef, r.R8) - 0.9603;
  const Real64 R14 = (0.9408 - r.R9) * console::pow(e0, r.R8) - 0.9603;
  return Zs * console::pow(R13 / R14, r.R17);
}

}  // namespace tracecalc
