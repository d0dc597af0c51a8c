// The report file is replaced, never rewritten in place: each report goes to
// a temporary file in the same folder (the suite's whole-file writer), which
// is flushed to disk and renamed over the report's name only when it is
// complete. A report cut short by a failure or a signal is removed, and the
// previous report stays as it was; a report name that is a symbolic link is
// replaced by the new file, one that is a folder, a device, a pipe or a
// write-protected file is left alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/failure.hpp"
#include "safe_file/whole_file.hpp"

namespace carmix {

class ReportFile {
 public:
  enum class Opening {
    Old,     ///< a previous report is there and will be replaced
    New,     ///< no previous report
    Failed,  ///< no report can be written (a folder of that name, a protected file or folder)
  };

  ReportFile(int unit, std::string name) : unit_(unit), name_(std::move(name)) {}
  ~ReportFile();  ///< removes an unfinished report
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  /// Connects the unit to a new temporary file for the report's records.
  /// The run holds a lock on it until it is renamed or removed: the mark
  /// that a live run is still writing it.
  Opening open();

  /// Removes the temporary files of carmix in the folder of `name`
  /// ("CARMIX.OUT.carmix-" and six characters, as open() makes them) that
  /// no live run holds and that are a few seconds old: left by runs killed
  /// before they could remove them. Returns the names removed.
  static std::vector<std::string> remove_stale(const std::string& name);

  /// Told of every listing line written to the report. Every so many lines
  /// (some 4 MB) the system is asked to start writing the report so far to
  /// the disk, without waiting for it: a long report then overlaps most of
  /// its writing with its formatting, and the sync at commit() has little
  /// left to wait for. Nothing is promised by it; commit() still syncs.
  void line_written() noexcept {
    if (++lines_since_writeback_ == kLinesPerWriteback) start_writeback();
  }

  /// Closes the unit and puts the complete report in place of the previous
  /// one. A failure raises the console failure, naming the report.
  void commit();

  /// Removes the unfinished report and raises `failure` as the report's own
  /// (a file failure then names the report, not its temporary file).
  [[noreturn]] void fail(const console::Failure& failure);

  /// Removes the unfinished report, if any.
  void discard() noexcept;

 private:
  int unit_;
  std::string name_;
  static constexpr unsigned kLinesPerWriteback = 1u << 16;

  void start_writeback() noexcept;

  /// The temporary file, kept open beside the unit's own descriptor of it
  /// to sync and rename it.
  std::optional<safe_file::WholeFile> file_;
  unsigned lines_since_writeback_ = 0;
};

}  // namespace carmix
