// The peak resident memory of a stretch of a benchmark: the kernel's
// high-water mark of this process (VmHWM), reset before the stretch through
// /proc/self/clear_refs, so that each case reports its own peak.
#pragma once

#include <fstream>
#include <string>

namespace bench {

/// Starts a new high-water mark at the memory resident now.
inline void reset_peak_memory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

/// The high-water mark since the last reset, in MB (0 where unknown).
inline double peak_memory_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

}  // namespace bench
