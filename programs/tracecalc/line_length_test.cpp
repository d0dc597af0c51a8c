#include "programs/tracecalc/line_length.hpp"

#include <gtest/gtest.h>

namespace tracecalc {
namespace {

TEST(LineLength, WavelengthPhaseAndDelay) {
  // 1 GHz with ef 4: half the free-space 299.792458 mm.
  const Real64 lambda = guided_wavelength(1e9, 4.0);
  EXPECT_NEAR(lambda.value(), 0.149896229, 1e-12);
  EXPECT_NEAR(electrical_degrees(lambda / 4.0, lambda).value(), 90.0, 1e-12);
  EXPECT_NEAR(length_for_degrees(90.0, lambda).value(), 0.149896229 / 4, 1e-12);
  // 1 m of line with ef 4: twice the 3.33564 ns of free space.
  EXPECT_NEAR(line_delay(1.0, 4.0).value(), 6.67128190e-9, 1e-16);
  // A whole wavelength takes one period.
  EXPECT_NEAR(line_delay(lambda, 4.0).value(), 1e-9, 1e-20);
}

}  // namespace
}  // namespace tracecalc
