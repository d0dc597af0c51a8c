// The temporary file is made with mkstemp (a fresh name, never an existing
// file or link) and kept open beside the console unit that writes it, so it
// can be synced after the unit has closed it. The rename is the one step that
// makes the new report visible; the watched signals are held back around it.
#include "programs/carmix/report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "console/console.hpp"
#include "programs/carmix/interruption.hpp"

namespace carmix {

namespace {

/// The permissions a newly created file gets here.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

/// Makes the rename itself durable; a folder that cannot be synced (some
/// file systems refuse) still holds the renamed report.
void sync_folder(const std::string& name) {
  std::string folder = std::filesystem::path(name).parent_path().string();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

ReportFile::~ReportFile() { discard(); }

ReportFile::Opening ReportFile::open() {
  discard();
  struct stat previous {};
  bool exists = true;
  mode_t mode = new_file_mode();
  if (::lstat(name_.c_str(), &previous) != 0) {
    if (errno != ENOENT) return Opening::Failed;
    exists = false;
  } else if (S_ISREG(previous.st_mode)) {
    // A report the user has write-protected is left alone.
    if (::access(name_.c_str(), W_OK) != 0) return Opening::Failed;
    mode = previous.st_mode & 07777;
  } else if (!S_ISLNK(previous.st_mode)) {
    // A folder, a device or a pipe of that name is not a report to replace.
    return Opening::Failed;
  }

  std::vector<char> pattern(name_.begin(), name_.end());
  for (char c : std::string_view(".XXXXXX")) pattern.push_back(c);
  pattern.push_back('\0');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return Opening::Failed;
  (void)::fchmod(fd, mode);
  fd_ = fd;
  temporary_.assign(pattern.data());
  lines_since_writeback_ = 0;
  remove_on_interrupt(temporary_.c_str());

  if (console::open_unit(unit_, temporary_, console::OpenMode::NewFile, console::recovery) != 0) {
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
  if (fd_ >= 0) (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

void ReportFile::commit() {
  try {
    console::close_unit(unit_);
  } catch (const console::FailureError& error) {
    fail(error.failure());
  }
  if (::fsync(fd_) != 0)
    fail(console::io_failure(console::io_kind_of_errno(errno), console::error_code::kWriteFailed, name_));
  {
    InterruptsHeld held;
    // A signal that came during the pass has removed the file already.
    check_interrupt();
    if (::rename(temporary_.c_str(), name_.c_str()) != 0)
      fail(console::io_failure(console::io_kind_of_errno(errno), console::error_code::kWriteFailed, name_));
    remove_on_interrupt(nullptr);
    temporary_.clear();
  }
  ::close(fd_);
  fd_ = -1;
  sync_folder(name_);
}

void ReportFile::fail(const console::Failure& failure) {
  discard();
  if (!failure.is_io) console::raise(failure);
  console::raise(console::io_failure(static_cast<console::IoKind>(failure.status), failure.code, name_));
}

void ReportFile::discard() noexcept {
  if (!temporary_.empty()) {
    remove_on_interrupt(nullptr);
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace carmix
