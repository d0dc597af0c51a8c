// A file the command line writes (the report chart, Touchstone output),
// written whole or not at all: readers of the name see the old file or the
// complete new one, never a part, and a symlink planted at the name or at
// any temporary name is replaced or left alone, never written through.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace matchchart {

/// Why a file could not be written, in the system's words ("Permission
/// denied", "No space left on device"), with the step when it helps.
class WholeFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Writes `bytes` into a fresh temporary file beside `path` (mkstemp), syncs
/// it to the disk and renames it over `path`; on any failure the temporary
/// file is removed and `path` is as it was. A file replaced keeps its
/// permissions; a new one gets the usual ones (0666 less the umask). A
/// `path` that is not a regular file or is write-protected is refused.
/// Temporaries of killed runs in that folder are removed first (said on
/// standard error). Throws WholeFileError.
void write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace matchchart
