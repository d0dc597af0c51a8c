// The printer: every byte sent is appended, unchanged, to a file (by default
// MATCHCHART.PRN in the current directory, created when missing). A file that
// cannot be opened or written is the printer device error.
#pragma once

#include <string>
#include <string_view>

namespace matchchart::display {

class Printer {
 public:
  static constexpr const char* kFileName = "MATCHCHART.PRN";

  explicit Printer(std::string path = kFileName) : path_(std::move(path)) {}

  /// Sends the bytes; raises fault 57 when they cannot all be written, with
  /// the file name and the system's reason as its detail.
  void printer_write(std::string_view bytes);

 private:
  std::string path_;
};

}  // namespace matchchart::display
