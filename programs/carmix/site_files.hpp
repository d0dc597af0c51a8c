// A site's transmitters and receivers, read from CSV files with a header
// row: separated by commas or semicolons, with a decimal point or (where
// semicolons separate) a decimal comma, as the exports of wireless
// microphone planning tools come. Frequencies and bandwidths are read
// exactly, as whole millihertz; every fault names the file and the line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/file_fault.hpp"

namespace carmix {

struct Transmitter {
  std::string name;
  std::int64_t frequency = 0;  ///< millihertz
  std::int64_t bandwidth = 0;  ///< millihertz, the occupied width; 0 for a carrier
  std::string power;           ///< as written ("" when not given); carried along, not computed with
};

struct Receiver {
  std::string name;
  std::int64_t frequency = 0;  ///< millihertz
  std::int64_t bandwidth = 0;  ///< millihertz
};

/// A file that cannot be read as a site: "FILE:LINE: what is wrong".
class SiteFileError : public cli::FileFault {
 public:
  using cli::FileFault::FileFault;
};

/// Columns, found by their header (any case): name; frequency (freq, f);
/// bandwidth (bw, width); power. A header may name the unit of its column
/// ("Frequency (MHz)", "bandwidth_kHz"); without one a bare number is in MHz.
/// A value may carry its own unit ("200kHz"). A bare number beyond the
/// frequencies these programs are meant for is refused; one with its unit is
/// taken, and said in `notes` ("FILE:LINE: the frequency ...") when given.
std::vector<Transmitter> read_transmitters(const std::string& path, std::vector<std::string>* notes = nullptr);
/// The same for receivers; frequency and bandwidth are both needed.
std::vector<Receiver> read_receivers(const std::string& path, std::vector<std::string>* notes = nullptr);

/// The isolation between two transmitters, named as in the --tx file.
struct Isolation {
  std::string a;
  std::string b;
  double dB = 0;
};

/// Pairwise isolations: columns a, b (or from, to) and isolation (dB); a
/// pair holds both ways.
std::vector<Isolation> read_isolations(const std::string& path);

/// The largest number of rows a site file may have.
inline constexpr std::size_t kLargestSiteRows = 1'000'000;

}  // namespace carmix
