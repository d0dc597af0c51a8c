// Smith's method keeps the quotient's intermediate values near the size of
// the result: the larger part of the divisor divides the smaller, so no
// product of the divisor's parts overflows where the quotient does not.
#include "portable_math/complex.hpp"

#include <limits>

namespace portable_math {

Complex& Complex::operator/=(Complex z) {
  const double a = re_, b = im_, c = z.re_, d = z.im_;
  const double ac = c < 0 ? -c : c;
  const double ad = d < 0 ? -d : d;
  if (ac == 0 && ad == 0) {
    // A nonzero finite value over zero is an infinity in its direction.
    const double infinity = (1 / c > 0) ? std::numeric_limits<double>::infinity()
                                        : -std::numeric_limits<double>::infinity();
    re_ = infinity * a;
    im_ = infinity * b;
    return *this;
  }
  if (ac >= ad) {
    const double r = d / c;
    const double denominator = c + d * r;
    re_ = (a + b * r) / denominator;
    im_ = (b - a * r) / denominator;
  } else {
    const double r = c / d;
    const double denominator = c * r + d;
    re_ = (a * r + b) / denominator;
    im_ = (b * r - a) / denominator;
  }
  return *this;
}

}  // namespace portable_math
