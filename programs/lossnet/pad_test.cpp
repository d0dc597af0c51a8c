// Pad formulas against hand-worked values, and the faults they must raise.
#include "programs/lossnet/pad.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/expect_failure.hpp"

namespace lossnet {
namespace {

// Drives the four pad formulas with 32-bit values and compares the results with figures worked by
// hand, then feeds them inputs whose arithmetic must stop with a given code and message. Each
// function is tested alone, with no dialogue or console input. The expected figures carry 32-bit
// rounding, so reordering the operations in a formula can shift a result.
TEST(LossnetMinimumLoss, HandWorkedValues) {
  struct Case {
    float Z1, Z2, Lmin;
  };
  const Case kCases[] = {
      {75.0f, 50.0f, 5.7194753f},  // 20·log10(√1.5 + √0.5)
      {100.0f, 50.0f, 7.6555147f},  // 20·log10(√2 + 1)
      {50.0f, 50.0f, 0.0f},
      {-50.0f, -50.0f, 0.0f},  // equal negatives give r = 1 and pass
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Z1 << " / " << c.Z2);
    // The last bit follows the platform's log10f rounding.
    EXPECT_NEAR(minimum_loss(c.Z1, c.Z2).value(), c.Lmin, 2e-6f);
  }
}

// A negative sign is not what fails, but a ratio below 1: −50/−75 gives r = 0.667 and r − 1 =
// −0.333, while 75/−50 gives r = −1.5. Zero over zero must be reported as a division by zero, not
// slip on as NaN.
TEST(LossnetMinimumLoss, FaultsOfTheImpedances) {
  struct Case {
    float Z1, Z2;
    int code;
    const char* message;
  };
  const Case kCases[] = {
      {50.0f, 0.0f, 2100, "REAL divide by zero"},
      {0.0f, 0.0f, 2100, "REAL divide by zero"},
      {75.0f, -50.0f, 2104, "SQRT of negative argument"},
      {0.0f, -50.0f, 2104, "SQRT of negative argument"},
      {-50.0f, -75.0f, 2104, "SQRT of negative argument"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Z1 << " / " << c.Z2);
    EXPECT_FAILURE(minimum_loss(c.Z1, c.Z2), c.code, c.message);
  }
}

// The comparison is strict, so a start equal to the minimum stays as it is.
TEST(LossnetTableStart, OnlyAStartBelowTheMinimumIsRaised) {
  struct Case {
    float Lmin, start, expected;
  };
  const Case kCases[] = {
      {5.7194753f, 0.0f, 5.7204752f},  // 5.7194753 + 0.001 in 32 bits
      {5.7194753f, 10.0f, 10.0f},
      {0.0f, 0.0f, 0.0f},  // equal is not raised
      {0.0f, -1.0f, 0.001f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Lmin << ", " << c.start);
    EXPECT_FLOAT_EQ(table_start(c.Lmin, c.start).value(), c.expected);
  }
}

// The +1 counts the first row: 10 to 10 gives 1. For the largest case it is lost in rounding, as
// 32-bit reals near 2^31 lie 128 apart, and the count still fits.
TEST(LossnetRowCount, TruncatesTowardZero) {
  struct Case {
    float start, stop, step;
    int rows;
  };
  const Case kCases[] = {
      {5.7204752f, 10.0f, 1.0f, 5},  // 5.28
      {10.0f, 10.0f, 1.0f, 1},
      {0.0f, 1.99f, 1.0f, 2},    // 2.99
      {0.0f, -1.5f, 1.0f, 0},    // -0.5
      {10.0f, 5.0f, 1.0f, -4},   // stop below start: no row
      {10.0f, 0.0f, -1.0f, 11},  // a negative step counts down
      {0.0f, 2147483520.0f, 1.0f, 2147483520},  // the largest below 2^31
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.start << ", " << c.stop << ", " << c.step);
    EXPECT_EQ(row_count(c.start, c.stop, c.step), c.rows);
  }
}

TEST(LossnetRowCount, FaultsOfTheRange) {
  EXPECT_FAILURE(row_count(0.0f, 10.0f, 0.0f), 2100, "REAL divide by zero");
  // The quotient itself is a valid real; it is the conversion to a 32-bit integer that overflows.
  EXPECT_FAILURE(row_count(0.0f, 1e10f, 1.0f), 2101, "REAL math overflow");
}

// In the first row R1 = 1/(c/75 − 1/R2) = 1/(0.016296 − 0.011476), about 207.43.
TEST(LossnetPadRow, HandWorkedRows) {
  struct Case {
    float Z1, Z2, L, R1, R2, R3;
  };
  const Case kCases[] = {
      // K = 10: s = √375, R2 = 4.5·s, c = 11/9.
      {75.0f, 50.0f, 10.0f, 207.43488f, 87.14212f, 77.10732f},
      // Symmetric 6 dB pad: shunts Z(√K+1)/(√K−1), series Z(K−1)/(2√K).
      {50.0f, 50.0f, 6.0f, 150.47603f, 37.351879f, 150.47603f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Z1 << ", " << c.Z2 << ", " << c.L);
    PadRow row = pad_row(c.Z1, c.Z2, c.L);
    EXPECT_FLOAT_EQ(row.R1.value(), c.R1);
    EXPECT_FLOAT_EQ(row.R2.value(), c.R2);
    EXPECT_FLOAT_EQ(row.R3.value(), c.R3);
  }
}

// At 0 dB K is 1, so R2 comes out as 0 and the next step divides by K − 1.
TEST(LossnetPadRow, ZeroLossIsADivisionByZero) {
  EXPECT_FAILURE(pad_row(50.0f, 50.0f, 0.0f), 2100, "REAL divide by zero");
}

}  // namespace
}  // namespace lossnet
