// Appending a record to a file that several runs may write at once (a
// design record, a printer file): the record goes in one write, under an
// advisory lock (flock) on the file, so that records of concurrent runs
// follow each other whole and never interleave. A write cut short (a full
// disk, a file-size limit) is taken back: the file ends where it ended.
#pragma once

#include <string>
#include <string_view>

namespace safe_file {

/// Appends `bytes` to the regular file `path`, creating it when missing
/// (0666 less the umask). Returns "" when every byte is written, else the
/// reason in the user's terms: the system's message, or that the name is a
/// symbolic link (never followed) or not a regular file (never blocked on).
std::string append_record(const std::string& path, std::string_view bytes);

}  // namespace safe_file
