// The one way the suite writes a file: whole or not at all. The bytes go to
// a fresh temporary file beside the target, made by mkstemp and used only
// through the descriptor it returns (never opened again by name), synced to
// the disk and renamed over the target. A target that exists and is not a
// regular file (a folder, a FIFO, a device) or is write-protected is left
// alone and refused; a symbolic link at the target's name is itself
// replaced, never written through.
#pragma once

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace safe_file {

/// A file that cannot be written: what() is "PATH: reason".
class WriteError : public std::runtime_error {
 public:
  WriteError(const std::string& path, const std::string& reason, int error = 0)
      : std::runtime_error(path + ": " + reason), path_(path), reason_(reason), error_(error) {}
  const std::string& path() const { return path_; }
  /// "No space left on device", "it is not a regular file; it is left alone"
  const std::string& reason() const { return reason_; }
  /// The system's error number, 0 when the refusal is the suite's own.
  int error() const { return error_; }

 private:
  std::string path_;
  std::string reason_;
  int error_;
};

/// "" when `path` may be replaced: missing, a symbolic link, or a regular
/// file that is not write-protected; else why it is left alone.
std::string refusal(const std::string& path);

/// True when both names lead to one existing file (a link or another
/// spelling included).
bool same_file(const std::string& a, const std::string& b);

class WholeFile {
 public:
  /// Refuses the target (refusal) or makes its temporary file
  /// "<target>.<program>-XXXXXX". Throws WriteError naming the target.
  WholeFile(std::string target, std::string_view program);
  ~WholeFile();  ///< removes the temporary file unless committed
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }
  /// The temporary file, open for writing; stays this object's.
  int descriptor() const { return fd_; }

  /// Writes every byte or throws WriteError (the temporary then removed).
  void write(std::string_view bytes);
  /// Waits until the bytes written are on the disk. Throws WriteError.
  void sync();
  /// Syncs the file and renames it over the target. Throws WriteError.
  void commit();
  /// The same, but only while no file has the target's name: false (the
  /// temporary kept, for another name) when one has. Throws WriteError.
  bool commit_if_free();
  /// Names another target for commit_if_free (the next free number).
  void retarget(std::string target) { target_ = std::move(target); }
  /// Removes the temporary file, if any.
  void discard() noexcept;

  /// Throws WriteError naming the target, after removing the temporary.
  [[noreturn]] void fail(const std::string& reason, int error = 0);

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

/// WholeFile, write, commit.
void write_whole_file(const std::string& target, std::string_view bytes, std::string_view program);

}  // namespace safe_file
