// The stages of a cascade as the user writes them: one stage per text
// "name,gain,nf[,iip3[,p1db]]" (gain and noise figure in dB, intercept and
// compression in dBm, both at the stage's input), from repeated options or
// from a CSV file of such rows. A passive stage may stop after its gain.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/file_fault.hpp"
#include "programs/twotone/cascade.hpp"

namespace twotone {

/// A stage text that cannot be read; the message says where ("--stage
/// 'LNA,18': ...") and what is wrong.
class StageListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A file of stages that cannot be read: "stages.csv:3: what is wrong".
class StageFileError : public cli::FileFault {
 public:
  using cli::FileFault::FileFault;
};

/// The most stages a chain may have, and the longest line of a file.
inline constexpr std::size_t kMaxStages = 10000;
inline constexpr std::size_t kMaxLineBytes = 4096;

/// One stage from its fields; `where` leads every message ("--stage
/// 'LNA,18'").
Stage parse_stage(std::string_view text, const std::string& where);

/// The stages of a CSV file, one a row; blank lines and lines starting with
/// '#' are skipped, and a first row whose first field is "name" is a header.
/// Throws StageFileError.
std::vector<Stage> read_stage_file(const std::string& path);

}  // namespace twotone
