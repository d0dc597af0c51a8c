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

namespace detail {
// The number layouts into exactly `w` characters at `out` (nothing when w
// is not above zero): the building blocks of output statements.
void put_real(char* out, float x, int w, int d);
void put_real(char* out, double x, int w, int d);
void put_integer(char* out, std::int32_t value, int w);

/// The Fw.d layout from the exact decimal expansion of the value: slow, but
/// plainly right for every value. The fast float layout is checked against it.
void append_real_reference(std::string& out, float x, int w, int d);
void append_real_reference(std::string& out, double x, int w, int d);
}  // namespace detail

}  // namespace console
