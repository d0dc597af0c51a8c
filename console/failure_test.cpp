#include "console/failure.hpp"

#include <gtest/gtest.h>

#include "console/checked_real.hpp"

namespace console {
namespace {

TEST(FailureReport, InputFailureShowsCodeAndStatus) {
  EXPECT_EQ(failure_report(io_failure(IoKind::DataFormat, 1236, "CON")),
            "\r\n? Error: Data format error in file CON\r\n  Error Code 1236, Status  000E\r\n");
  EXPECT_EQ(failure_report(io_failure(IoKind::Operation, 1298, "USER")),
            "\r\n? Error: Operation error in file USER\r\n  Error Code 1298, Status  0003\r\n");
}

TEST(FailureReport, ArithmeticFailureHasNoStatus) {
  EXPECT_EQ(failure_report(arithmetic_failure(ArithmeticFault::SqrtNegative)),
            "\r\n? Error: SQRT of negative argument\r\n  Error Code 2104\r\n");
}

int code_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const FailureError& e) {
    return e.failure().code;
  }
  return 0;
}

TEST(CheckedReal, FaultsRaiseTheirCodes) {
  struct Case {
    const char* what;
    std::function<void()> formula;
    int code;
  };
  const Case kCases[] = {
      {"x/0", [] { (void)(Real(1.0f) / Real(0.0f)); }, 2100},
      {"0/0", [] { (void)(Real(0.0f) / Real(0.0f)); }, 2100},
      {"overflow", [] { (void)(Real(3e38f) * Real(10.0f)); }, 2101},
      {"sqrt(-1)", [] { (void)sqrt(Real(-1.0f)); }, 2104},
      {"log10(0)", [] { (void)log10(Real(0.0f)); }, 2105},
      {"ln(-1)", [] { (void)log(Real(-1.0f)); }, 2105},
      {"(-2)**2.0", [] { (void)pow(Real(-2.0f), Real(2.0f)); }, 2133},
      {"0**-1.0", [] { (void)pow(Real(0.0f), Real(-1.0f)); }, 2134},
      {"exp(100)", [] { (void)exp(Real(100.0f)); }, 2103},
      {"trunc 3e9", [] { (void)to_int32(Real(3e9f)); }, 2101},
      {"narrow 1e300", [] { (void)narrow(Real64(1e300)); }, 2101},
      {"fine", [] { (void)(Real(1.0f) / Real(3.0f)); }, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(code_of(c.formula), c.code);
  }
}

TEST(CheckedReal, PowerRules) {
  EXPECT_EQ(pow(Real(-2.0f), Real(0.0f)).value(), 1.0f);
  EXPECT_EQ(pow(Real(0.0f), Real(0.0f)).value(), 1.0f);
  EXPECT_EQ(pow(Real(0.0f), Real(2.5f)).value(), 0.0f);
  EXPECT_EQ(pow(Real(3.0f), 2).value(), 9.0f);
}

TEST(CheckedReal, SinglePrecisionRounding) {
  // 0.1f + 0.2f rounds to the float nearest 0.3, which a double sum would not.
  EXPECT_EQ((Real(0.1f) + Real(0.2f)).value(), 0.1f + 0.2f);
  EXPECT_EQ(to_int32(Real(2.99f)), 2);
  EXPECT_EQ(to_int32(Real(-0.5f)), 0);
}

}  // namespace
}  // namespace console
