// The test check for failures, shared by the console library's tests and
// every program's: whether an expression raises the failure with a given
// error code (and message), or none at all.
//
//   EXPECT_FAILURE(resonant_frequency(twopi, 0.0f, 100.0f), 2100, "REAL divide by zero");
//   EXPECT_FAILURE(ratio(k), 0);  // raises no failure
//
// For tests only: it needs GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "console/failure.hpp"

namespace console::checks {

/// The failure `statement()` raises, or none.
template <typename Statement>
std::optional<Failure> failure_of(Statement&& statement) {
  try {
    statement();
  } catch (const FailureError& error) {
    return error.failure();
  }
  return std::nullopt;
}

/// Success when `statement()` raises a failure with `code` and, if given,
/// `message`; with `code` 0, when it raises no failure at all.
template <typename Statement>
::testing::AssertionResult raises_failure(Statement&& statement, int code,
                                          std::optional<std::string_view> message = std::nullopt) {
  if (std::optional<Failure> raised = failure_of(statement)) {
    const Failure& f = *raised;
    if (code != 0 && f.code == code && (!message || f.message == *message)) return ::testing::AssertionSuccess();
    auto result = ::testing::AssertionFailure() << "raised " << f.code << " \"" << f.message << "\"";
    if (code == 0) return result << ", expected no failure";
    result << ", expected " << code;
    if (message) result << " \"" << *message << "\"";
    return result;
  }
  if (code == 0) return ::testing::AssertionSuccess();
  auto result = ::testing::AssertionFailure() << "raised no failure, expected " << code;
  if (message) result << " \"" << *message << "\"";
  return result;
}

}  // namespace console::checks

/// EXPECT_FAILURE(expression, code[, message]): the expression (its value
/// discarded) raises that failure; code 0 means it raises none.
#define EXPECT_FAILURE(expression, ...) \
  EXPECT_TRUE(::console::checks::raises_failure([&] { (void)(expression); }, __VA_ARGS__))
