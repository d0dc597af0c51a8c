// Field layouts of output values: Fw.d for reals, Iw for integers, A and Aw
// for character items. A value that does not fit its field fills it with
// asterisks; a layout never fails. Real fields round twice, half-up on the
// exact decimal digits of the binary value: first to the precision of the
// type (7 significant digits for float, 16 for double), then to the field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

/// `x` in an Fw.d field of `w` characters with `d` decimals.
std::string format_real(float x, int w, int d);
std::string format_real(double x, int w, int d);

/// `value` in an Iw field of `w` characters.
std::string format_integer(std::int32_t value, int w);

/// A character item under A (`w` = 0) or Aw.
std::string format_chars(std::string_view text, int w);

namespace detail {
// The same layouts, appended to `out` without building a temporary string.
// A float's field is laid out in integer arithmetic where the value allows;
// the rest of the range goes through the exact decimal expansion.
void append_real(std::string& out, float x, int w, int d);
void append_real(std::string& out, double x, int w, int d);
void append_integer(std::string& out, std::int32_t value, int w);
void append_chars(std::string& out, std::string_view text, int w);

// The number layouts into exactly `w` characters at `out` (nothing when w
// is not above zero): the building blocks of output statements.
void put_real(char* out, float x, int w, int d);
void put_real(char* out, double x, int w, int d);
void put_integer(char* out, std::int32_t value, int w);

/// The Fw.d layout from the exact decimal expansion of the value: slow, but
/// plainly right for every value. The fast float layout is checked against it.
void append_real_reference(std::string& out, float x, int w, int d);
void append_real_reference(std::string& out, double x, int w, int d);
/// The float layout in integer arithmetic alone: false, with `out`
/// unchanged, for a value or field it leaves to the reference.
bool append_real_fast(std::string& out, float x, int w, int d);
}  // namespace detail

}  // namespace console
