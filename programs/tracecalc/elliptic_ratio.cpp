// The AGM converges quadratically: from any 0 < k < 1 about five to eight
// steps reach the last bit, so a fixed cap of steps is only a guard.
#include "programs/tracecalc/elliptic_ratio.hpp"

#include <cmath>

namespace tracecalc {

Real64 arithmetic_geometric_mean(Real64 a, Real64 b) {
  if (a.value() < 0 || b.value() < 0) console::raise(console::ArithmeticFault::SqrtNegative);
  for (int step = 0; step < 64; ++step) {
    if (std::fabs(a.value() - b.value()) <= 1e-15 * a.value()) break;
    Real64 mean = (a + b) * 0.5;
    b = console::sqrt(a * b);
    a = mean;
  }
  return a;
}

Real64 elliptic_ratio(Real64 k, Real64 kp) {
  // k or k' of 0 puts one of the integrals at infinity.
  if (!(k.value() > 0) || !(kp.value() > 0)) console::raise(console::ArithmeticFault::DivideByZero);
  return arithmetic_geometric_mean(1.0, k) / arithmetic_geometric_mean(1.0, kp);
}

Real64 elliptic_ratio(Real64 k) {
  if (!(k.value() > 0) || !(k.value() < 1)) console::raise(console::ArithmeticFault::DivideByZero);
  Real64 kp = console::sqrt((1.0 - k) * (1.0 + k));
  return elliptic_ratio(k, kp);
}

}  // namespace tracecalc
