// Substrates by name: a table of laminates read from a CSV file (one
// laminate a row: name, er, tand, the frequency they are stated at, the usual
// heights, a description). One file is shipped with the program and
// installed beside it under share/rfkit/tracecalc/; a user's own file is
// searched before it. Names match without regard to case, blanks, '-',
// '/' and '.', so FR4, fr-4 and "FR 4" are one laminate.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_fault.hpp"

namespace tracecalc {

struct Substrate {
  std::string name;
  double er = 0;
  double tand = 0;
  double f_GHz = 0;  ///< where er and tand are stated
  std::vector<double> heights_mm;
  std::string description;
};

/// A file that is no substrate table: the message names the file, the line
/// and what is wrong there.
class SubstrateFileError : public cli::FileFault {
 public:
  using cli::FileFault::FileFault;
};

/// Reads a table; `source` names it in messages. Lines starting with '#'
/// and blank lines are skipped; the first other line is the header.
std::vector<Substrate> read_substrates(std::istream& in, const std::string& source);
std::vector<Substrate> read_substrates_file(const std::filesystem::path& path);

/// The shipped table: share/rfkit/tracecalc/substrates.csv beside the
/// folder of the running program (bin/../share/...), in the build folder as
/// in an installation.
std::filesystem::path shipped_substrates_path();

/// The laminate of that name, or nullptr.
const Substrate* find_substrate(const std::vector<Substrate>& table, std::string_view name);

/// "FR4 (4.4, tand 0.02 at 1 GHz; 0.2 0.4 0.8 1.0 1.6 mm)": one line of help.
std::string substrate_line(const Substrate& substrate);

}  // namespace tracecalc
