// The Touchstone files a fit writes when asked: --write-s2p the network that
// would be built (the standard values with --series, lossy parts with
// --q-l or --q-c, else the ideal fit) as a two-port, --write-s1p the matched
// input's reflection with the load on it; both over every frequency of the
// load file (or the --point frequencies), each file written whole.
#pragma once

#include "programs/matchchart/fit/fit_outcome.hpp"

namespace matchchart {

/// Writes the files the request names. Throws WholeFileError (the file
/// cannot be written) or std::runtime_error (no finite figure), each
/// message naming the file.
void write_touchstone_outputs(const FitRequest& request, const FitOutcome& outcome);

}  // namespace matchchart
