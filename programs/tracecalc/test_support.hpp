// Helpers shared by the line-model tests: a check that a value prints as
// the given fixed-point text, and the console library's failure check.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "console/checked_real.hpp"
#include "console/expect_failure.hpp"

namespace tracecalc::testing {

/// True when `value`, printed with `decimals` decimals, shows `printed`.
inline ::testing::AssertionResult prints_as(float value, double printed, int decimals) {
  const double half_unit = 0.5 * std::pow(10.0, -decimals);
  if (std::fabs(static_cast<double>(value) - printed) <= half_unit * (1.0 + 1e-9))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << value << " does not print as " << printed;
}

inline float value(console::Real x) { return x.value(); }

}  // namespace tracecalc::testing
