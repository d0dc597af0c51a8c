// A failure is a value: the message, the error code and the status that the
// failure report shows. Failures are built here and nowhere else, raised as
// FailureError, and written once, by run_program, as the failure report.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace console {

/// The kinds of input and output failure; the number is the report's status.
enum class IoKind : int {
  HardData = 1,
  DeviceName = 2,
  Operation = 3,
  FileSystem = 4,
  DeviceOffline = 5,
  LostFile = 6,
  FileName = 7,
  DeviceFull = 8,
  UnknownDevice = 9,
  FileNotFound = 10,
  ProtectedFile = 11,
  FileInUse = 12,
  FileNotOpen = 13,
  DataFormat = 14,
  LineTooLong = 15,
  Locking = 16,
  ListDirected = 17,
  Blocking = 18,
};

enum class ArithmeticFault {
  DivideByZero,        // 2100
  Overflow,            // 2101
  SinCosRange,         // 2102
  ExpRange,            // 2103
  SqrtNegative,        // 2104
  LnNonPositive,       // 2105
  TruncRange,          // 2106
  ArctanZero,          // 2131
  ArcsinRange,         // 2132
  NegativeToRealPower, // 2133
  ZeroToNegativePower, // 2134
  IntegerDivideByZero, // 2200
  IntegerOverflow,     // 2201
};

/// Error codes of the failure report. The first group are the codes that
/// typed input can cause; the second are this layer's own, for failures the
/// programs' statements never cause (a program fault or a file problem).
namespace error_code {
inline constexpr int kRealValue = 1236;        ///< not a number, for a real item
inline constexpr int kIntegerValue = 1274;     ///< not a whole number, for an integer item
inline constexpr int kAsteriskInText = 1281;   ///< "*" inside a quoted text or a pair
inline constexpr int kSecondRepeat = 1282;     ///< 2*3*4
inline constexpr int kNotANumber = 1283;       ///< quoted text, pair, bad repeat count
inline constexpr int kEndOfInput = 1298;       ///< no line left to read

inline constexpr int kUnitNotOpen = 1210;      ///< a statement on an unconnected unit
inline constexpr int kOpenFailed = 1211;       ///< a file could not be opened
inline constexpr int kWriteFailed = 1212;      ///< a file's records could not be written
inline constexpr int kNotADevice = 1213;       ///< the console mode given a name other than CON
inline constexpr int kWrongDirection = 1214;   ///< reading from a file unit, which is output only
inline constexpr int kLineTooLong = 1215;      ///< an input line beyond the longest one read
inline constexpr int kBrokenTemplate = 1240;   ///< a text that is no template
inline constexpr int kDescriptorMismatch = 1241;  ///< a data descriptor that does not fit its item
inline constexpr int kNoMemory = 2002;         ///< memory ran out
}  // namespace error_code

struct Failure {
  std::string message;
  int code = 0;
  int status = 0;  ///< 0 when the report shows none
  bool is_io = false;
  /// Why, for a developer (a broken template's fault); the report leaves it out.
  std::string detail;
};

/// "<kind text> error in file <unit name>", status = kind number.
Failure io_failure(IoKind kind, int code, std::string_view unit_name);

/// The kind of failure a system call's errno stands for (ENOSPC: device
/// full, EACCES: protected file, ...), the same for every unit and file.
IoKind io_kind_of_errno(int error);
Failure arithmetic_failure(ArithmeticFault fault);
/// "not enough memory": an allocation failed somewhere in the run.
Failure memory_failure();

/// The exact bytes of the failure report (without the end of the run).
std::string failure_report(const Failure& failure);

/// What every failure of the library travels as until run_program reports it.
class FailureError : public std::exception {
 public:
  explicit FailureError(Failure failure) : failure_(std::move(failure)) {}
  const Failure& failure() const { return failure_; }
  const char* what() const noexcept override { return failure_.message.c_str(); }

 private:
  Failure failure_;
};

[[noreturn]] void raise(Failure failure);
[[noreturn]] void raise(ArithmeticFault fault);

}  // namespace console
