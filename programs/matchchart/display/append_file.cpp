// The suite's record appender: one write under a lock on the file, so that
// records of runs at the same time never interleave, a write cut short
// taken back; never through a symbolic link, never blocked on a FIFO.
#include "programs/matchchart/display/append_file.hpp"

#include "safe_file/record_append.hpp"

namespace matchchart::display {

std::string append_to_file(const std::string& path, std::string_view bytes) {
  return safe_file::append_record(path, bytes);
}

}  // namespace matchchart::display
