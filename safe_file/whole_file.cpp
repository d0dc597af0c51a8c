// The temporary keeps the target's permissions when it replaces a file (the
// usual 0666 less the umask otherwise) and holds a lock while it lives, the
// mark that a live run is writing it (see temporaries.hpp). The folder is
// synced after the rename, so that the new entry reaches the disk too.
#include "safe_file/whole_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "safe_file/temporaries.hpp"

namespace safe_file {
namespace {

/// The process's umask, read without changing it for other threads for
/// longer than the two calls take.
mode_t new_file_mode() {
  static std::mutex guard;
  std::lock_guard<std::mutex> lock(guard);
  const mode_t mask = ::umask(0077);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void sync_folder(const std::string& path) {
  const int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  (void)::fsync(folder);
  ::close(folder);
}

}  // namespace

std::string refusal(const std::string& path) {
  if (path.empty()) return "no file name";
  if (path.find('\0') != std::string::npos) return "a file name cannot hold a zero byte";
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return "";
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(info.st_mode)) return "it is not a regular file (a pipe, a device or a socket); it is left alone";
  // Write-protected for its owner, or for this user: the superuser may
  // write anything, yet a file its owner protected is still left alone.
  if ((info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)
    return "it is write-protected; it is left alone";
  return "";
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

WholeFile::WholeFile(std::string target, std::string_view program) : target_(std::move(target)) {
  const std::string refused = refusal(target_);
  if (!refused.empty()) throw WriteError(target_, refused);
  mode_t mode = new_file_mode();
  struct stat previous {};
  if (::lstat(target_.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) mode = previous.st_mode & 0777;

  std::string pattern = temporary_prefix(target_, program) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    const int error = errno;
    throw WriteError(target_, std::strerror(error), error);
  }
  temporary_.assign(name.data());
  register_temporary(temporary_);
  // Without the lock (a file system that has none) the file only looks
  // stale to a later run sooner; nothing else depends on it.
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
  (void)::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  if (::fchmod(fd_, mode) != 0) fail(std::strerror(errno), errno);
}

WholeFile::~WholeFile() { discard(); }

void WholeFile::discard() noexcept {
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    unregister_temporary(temporary_);
    temporary_.clear();
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void WholeFile::fail(const std::string& reason, int error) {
  discard();
  throw WriteError(target_, reason, error);
}

void WholeFile::write(std::string_view bytes) {
  if (fd_ < 0) fail("the file is already closed");
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(std::strerror(errno), errno);
    // A write that takes nothing (a full device that says so this way).
    if (n == 0) fail(std::strerror(ENOSPC), ENOSPC);
    written += static_cast<std::size_t>(n);
  }
}

void WholeFile::sync() {
  if (fd_ < 0) fail("the file is already closed");
  if (::fsync(fd_) != 0) fail(std::strerror(errno), errno);
}

void WholeFile::commit() {
  sync();
  // The target may have become something else since it was checked.
  const std::string refused = refusal(target_);
  if (!refused.empty()) fail(refused);
  // The temporary's name still leads to this very file: nothing planted in
  // its place is put at the target's name.
  struct stat own {}, named {};
  if (::fstat(fd_, &own) != 0 || ::lstat(temporary_.c_str(), &named) != 0 || own.st_ino != named.st_ino ||
      own.st_dev != named.st_dev) {
    // The name is no longer this file's: it is not removed.
    unregister_temporary(temporary_);
    temporary_.clear();
    fail("its temporary file " + std::string(named.st_ino != 0 ? "was replaced" : "was removed") +
         " while it was written; nothing is put in its place");
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(std::strerror(errno), errno);
  unregister_temporary(temporary_);
  temporary_.clear();
  // A swap between the check and the rename put a link (or anything but a
  // regular file) at the target's name: its name is taken away again (a
  // name, not what it leads to), and the write fails. A regular file that
  // is not this one is another run's, renamed in place just after this
  // one: the last rename wins, whole.
  struct stat placed {};
  if (::lstat(target_.c_str(), &placed) == 0 && !S_ISREG(placed.st_mode) &&
      (placed.st_ino != own.st_ino || placed.st_dev != own.st_dev)) {
    ::unlink(target_.c_str());
    fail("its temporary file was replaced while it was written; nothing is put in its place");
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw WriteError(target_, std::strerror(errno), errno);
  sync_folder(target_);
}

bool WholeFile::commit_if_free() {
  sync();
  // A rename that fails when any file has the name, so nothing is
  // replaced; where the file system has no such rename, a hard link and
  // then the temporary's name removed.
  bool renamed = false;
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    renamed = true;
  } else {
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) fail(std::strerror(errno), errno);
  }
#endif
  if (!renamed && ::link(temporary_.c_str(), target_.c_str()) == 0) {
    renamed = true;
    ::unlink(temporary_.c_str());
  } else if (!renamed) {
    if (errno == EEXIST) return false;
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) fail(std::strerror(errno), errno);
    // A file system without hard links (a web page's, some shared ones):
    // the name is looked at, then taken, which only a run at that very
    // moment could race.
    struct stat there {};
    if (::lstat(target_.c_str(), &there) == 0) return false;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(std::strerror(errno), errno);
  }
  unregister_temporary(temporary_);
  temporary_.clear();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw WriteError(target_, std::strerror(errno), errno);
  sync_folder(target_);
  return true;
}

void write_whole_file(const std::string& target, std::string_view bytes, std::string_view program) {
  WholeFile file(target, program);
  file.write(bytes);
  file.commit();
}

}  // namespace safe_file
