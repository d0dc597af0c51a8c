// The temporary file is made with mkstemp (a fresh name, never an existing
// file or link) and kept open beside the console unit that writes it, so it
// can be synced after the unit has closed it. The rename is the one step that
// makes the new report visible; the watched signals are held back around it.
#include "programs/carmix/report_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string_view>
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

// A temporary report this young is left alone even when no run holds it:
// the moment between mkstemp and the lock that marks it as a live run's.
constexpr std::time_t kYoungestStale = 2;

/// "CARMIX.OUT.Ab3xYz" for "CARMIX.OUT": the name, a point and the six
/// characters mkstemp puts in place of XXXXXX.
bool is_temporary_of(std::string_view entry, std::string_view base) {
  if (entry.size() != base.size() + 7 || !entry.starts_with(base) || entry[base.size()] != '.') return false;
  for (char c : entry.substr(base.size() + 1)) {
    const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter_or_digit) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ReportFile::remove_stale(const std::string& name) {
  std::vector<std::string> removed;
  const std::filesystem::path path(name);
  std::string folder = path.parent_path().string();
  if (folder.empty()) folder = ".";
  const std::string base = path.filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return removed;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    if (is_temporary_of(entry->d_name, base)) candidates.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  const std::time_t now = std::time(nullptr);
  for (const std::string& entry : candidates) {
    const std::string full = folder == "." && path.parent_path().empty() ? entry : folder + "/" + entry;
    // Only a regular file of this user's, never through a link.
    const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                      now - info.st_mtime >= kYoungestStale;
    // A live run holds its lock until the file is renamed or removed.
    if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat still {};
      // The same file is still there under that name.
      if (::lstat(full.c_str(), &still) == 0 && still.st_ino == info.st_ino && still.st_dev == info.st_dev &&
          ::unlink(full.c_str()) == 0)
        removed.push_back(full);
    }
    ::close(fd);
  }
  return removed;
}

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
  // Without the lock (a file system that has none) the file only looks
  // stale to a later run sooner; nothing else depends on it.
  (void)::flock(fd, LOCK_EX | LOCK_NB);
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
