// The machine's memory from sysconf; sizes in powers of 1024, as the
// system's tools show them.
#include "programs/carmix/memory_limit.hpp"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace carmix {

std::uint64_t machine_memory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return 0;
  // Both factors are widened first, so that the product does not overflow where long has 32 bits.
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
}

std::uint64_t default_memory_limit() {
  // A value that does not parse is passed over without a message, and half the machine's memory
  // applies.
  if (const char* set = std::getenv("CARMIX_MAX_MEMORY")) {
    if (const auto size = parse_memory_size(set)) return *size;
  }
  const std::uint64_t machine = machine_memory();
  return machine > 0 ? machine / 2 : std::uint64_t{1} << 62;
}

std::optional<std::uint64_t> parse_memory_size(std::string_view text) {
  std::string number;
  std::size_t at = 0;
  while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'))
    number += text[at++];
  while (at < text.size() && text[at] == ' ') ++at;
  std::string unit;
  // Whatever follows the number and its spaces counts as the unit, so trailing spaces or a second
  // number make the whole text no size.
  for (; at < text.size(); ++at) unit += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
  if (number.empty() || number.size() > 20 || number.find('.') != number.rfind('.')) return std::nullopt;
  double scale = 0;
  if (unit.empty() || unit == "M" || unit == "MB" || unit == "MIB") scale = 1024.0 * 1024;
  else if (unit == "K" || unit == "KB" || unit == "KIB") scale = 1024.0;
  else if (unit == "G" || unit == "GB" || unit == "GIB") scale = 1024.0 * 1024 * 1024;
  else if (unit == "T" || unit == "TB" || unit == "TIB") scale = 1024.0 * 1024 * 1024 * 1024;
  else if (unit == "B") scale = 1;
  else return std::nullopt;
  const double bytes = std::strtod(number.c_str(), nullptr) * scale;
  // A lone point passes the checks above but reads as 0 and is refused here; the upper bound keeps
  // the conversion to 64 bits in range.
  if (!(bytes >= 1) || bytes > 0x1p62) return std::nullopt;
  return static_cast<std::uint64_t>(bytes);
}

std::string memory_text(double bytes) {
  const char* units[] = {"bytes", "kB", "MB", "GB", "TB", "PB"};
  int u = 0;
  while (bytes >= 1024 && u < 5) {
    bytes /= 1024;
    ++u;
  }
  char text[48];
  // One decimal is kept only below 10 of a unit above bytes: 1536 gives "1.5 kB", 10240 gives "10
  // kB".
  std::snprintf(text, sizeof text, bytes < 10 && u > 0 ? "%.1f %s" : "%.0f %s", bytes, units[u]);
  return text;
}

}  // namespace carmix
