// Line control and file records. A file's records gather in memory and go
// to the file in large writes; the file ends after the last record written
// when it is closed, also when it was longer before it was opened.
#include "console/channel.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace console {

namespace {

// File records are written once this many bytes have gathered.
constexpr std::size_t kFileBufferLimit = 1 << 16;

IoKind kind_of_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return IoKind::FileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder of that name cannot be written as a file
      return IoKind::ProtectedFile;
    case ETXTBSY:
    case EBUSY:
      return IoKind::FileInUse;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return IoKind::FileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return IoKind::DeviceFull;
    case EIO:
      return IoKind::HardData;
    case ENXIO:
    case ENODEV:
      return IoKind::DeviceOffline;
    default:
      return IoKind::FileSystem;
  }
}

}  // namespace

Channel Channel::file(std::string name, OpenMode mode) {
  if (name.empty() || name.find('\0') != std::string::npos)
    raise(io_failure(IoKind::FileName, error_code::kOpenFailed, name));
  int flags = O_WRONLY | O_CLOEXEC;
  if (mode == OpenMode::NewFile) flags |= O_CREAT | O_TRUNC;
  int fd = ::open(name.c_str(), flags, 0666);
  if (fd < 0) raise(io_failure(kind_of_errno(errno), error_code::kOpenFailed, name));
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
  other.fd_ = -1;
}

Channel& Channel::operator=(Channel&& other) noexcept {
  if (this != &other) {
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

void Channel::write_console_record(std::string& out, std::string_view record, bool first_after_read) {
  if (record.empty()) record = " ";  // an empty record is one blank
  // Every record starts with its control character: records never share a
  // line position, so each one's line advance is chosen afresh.
  char control = record.front();
  record.remove_prefix(1);
  if (first_after_read && control == ' ') {
    // The line end the user typed already moved the cursor.
  } else if (first_after_read && control == '0') {
    out += "\r\n";
  } else if (control == '+') {
    out += '\r';
  } else if (control == '0') {
    out += "\r\n\n";
  } else if (control == '1') {
    out += "\r\n\f\b \r";
  } else {
    out += "\r\n";
  }
  out += record;
  line_pending_ = true;
}

void Channel::end_line_for_input(std::string& out) {
  out += "\r\n";
  line_pending_ = false;
}

void Channel::end_pending_line(std::string& out) {
  if (line_pending_) out += "\r\n";
  line_pending_ = false;
}

void Channel::write_file_record(std::string_view record) {
  if (record.empty()) record = " ";
  file_buffer_ += record;
  file_buffer_ += "\r\n";
  if (file_buffer_.size() >= kFileBufferLimit) flush();
}

void Channel::flush() {
  std::size_t done = 0;
  while (done < file_buffer_.size()) {
    ssize_t n = ::write(fd_, file_buffer_.data() + done, file_buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : ENOSPC;
      file_buffer_.erase(0, done);
      raise(io_failure(kind_of_errno(error), error_code::kWriteFailed, name_));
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
    off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= 0 && ::ftruncate(fd_, end) != 0) {
      int error = errno;
      release();
      raise(io_failure(kind_of_errno(error), error_code::kWriteFailed, name_));
    }
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR)
    raise(io_failure(kind_of_errno(errno), error_code::kWriteFailed, name_));
}

}  // namespace console
