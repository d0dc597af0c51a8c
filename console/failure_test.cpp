/*
 * Checks the text of failure reports byte for byte, including the CR LF that opens and closes each
 * one.
 */
#include "console/failure.hpp"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(FailureReport, InputFailureShowsCodeAndStatus) {
  // The status is not an argument: 000E has to follow from the kind or the code.
  EXPECT_EQ(failure_report(io_failure(IoKind::DataFormat, 1236, "CON")),
            "\r\n? Error: Data format error in file CON\r\n  Error Code 1236, Status  000E\r\n");
  EXPECT_EQ(failure_report(io_failure(IoKind::Operation, 1298, "USER")),
            "\r\n? Error: Operation error in file USER\r\n  Error Code 1298, Status  0003\r\n");
}

TEST(FailureReport, ArithmeticFailureHasNoStatus) {
  // No code is passed here; 2104 comes with the fault.
  EXPECT_EQ(failure_report(arithmetic_failure(ArithmeticFault::SqrtNegative)),
            "\r\n? Error: SQRT of negative argument\r\n  Error Code 2104\r\n");
}

}  // namespace
}  // namespace console
