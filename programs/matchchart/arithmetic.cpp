// Checked extended operations. The functions work in long double (the l
// forms of the C library) so that nothing is rounded before its store.
#include "programs/matchchart/arithmetic.hpp"

#include <cmath>

namespace matchchart {

using display::FaultNumber;
using display::raise_fault;

Extended checked(long double result) {
  if (std::isnan(result)) raise_fault(FaultNumber::InvalidOperation);
  if (std::isinf(result)) raise_fault(FaultNumber::Overflow);
  return Extended(result);
}

Extended operator/(Extended a, Extended b) {
  if (b.value() == 0) raise_fault(FaultNumber::DivisionByZero);
  return checked(a.value() / b.value());
}

Extended sqrt(Extended x) {
  if (x.value() < 0) raise_fault(FaultNumber::InvalidOperation);
  return checked(sqrtl(x.value()));
}
Extended sin(Extended x) { return checked(sinl(x.value())); }
Extended cos(Extended x) { return checked(cosl(x.value())); }
Extended tan(Extended x) { return checked(tanl(x.value())); }
Extended atan(Extended x) { return checked(atanl(x.value())); }
Extended floor(Extended x) { return checked(floorl(x.value())); }

float store(Extended x) {
  auto value = static_cast<float>(x.value());
  if (std::isnan(value)) raise_fault(FaultNumber::InvalidOperation);
  if (std::isinf(value)) raise_fault(FaultNumber::Overflow);
  return value;
}

}  // namespace matchchart
