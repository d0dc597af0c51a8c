// The position first, as compilers and editors write it, so that a click or
// a "vi +LINE FILE" goes there.
#include "cli/file_fault.hpp"

namespace cli {
namespace {

std::string position(const std::string& file, std::int64_t line) {
  return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
}

}  // namespace

FileFault::FileFault(const std::string& file, std::int64_t line, const std::string& what_is_wrong)
    : std::runtime_error(position(file, line) + what_is_wrong),
      file_(file),
      line_(line),
      what_is_wrong_(what_is_wrong) {}

}  // namespace cli
