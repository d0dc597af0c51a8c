// The Fw.d layout of output fields for every float and double; the inline
// layouts of fast_fields.hpp (Iw, and Fw.d of the floats programs print)
// are the usual path. A value that does not fit its field fills it with
// asterisks; a layout never fails. Real fields round twice, half-up on the
// exact decimal digits of the binary value: first to the precision of the
// type (7 significant digits for float, 16 for double), then to the field.
#pragma once

#include <string>

namespace console {

namespace detail {
// Fw.d into exactly `w` characters at `out` (nothing when w is not above
// zero), as output statements lay out a real field.
void put_real(char* out, float x, int w, int d);
void put_real(char* out, double x, int w, int d);

/// The Fw.d layout from the exact decimal expansion of the value: slow, but
/// plainly right for every value. The fast float layout is checked against it.
void append_real_reference(std::string& out, float x, int w, int d);
void append_real_reference(std::string& out, double x, int w, int d);
}  // namespace detail

}  // namespace console
