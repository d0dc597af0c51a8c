// Zo = 30/sqrt(er) · ln(1 + 4/(π·w)·(8/(π·w) + sqrt((8/(π·w))² + 6.27))), with
// w = W'/(b − t) the widened strip over the space the strip leaves. A strip
// of zero thickness is not widened (the widening's logarithm would be of 0).
#include "programs/tracecalc/wheeler_stripline.hpp"

#include <stdexcept>

#include "programs/tracecalc/physical_constants.hpp"

namespace tracecalc {

namespace {

void require(bool holds, const char* message) {
  if (!holds) throw std::domain_error(message);
}

/// W'/(b − t): the strip widened for its thickness.
Real64 widened_ratio(Real64 W, Real64 b, Real64 t) {
  const Real64 space = b - t;
  const Real64 ratio = W / space;
  if (t.value() == 0) return ratio;
  const Real64 x = t / b;
  const Real64 m = 2.0 / (1.0 + 2.0 / 3.0 * x / (1.0 - x));
  const Real64 edge = x / (2.0 - x);
  const Real64 corner = console::pow(0.0796 * x / (W / b + 1.1 * x), m);
  const Real64 widening = x / (kPi * (1.0 - x)) * (1.0 - 0.5 * console::log(edge * edge + corner));
  return ratio + widening;
}

}  // namespace

Real64 wheeler_stripline(Real64 W, Real64 b, Real64 t, Real64 er) {
  require(W.value() > 0, "the strip width must be positive");
  require(b.value() > 0, "the ground-plane spacing must be positive");
  require(t.value() >= 0, "the strip thickness must not be negative");
  require(t.value() < b.value(), "the strip thickness must be below the ground-plane spacing");
  require(er.value() >= 1, "the permittivity must be at least 1");
  const Real64 n = 1.0 / widened_ratio(W, b, t);
  const Real64 a = 8.0 / kPi * n;
  const Real64 inside = 1.0 + 4.0 / kPi * n * (a + console::sqrt(a * a + 6.27));
  return 30.0 / console::sqrt(er) * console::log(inside);
}

std::vector<std::string> wheeler_validity_notes(Real64 W, Real64 b, Real64 t) {
  std::vector<std::string> notes;
  if (widened_ratio(W, b, t).value() >= 10)
    notes.push_back("W/(H - t) above 10, where the Wheeler stripline model holds");
  if ((t / b).value() > 0.25) notes.push_back("t/H above 0.25, where the Wheeler stripline model holds");
  return notes;
}

}  // namespace tracecalc
