// Formatted input of character items: the descriptors of a template take
// characters from the line, from its first column on; characters past the
// end of the line are blanks, and the rest of the line is discarded when
// the statement ends. Only A, Aw, nX and slashes have a meaning in input.
#pragma once

#include <optional>
#include <span>

#include "console/free_input.hpp"
#include "console/items.hpp"
#include "console/line_source.hpp"
#include "console/template_parser.hpp"

namespace console {

/// Reads one line of `source` (more at slashes) into `items` by `t`.
/// Items stored before a fault keep their new contents.
std::optional<InputFault> read_formatted_values(LineSource& source, const Template& t,
                                                std::span<const CharItem> items);

}  // namespace console
