// The checked extended arithmetic: rounding at stores and the faults.
#include "programs/matchchart/arithmetic.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace matchchart {
namespace {

using display::Fault;
using display::FaultNumber;
using E = Extended;

TEST(Arithmetic, IntermediatesAreExtendedAndStoresAre32Bit) {
  // 1e30 * 1e30 is beyond the float range, but only the stored result counts.
  EXPECT_FLOAT_EQ(store(E(1e30f) * 1e30f / 1e30f), 1e30f);
  // 16777217 is not a float; the sum keeps it until the store.
  EXPECT_EQ(store(E(16777216.0f) + 1 - 16777216.0f), 1.0f);
  // Widening the double 0.1 is exact, so the only rounding is the one in store, which lands on the
  // same float as the literal.
  EXPECT_EQ(store(E(0.1)), 0.1f);
}

TEST(Arithmetic, PiIsThe32BitValueOf3141593) {
  // 3.141593 rounds to the float one step above the one nearest to pi (about 3.1415930 against
  // 3.1415927), so a more exact constant in the header would fail here.
  EXPECT_EQ(kPi, static_cast<float>(3.141593));
  EXPECT_NE(static_cast<double>(kPi), 3.141592653589793);
}

struct FaultCase {
  const char* what;
  std::function<void()> compute;
  FaultNumber fault;
};

TEST(Arithmetic, FaultsAreRaisedWhereTheyHappen) {
  // Negative zero compares equal to 0, so it gives fault 11 and not an infinity. 3e38 * 2 still
  // fits the extended type, so that overflow comes from store and not from the multiplication.
  const FaultCase kCases[] = {
      {"1/0", [] { (void)(E(1) / 0); }, FaultNumber::DivisionByZero},
      {"0/0", [] { (void)(E(0) / E(0.0f)); }, FaultNumber::DivisionByZero},
      {"-1/-0", [] { (void)(E(-1) / E(-0.0f)); }, FaultNumber::DivisionByZero},
      {"store beyond the float range", [] { (void)store(E(3e38f) * 2); }, FaultNumber::Overflow},
      {"store of a negative beyond the range", [] { (void)store(E(-1e20f) * 1e20f); }, FaultNumber::Overflow},
      {"square root of a negative", [] { (void)sqrt(E(-1)); }, FaultNumber::InvalidOperation},
  };
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      c.compute();
      // Reached only when the expression returned normally; without it a missing fault would pass
      // unnoticed.
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), c.fault);
    }
  }
}

TEST(Arithmetic, ReportsNameTheNumberAndItsMeaning) {
  EXPECT_EQ(Fault(FaultNumber::DivisionByZero).report(), "ERROR 11: DIVISION BY ZERO");
  EXPECT_EQ(Fault(FaultNumber::Overflow).report(), "ERROR 6: OVERFLOW");
  EXPECT_EQ(Fault(FaultNumber::InvalidOperation).report(), "ERROR 5: INVALID OPERATION");
  EXPECT_EQ(Fault(FaultNumber::PrinterDeviceError).report(), "ERROR 57: PRINTER DEVICE ERROR");
}

}  // namespace
}  // namespace matchchart
