// Whether a load can be matched by a passive network at all: each of its
// frequencies above 0 and its resistance above 0 (|reflection| below 1). An
// active load (negative resistance) or a lossless one (none) has no passive
// match, so the fit refuses it as input, naming the file and line the value
// came from, or the option that gave it.
#pragma once

#include <string>
#include <vector>

#include "programs/matchchart/fit/touchstone.hpp"
#include "programs/matchchart/load_point.hpp"

namespace matchchart {

/// The samples of `data` that the chosen points were read or interpolated
/// from; throws cli::UsageError "FILE:LINE: ..." for the first that cannot
/// be matched.
void check_passive_file(const TouchstoneData& data, const std::vector<LoadPoint>& points);

/// A point given as `text` on the command line (--point); throws
/// cli::UsageError "--point TEXT: ...".
void check_passive_point(const LoadPoint& point, const std::string& text);

}  // namespace matchchart
