// The error reports' wording: one line per fault number, the number first,
// then what it means.
#include "programs/matchchart/display/fault.hpp"

namespace matchchart::display {
namespace {

const char* meaning(FaultNumber number) {
  switch (number) {
    case FaultNumber::InvalidOperation: return "INVALID OPERATION";
    case FaultNumber::Overflow: return "OVERFLOW";
    case FaultNumber::DivisionByZero: return "DIVISION BY ZERO";
    case FaultNumber::PrinterTimeOut: return "PRINTER TIME-OUT";
    case FaultNumber::PrinterOutOfPaper: return "PRINTER OUT OF PAPER";
    case FaultNumber::PrinterDeviceError: return "PRINTER DEVICE ERROR";
  }
  return "UNKNOWN ERROR";
}

}  // namespace

Fault::Fault(FaultNumber number, std::string detail)
    : number_(number),
      report_("ERROR " + std::to_string(static_cast<int>(number)) + ": " + meaning(number)),
      detail_(std::move(detail)) {}

void raise_fault(FaultNumber number) { throw Fault(number); }

}  // namespace matchchart::display
