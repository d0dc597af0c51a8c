// The suite's whole-file writer, its failures in the fit's own error type:
// a temporary "chart.svg.matchchart-a81XbQ" beside the target, made by
// mkstemp and written through its descriptor only, synced and renamed over
// the target; a target that is not a regular file or is write-protected is
// refused and left as it is.
#include "programs/matchchart/fit/whole_file.hpp"

#include "safe_file/temporaries.hpp"
#include "safe_file/whole_file.hpp"

namespace matchchart {

void write_whole_file(const std::string& path, std::string_view bytes) {
  if (path.empty()) throw WholeFileError("no file name");
  const std::size_t slash = path.rfind('/');
  safe_file::remove_stale_and_tell(slash == std::string::npos ? "" : path.substr(0, slash + (slash == 0 ? 1 : 0)),
                                   "matchchart");
  try {
    safe_file::write_whole_file(path, bytes, "matchchart");
  } catch (const safe_file::WriteError& e) {
    throw WholeFileError(e.reason());
  }
}

}  // namespace matchchart
