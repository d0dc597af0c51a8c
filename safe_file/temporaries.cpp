// The list of live temporaries is a fixed table of names, so that a signal
// handler can walk it without allocating: a slot is filled before it is
// marked used, and cleared after it is marked free.
#include "safe_file/temporaries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>

namespace safe_file {
namespace {

constexpr int kSlots = 16;
constexpr std::size_t kLongestName = 4096;

struct Slot {
  std::atomic<bool> used{false};
  char path[kLongestName];
};
Slot slots[kSlots];
std::mutex slot_guard;

// A temporary this young is left alone even when no run holds its lock:
// the moment between mkstemp and the lock that marks it as a live run's.
constexpr std::time_t kYoungestStale = 2;

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

/// "chart.svg.matchchart-a81XbQ" for program "matchchart".
bool is_temporary_of(std::string_view entry, std::string_view program) {
  const std::string marker = "." + std::string(program) + "-";
  if (entry.size() < marker.size() + 7) return false;
  const std::size_t at = entry.size() - 6 - marker.size();
  if (entry.substr(at, marker.size()) != marker) return false;
  for (char c : entry.substr(entry.size() - 6))
    if (!is_letter_or_digit(c)) return false;
  return true;
}

}  // namespace

std::string temporary_prefix(const std::string& target, std::string_view program) {
  return target + "." + std::string(program) + "-";
}

bool register_temporary(const std::string& path) {
  if (path.size() >= kLongestName) return false;
  std::lock_guard<std::mutex> lock(slot_guard);
  for (Slot& slot : slots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true);
    return true;
  }
  return false;
}

void unregister_temporary(const std::string& path) {
  std::lock_guard<std::mutex> lock(slot_guard);
  for (Slot& slot : slots) {
    if (slot.used.load() && path == slot.path) {
      slot.used.store(false);
      return;
    }
  }
}

void remove_temporaries_now() noexcept {
  for (Slot& slot : slots) {
    if (slot.used.load()) {
      ::unlink(slot.path);
      slot.used.store(false);
    }
  }
}

std::vector<std::string> remove_stale(const std::string& folder, std::string_view program) {
  std::vector<std::string> removed;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return removed;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir))
    if (is_temporary_of(entry->d_name, program)) candidates.emplace_back(entry->d_name);
  ::closedir(dir);
  const std::time_t now = std::time(nullptr);
  for (const std::string& entry : candidates) {
    const std::string full = folder.empty() ? entry : folder + "/" + entry;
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

void remove_stale_and_tell(const std::string& folder, std::string_view program) {
  for (const std::string& name : remove_stale(folder, program)) {
    const std::string note =
        std::string(program) + ": removed " + name + ", a temporary file left by a run that ended\n";
    (void)!::write(2, note.data(), note.size());
  }
}

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace safe_file
