// Line control and file records. A file's records gather in memory and go
// to the file in large writes; the file ends after the last record written
// when it is closed, also when it was longer before it was opened.
#include "console/channel.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace console {

Channel Channel::file(std::string name, OpenMode mode) {
  // A NUL inside the name would end it early at c_str(), and open would then act on a different
  // file than the one named.
  if (name.empty() || name.find('\0') != std::string::npos)
    raise(io_failure(IoKind::FileName, error_code::kOpenFailed, name));
  int flags = O_WRONLY | O_CLOEXEC;
  // In the other mode a missing file is a failure, and old bytes stay in place until they are
  // overwritten or close() cuts them off.
  if (mode == OpenMode::NewFile) flags |= O_CREAT | O_TRUNC;
  int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) raise(io_failure(io_kind_of_errno(errno), error_code::kOpenFailed, name));
  Channel channel(Kind::File, std::move(name));
  channel.fd_ = fd;
  return channel;
}

Channel Channel::file_descriptor(std::string name, int fd) {
  if (fd < 0) raise(io_failure(IoKind::FileName, error_code::kOpenFailed, name));
  Channel channel(Kind::File, std::move(name));
  channel.fd_ = fd;
  return channel;
}

Channel::Channel(Channel&& other) noexcept
    : kind_(other.kind_),
      name_(std::move(other.name_)),
      line_pending_(other.line_pending_),
      fd_(other.fd_),
      file_buffer_(std::move(other.file_buffer_)) {
  // Only one channel may own the descriptor; otherwise the destructor of the moved-from one would
  // close it here too.
  other.fd_ = -1;
}

Channel& Channel::operator=(Channel&& other) noexcept {
  if (this != &other) {
    // Records still gathered for the old file are dropped, since release() closes without
    // flushing.
    release();
    kind_ = other.kind_;
    name_ = std::move(other.name_);
    line_pending_ = other.line_pending_;
    fd_ = other.fd_;
    file_buffer_ = std::move(other.file_buffer_);
    other.fd_ = -1;
  }
  return *this;
}

Channel::~Channel() { release(); }

void Channel::release() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Channel::end_line_for_input(ByteBuffer& out) {
  out.append("\r\n");
  line_pending_ = false;
}

void Channel::end_pending_line(ByteBuffer& out) {
  if (line_pending_) out.append("\r\n");
  line_pending_ = false;
}

void Channel::flush() {
  std::size_t done = 0;
  while (done < file_buffer_.size()) {
    ssize_t n = ::write(fd_, file_buffer_.data() + done, file_buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      int error = n < 0 ? errno : ENOSPC;
      // Keeps only the unwritten bytes: with 100 gathered and 60 written, the last 40 stay.
      file_buffer_.drop_front(done);
      raise(io_failure(io_kind_of_errno(error), error_code::kWriteFailed, name_));
    }
    done += static_cast<std::size_t>(n);
  }
  file_buffer_.clear();
}

void Channel::close() {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (...) {
    release();
    throw;
  }
  // A file that was longer before ends after the last record written now.
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    // After the flush the position is the end of the last record: 120 bytes written from the start
    // over a 500-byte file leave 120.
    off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= 0 && ::ftruncate(fd_, end) != 0) {
      int error = errno;
      release();
      raise(io_failure(io_kind_of_errno(error), error_code::kWriteFailed, name_));
    }
  }
  // Forgetting the descriptor before closing keeps the destructor from closing that number again
  // after a failure.
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR)
    raise(io_failure(io_kind_of_errno(errno), error_code::kWriteFailed, name_));
}

}  // namespace console
