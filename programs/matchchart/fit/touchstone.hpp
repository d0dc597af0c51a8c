// A one-port Touchstone file (version 1, and version 2 with its one-port
// keywords) read into the impedance of the load at each of its frequencies.
// A file is read whole or refused whole: every broken rule is a
// TouchstoneError naming the file, the line and what is wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_fault.hpp"
#include "portable_math/complex.hpp"
#include "programs/matchchart/load_point.hpp"

namespace matchchart {

using Complex = portable_math::Complex;

/// "dut.s1p:14: frequency 433.0 MHz not above the previous 435.0 MHz"
class TouchstoneError : public cli::FileFault {
 public:
  using cli::FileFault::FileFault;
};

enum class TouchstoneParameter { S, Y, Z };
enum class TouchstoneFormat { MA, DB, RI };

/// One frequency of the file: the value as written, taken as a complex number
/// of its parameter (MA and DB turned into real and imaginary parts; Y and Z
/// of a version 1 file still normalised to the reference), and the load
/// impedance it stands for, worked once as the file is read.
struct TouchstoneSample {
  double F = 0;  ///< MHz
  Complex value;
  Complex Z;  ///< ohms
  int line = 0;            ///< where the sample begins in the file
};

struct TouchstoneData {
  std::string name;  ///< as given, for messages
  int version = 1;
  TouchstoneParameter parameter = TouchstoneParameter::S;
  TouchstoneFormat format = TouchstoneFormat::MA;
  double reference = 50;  ///< ohms
  std::vector<TouchstoneSample> samples;  ///< frequencies strictly increasing
};

/// Reads the text of a file named `name`. Throws TouchstoneError.
TouchstoneData parse_touchstone(std::string_view text, const std::string& name);
/// Reads the file at `path`. Throws TouchstoneError (also when it cannot be read).
TouchstoneData read_touchstone(const std::string& path);

/// The impedance at `F` MHz in ohms, interpolated linearly in the real and
/// imaginary parts of the file's parameter. Throws TouchstoneError outside the
/// range, or where the interpolated value has no finite impedance.
Complex impedance_at(const TouchstoneData& data, double F);

/// The points a load entry takes from a file: at the frequencies `at` (when
/// not empty), else `count` frequencies spread evenly over the file's range
/// (when not 0), else every sample of a file of at most `limit` samples;
/// each in the 32-bit values the load entry holds.
std::vector<LoadPoint> select_load_points(const TouchstoneData& data, const std::vector<double>& at,
                                          int count, std::size_t limit = kMostLoadPoints);

/// A number as a reader expects it: shortest round trip, with ".0" when it
/// would otherwise read as a whole number ("433.0", "0.5", "1e+30").
std::string message_number(double value);

}  // namespace matchchart
