// The printer file is opened for each write and closed after it, so every
// copy is on disk as soon as it is printed and nothing is held open.
#include "programs/matchchart/display/printer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {

void Printer::printer_write(std::string_view bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (written) return;
  // The error report gives only the number; the user also needs the file
  // and the system's reason to put it right.
  const int error = errno != 0 ? errno : EIO;
  throw Fault(FaultNumber::PrinterDeviceError,
              "cannot write the printer file " + path_ + ": " + std::strerror(error));
}

}  // namespace matchchart::display
