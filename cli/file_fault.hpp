// A file named on the command line that cannot be used: missing, unreadable
// or malformed. Every reader of such a file (a batch input, a Touchstone
// load, a design record, a site, stage or substrate file) fails with this
// one type, so that every program says it alike, "FILE:LINE: what is wrong"
// (the line left out where there is none), and ends with the usage status 2.
// A row of a batch file that fails is no file fault: it fails its row only.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cli {

class FileFault : public std::runtime_error {
 public:
  /// `line` counts from 1; 0 where the fault is the whole file's.
  FileFault(const std::string& file, std::int64_t line, const std::string& what_is_wrong);

  const std::string& file() const { return file_; }
  std::int64_t line() const { return line_; }
  const std::string& what_is_wrong() const { return what_is_wrong_; }

 private:
  std::string file_;
  std::int64_t line_;
  std::string what_is_wrong_;
};

}  // namespace cli
