// Where input statements take their lines from. A line holds the
// characters up to its line end, without the line end itself.
#pragma once

#include <string>

namespace console {

class LineSource {
 public:
  virtual ~LineSource() = default;
  /// Reads the next line into `line`; false at the end of the input.
  virtual bool next_line(std::string& line) = 0;
};

}  // namespace console
