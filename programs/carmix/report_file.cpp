// The temporary file is made by the whole-file writer (mkstemp: a fresh
// name, never an existing file or link) and the console unit writes it
// through a copy of that very descriptor: the file is never opened again by
// name, so nothing planted at its name meanwhile is written. The rename is
// the one step that makes the new report visible; the watched signals are
// held back around it.
#include "programs/carmix/report_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "console/console.hpp"
#include "programs/carmix/interruption.hpp"
#include "safe_file/temporaries.hpp"

namespace carmix {

namespace {

constexpr const char* kProgram = "carmix";

[[noreturn]] void raise_write_failure(const safe_file::WriteError& error, const std::string& name) {
  const int code = error.error() != 0 ? error.error() : EIO;
  console::raise(console::io_failure(console::io_kind_of_errno(code), console::error_code::kWriteFailed, name));
}

}  // namespace

std::vector<std::string> ReportFile::remove_stale(const std::string& name) {
  return safe_file::remove_stale(std::filesystem::path(name).parent_path().string(), kProgram);
}

ReportFile::~ReportFile() { discard(); }

ReportFile::Opening ReportFile::open() {
  discard();
  std::error_code ignored;
  const bool exists = std::filesystem::symlink_status(name_, ignored).type() != std::filesystem::file_type::not_found;
  try {
    file_.emplace(name_, kProgram);
  } catch (const safe_file::WriteError&) {
    // A folder, a device, a pipe or a protected file of that name, or a
    // folder where no file can be made: no report to write.
    return Opening::Failed;
  }
  lines_since_writeback_ = 0;
  remove_on_interrupt(file_->temporary().c_str());
  const int fd = ::fcntl(file_->descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0 || console::open_unit_on_descriptor(unit_, name_, fd, console::recovery) != 0) {
    if (fd >= 0) ::close(fd);
    discard();
    return Opening::Failed;
  }
  return exists ? Opening::Old : Opening::New;
}

void ReportFile::start_writeback() noexcept {
  lines_since_writeback_ = 0;
#if defined(__linux__)
  // A failure here (a file system without it, say) only leaves more for
  // the sync at the end, which reports any write error.
  if (file_) (void)::sync_file_range(file_->descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void ReportFile::commit() {
  try {
    console::close_unit(unit_);
  } catch (const console::FailureError& error) {
    fail(error.failure());
  }
  try {
    // The long wait for the disk comes before the signals are held.
    file_->sync();
    InterruptsHeld held;
    // A signal that came during the pass has removed the file already.
    check_interrupt();
    file_->commit();
    remove_on_interrupt(nullptr);
  } catch (const safe_file::WriteError& error) {
    remove_on_interrupt(nullptr);
    file_.reset();
    raise_write_failure(error, name_);
  }
  file_.reset();
}

void ReportFile::fail(const console::Failure& failure) {
  discard();
  if (!failure.is_io) console::raise(failure);
  console::raise(console::io_failure(static_cast<console::IoKind>(failure.status), failure.code, name_));
}

void ReportFile::discard() noexcept {
  if (file_) {
    remove_on_interrupt(nullptr);
    file_.reset();
  }
}

}  // namespace carmix
