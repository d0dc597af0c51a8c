// Builds failures and lays out the failure report.
#include "console/failure.hpp"

#include <cerrno>
#include <cstdio>

namespace console {

namespace {

// There is no default case, so a compiler that checks switches over enums can point out a kind
// added without a text. A number outside the list falls through to "Unknown".
std::string_view kind_text(IoKind kind) {
  switch (kind) {
    case IoKind::HardData: return "Hard data";
    case IoKind::DeviceName: return "Device name";
    case IoKind::Operation: return "Operation";
    case IoKind::FileSystem: return "File system";
    case IoKind::DeviceOffline: return "Device offline";
    case IoKind::LostFile: return "Lost file";
    case IoKind::FileName: return "File name";
    case IoKind::DeviceFull: return "Device full";
    case IoKind::UnknownDevice: return "Unknown device";
    case IoKind::FileNotFound: return "File not found";
    case IoKind::ProtectedFile: return "Protected file";
    case IoKind::FileInUse: return "File in use";
    case IoKind::FileNotOpen: return "File not open";
    case IoKind::DataFormat: return "Data format";
    case IoKind::LineTooLong: return "Line too long";
    case IoKind::Locking: return "Locking";
    case IoKind::ListDirected: return "List directed";
    case IoKind::Blocking: return "Blocking";
  }
  return "Unknown";
}

struct FaultText {
  const char* message;
  int code;
};

// The codes repeat the numbers noted beside the enumerators in the header, so the two must be
// changed together. A value outside the enum is reported as an overflow.
FaultText fault_text(ArithmeticFault fault) {
  switch (fault) {
    case ArithmeticFault::DivideByZero: return {"REAL divide by zero", 2100};
    case ArithmeticFault::Overflow: return {"REAL math overflow", 2101};
    case ArithmeticFault::SinCosRange: return {"SIN or COS argument range", 2102};
    case ArithmeticFault::ExpRange: return {"EXP argument range", 2103};
    case ArithmeticFault::SqrtNegative: return {"SQRT of negative argument", 2104};
    case ArithmeticFault::LnNonPositive: return {"LN of non-positive argument", 2105};
    case ArithmeticFault::TruncRange: return {"TRUNC/ROUND argument range", 2106};
    case ArithmeticFault::ArctanZero: return {"ARCTAN argument zero", 2131};
    case ArithmeticFault::ArcsinRange: return {"ARCSIN or ARCCOS of REAL > 1.0", 2132};
    case ArithmeticFault::NegativeToRealPower: return {"negative REAL to REAL power", 2133};
    case ArithmeticFault::ZeroToNegativePower: return {"REAL zero to negative power", 2134};
    case ArithmeticFault::IntegerDivideByZero: return {"long integer divide by zero", 2200};
    case ArithmeticFault::IntegerOverflow: return {"long integer math overflow", 2201};
  }
  return {"REAL math overflow", 2101};
}

}  // namespace

// For example, DataFormat with code 1236 and unit "CON" gives "Data format error in file CON" and
// status 14, the number of the enumerator.
Failure io_failure(IoKind kind, int code, std::string_view unit_name) {
  Failure failure;
  failure.message = std::string(kind_text(kind)) + " error in file " + std::string(unit_name);
  failure.code = code;
  failure.status = static_cast<int>(kind);
  failure.is_io = true;
  return failure;
}

// Leaves status at 0 and is_io false, which makes the report end after the error code.
Failure arithmetic_failure(ArithmeticFault fault) {
  FaultText text = fault_text(fault);
  Failure failure;
  failure.message = text.message;
  failure.code = text.code;
  return failure;
}

Failure memory_failure() {
  Failure failure;
  failure.message = "not enough memory";
  failure.code = error_code::kNoMemory;
  return failure;
}

std::string failure_report(const Failure& failure) {
  char code[32];
  // The width of five supplies the blank after "Error Code": 1236 becomes " 1236". A five-digit
  // code would touch the word before it.
  std::snprintf(code, sizeof code, "%5d", failure.code);
  std::string report = "\r\n? Error: " + failure.message + "\r\n  Error Code" + code;
  if (failure.status != 0) {
    char status[32];
    // The status appears in hexadecimal, so ListDirected, 17, is shown as 0011. The mask keeps it
    // to four digits.
    std::snprintf(status, sizeof status, ", Status  %04X", static_cast<unsigned>(failure.status) & 0xFFFFu);
    report += status;
  }
  report += "\r\n";
  // The location line that division by zero and overflow carry is left out:
  // it would only name machine registers.
  return report;
}

// Throws by value and takes over the strings of the failure, so the caller's copy may be a
// temporary.
void raise(Failure failure) { throw FailureError(std::move(failure)); }

void raise(ArithmeticFault fault) { raise(arithmetic_failure(fault)); }

// Takes the error number as an argument and does not read errno itself, so the caller has to save
// it before another call can change it.
IoKind io_kind_of_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return IoKind::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder of that name cannot be written as a file
      return IoKind::ProtectedFile;
    case ETXTBSY:
    case EBUSY:
      return IoKind::FileInUse;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return IoKind::FileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IoKind::DeviceFull;
    case EIO:
      return IoKind::HardData;
    case ENXIO:
    case ENODEV:
      return IoKind::DeviceOffline;
    // Error numbers not listed above end up as the general file system kind, status 4, so the
    // function gives a usable kind for whatever number it gets.
    default:
      return IoKind::FileSystem;
  }
}

}  // namespace console
