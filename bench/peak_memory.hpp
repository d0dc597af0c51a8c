// The peak resident memory of a stretch of a benchmark: the kernel's
// high-water mark of this process (VmHWM), reset before the stretch through
// /proc/self/clear_refs, so that each case reports its own peak.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

/// A field of /proc/self/status in MB (0 where there is none).
inline double status_mb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024.0;
  return 0;
}

/// Starts a new high-water mark at the memory resident now, the memory
/// freed before handed back first; returns that.
inline double reset_peak_memory() {
  malloc_trim(0);
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  return status_mb("VmRSS:");
}

/// The high-water mark since the last reset, in MB.
inline double peak_memory_mb() { return status_mb("VmHWM:"); }

}  // namespace bench
