// O_NOFOLLOW refuses a symbolic link at the last part of the name (the
// folders on the way may still be links: the user chose them); O_NONBLOCK
// keeps a FIFO without a reader from holding the program, and fstat then
// refuses anything that is not a regular file before a byte is written.
#include "programs/matchchart/display/append_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace matchchart::display {
namespace {

constexpr const char* kSymlink = "it is a symbolic link, which is not followed; remove it or start in another folder";
constexpr const char* kNotRegular = "it is not a regular file";

}  // namespace

std::string append_to_file(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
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
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      return std::strerror(error);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return std::strerror(errno);
  return "";
}

}  // namespace matchchart::display
