// O_NOFOLLOW refuses a symbolic link at the last part of the name (the
// folders on the way may still be links: the user chose them); O_NONBLOCK
// keeps a FIFO without a reader from holding the program, and fstat then
// refuses anything that is not a regular file before a byte is written.
#include "safe_file/record_append.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace safe_file {
namespace {

constexpr const char* kSymlink = "it is a symbolic link, which is not followed; remove it or start in another folder";
constexpr const char* kNotRegular = "it is not a regular file";

}  // namespace

std::string append_record(const std::string& path, std::string_view bytes) {
  if (path.empty()) return "no file name";
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    if (error == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return kSymlink;
    if (error == ENXIO) return kNotRegular;  // a FIFO nobody reads, a socket
    return std::strerror(error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return kNotRegular;
  }
  // Held until the file is closed; a file system without locks still gets
  // each record in one write.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  const off_t end = ::lseek(fd, 0, SEEK_END);
  ssize_t n;
  do n = ::write(fd, bytes.data(), bytes.size());
  while (n < 0 && errno == EINTR);
  std::string failure;
  if (n < 0) failure = std::strerror(errno);
  else if (static_cast<std::size_t>(n) != bytes.size()) {
    // The rest would fail for the reason the first part was cut: ask for it.
    const ssize_t more = ::write(fd, bytes.data() + n, bytes.size() - static_cast<std::size_t>(n));
    failure = std::strerror(more < 0 ? errno : ENOSPC);
  }
  if (!failure.empty() && n > 0 && end >= 0) (void)::ftruncate(fd, end);
  if (::close(fd) != 0 && failure.empty() && errno != EINTR) failure = std::strerror(errno);
  return failure;
}

}  // namespace safe_file
