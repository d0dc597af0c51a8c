// How much memory a run may take before it starts: half the machine's
// memory unless the user sets a limit (--max-memory on the command line,
// CARMIX_MAX_MEMORY for the dialogue), and sizes written and read as the
// user sees them ("512 MB", "2G").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace carmix {

/// The machine's physical memory in bytes (0 where unknown).
std::uint64_t machine_memory();

/// Half the machine's memory, or CARMIX_MAX_MEMORY where that is set to a
/// size; 2^62 where neither is known.
std::uint64_t default_memory_limit();

/// "512MB", "2G", "1.5 GB", "300k", or a bare number of MB; nothing for
/// anything else or a size not above 0.
std::optional<std::uint64_t> parse_memory_size(std::string_view text);

/// "830 MB", "5.3 GB", "12 kB".
std::string memory_text(double bytes);

}  // namespace carmix
