// Test helper: runs a computation that must raise an arithmetic failure and
// checks the failure's message and code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/failure.hpp"

namespace lumpcalc::test_support {

template <typename Computation>
void expect_fault(Computation computation, const std::string& message, int code) {
  try {
    (void)computation();
    ADD_FAILURE() << "no failure raised; expected " << message;
  } catch (const console::FailureError& e) {
    EXPECT_EQ(e.failure().message, message);
    EXPECT_EQ(e.failure().code, code);
    EXPECT_EQ(e.failure().status, 0);
  }
}

}  // namespace lumpcalc::test_support
