// A fault ends the program with an error report: the error number and its
// meaning, as in "ERROR 11: DIVISION BY ZERO". Faults are raised by the
// checked arithmetic, the number input and the printer, and reported once, by
// the program's outermost routine.
#pragma once

#include <exception>
#include <string>

namespace matchchart::display {

enum class FaultNumber : int {
  InvalidOperation = 5,
  Overflow = 6,
  DivisionByZero = 11,
  PrinterTimeOut = 24,
  PrinterOutOfPaper = 27,
  PrinterDeviceError = 57,
};

class Fault : public std::exception {
 public:
  /// `detail` says, for the user, what the system reported (which file and
  /// why), where the fault has more to it than its number.
  explicit Fault(FaultNumber number, std::string detail = {});
  FaultNumber number() const { return number_; }
  /// The one-line error report.
  const std::string& report() const { return report_; }
  const std::string& detail() const { return detail_; }
  const char* what() const noexcept override { return report_.c_str(); }

 private:
  FaultNumber number_;
  std::string report_;
  std::string detail_;
};

[[noreturn]] void raise_fault(FaultNumber number);

}  // namespace matchchart::display
