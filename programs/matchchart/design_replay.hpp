// A design read back from its record (MATCHCHART.LOG): the last design in
// the file, turned into the answers that type its load and its kept
// sections into the dialogue, in the order the dialogue asks, as if the
// user typed them again. A record that cannot be read that way is refused
// with the file, the line and what is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_fault.hpp"
#include "programs/matchchart/load_answers.hpp"
#include "programs/matchchart/load_point.hpp"

namespace matchchart {

/// "MATCHCHART.LOG:14: 'SERIES WIRE' is not a section"
class DesignRecordError : public cli::FileFault {
 public:
  using cli::FileFault::FileFault;
};

struct DesignReplay {
  /// Z0, the count and each point; then the load accepted (Y) and not
  /// printed (N); then for each kept section its menu number, its values
  /// and 1, keep.
  std::vector<TypedAnswer> answers;
  /// The Touchstone file the recorded load came from ("" when typed by
  /// hand) and its points as typed, so that the new record names it too.
  std::string load_file;
  std::vector<LoadPoint> load;
};

/// The last design of a record's text; `name` is for messages. Throws
/// DesignRecordError.
DesignReplay replay_design(std::string_view text, const std::string& name);
/// The same for the file at `path`. Throws DesignRecordError (also when it
/// cannot be read).
DesignReplay read_design_record(const std::string& path);

}  // namespace matchchart
