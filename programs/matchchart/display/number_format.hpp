// The two ways the screen writes numbers: the classic free form of
// print_number and the pictures of print_using. Both round the exact binary
// value of the 32-bit float half away from zero on its decimal expansion, so
// what is shown never depends on the library's own rounding.
#pragma once

#include <string>
#include <string_view>

namespace matchchart::display {

/// A blank or "-", up to seven significant digits with no leading zero
/// before the point and no trailing zeros after it, then a blank; exponent
/// form ("1.5E+08") when seven digit places cannot hold the value in fixed
/// form. 0.5 gives " .5 ", -12 gives "-12 ", 1.5e8 gives " 1.5E+08 ".
std::string format_number(float value);

/// The picture with its first field filled by the value: characters outside
/// fields are copied, a field is a run of "#" with at most one "." among
/// them. The value is rounded to the field's decimals and right-aligned with
/// leading blanks; a minus sign takes one place; a value below 1 gets a 0
/// before the point when a digit place is left for it. A value that does not
/// fit is written as "%" and the number in full; an infinity or a NaN fits no
/// field ("%INF", "%-INF", "%NAN"). Text after a second field is not written
/// (a picture serves one value).
std::string format_using(std::string_view picture, float value);

}  // namespace matchchart::display
