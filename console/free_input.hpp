// Free-form input: values separated by commas, blanks or line ends, with
// repeat counts (r*value, r*), empty values that leave an item unchanged and
// a slash that ends the statement's input. Lines are read as values need
// them; whatever follows the last value on its line is discarded. Errors are
// returned as values; the statement turns them into failures of its unit.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/failure.hpp"
#include "console/items.hpp"
#include "console/line_source.hpp"

namespace console {

/// Why an input statement could not complete.
struct InputFault {
  IoKind kind;
  int code;
};

/// Reads values into `items` in order, starting on a new line of `source`.
/// Items stored before a fault keep their new values.
std::optional<InputFault> read_free_values(LineSource& source, std::span<const InputItem> items);

/// The value text of a real item converted to the nearest float.
std::optional<InputFault> convert_real(std::string_view text, float& value);
/// The value text of an integer item converted to a 32-bit integer.
std::optional<InputFault> convert_integer(std::string_view text, std::int32_t& value);

}  // namespace console
