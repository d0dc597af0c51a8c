// The printer file is opened for each write and closed after it, so every
// copy is on disk as soon as it is printed and nothing is held open.
#include "programs/matchchart/display/printer.hpp"

#include "programs/matchchart/display/append_file.hpp"
#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {

void Printer::printer_write(std::string_view bytes) {
  const std::string failure = append_to_file(path_, bytes);
  if (failure.empty()) return;
  // The error report gives only the number; the user also needs the file
  // and the reason to put it right.
  throw Fault(FaultNumber::PrinterDeviceError, "cannot write the printer file " + path_ + ": " + failure);
}

}  // namespace matchchart::display
