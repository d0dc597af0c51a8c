// The printer file is opened for each write and closed after it, so every
// copy is on disk as soon as it is printed and nothing is held open.
#include "programs/matchchart/display/printer.hpp"

#include <cstdio>

#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {

void Printer::printer_write(std::string_view bytes) {
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) raise_fault(FaultNumber::PrinterDeviceError);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) raise_fault(FaultNumber::PrinterDeviceError);
}

}  // namespace matchchart::display
