// Number texts of binary floating point, the same digits on every build:
// shortest round-trip, fixed and scientific output from {fmt}, and parsing
// from fast_float. The layouts and the range errors are those of
// std::to_chars / std::from_chars in the C locale, so callers read alike.
#pragma once

#include <string>
#include <system_error>

namespace number_text {

/// The fewest digits that read back to the same value, laid out in fixed
/// or scientific form, whichever is shorter (fixed on a tie): 0.1f gives
/// "0.1", 75.0f "75", 1e15 "1e+15", 1e-4 "1e-04"; "inf", "-inf", "nan".
/// A whole number in fixed form shows all its exact digits.
std::string shortest(float value);
std::string shortest(double value);

/// Exactly `decimals` digits after the point, correctly rounded
/// (ties to even on the exact binary value): fixed(0.125, 2) is "0.12".
std::string fixed(double value, int decimals);

/// One digit, the point (when decimals > 0), `decimals` digits and an
/// exponent of at least two digits: scientific(1234.5, 2) is "1.23e+03".
std::string scientific(double value, int decimals);

/// Where parsing stopped and why. `error` is std::errc() on success,
/// invalid_argument when no number starts at `first`, and
/// result_out_of_range when the number overflows or underflows to zero; on
/// any error the value is left as it was.
struct ParseResult {
  const char* end;
  std::errc error;
};

/// Reads a decimal number, or inf, infinity or nan, at the start of
/// [first, last): an optional minus sign, digits with an optional point, an
/// optional exponent. No leading blanks, no plus sign, no hexadecimal.
ParseResult parse(const char* first, const char* last, float& value);
ParseResult parse(const char* first, const char* last, double& value);

}  // namespace number_text
