// The temporary name is the target's with six random characters after it
// ("chart.svg.a81XbQ"), made by mkstemp with O_EXCL, so no existing name is
// ever opened; rename(2) then replaces the target's directory entry, a
// symlink included, in one step. Parallel runs with one target each write
// their own temporary file, and the last rename wins whole.
#include "programs/matchchart/fit/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace matchchart {
namespace {

std::string reason(int error) { return std::strerror(error); }

/// The process's umask, read without changing it for other threads for
/// longer than the two calls take.
mode_t current_umask() {
  static std::mutex guard;
  std::lock_guard<std::mutex> lock(guard);
  mode_t mask = ::umask(0077);
  ::umask(mask);
  return mask;
}

/// The folder of `path` for fsync: "." for a bare name.
std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void write_whole_file(const std::string& path, std::string_view bytes) {
  if (path.empty()) throw WholeFileError("no file name");
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with its terminating zero
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw WholeFileError(reason(errno));
  const std::string temporary(name.data());
  auto fail = [&](const std::string& why) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw WholeFileError(why);
  };
  if (::fchmod(fd, 0666 & ~current_umask()) != 0) fail(reason(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? reason(errno) : "nothing written");
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail(reason(errno));
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    throw WholeFileError(reason(error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    throw WholeFileError(reason(error));
  }
  // The rename itself reaches the disk with the folder's entry.
  int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
}

}  // namespace matchchart
