// Screen dumps: the plane as a 640 x 480 grey PNG (black on white) so that
// circles look round; screen row y fills image rows floor(2.4 y) ...
// floor(2.4 (y + 1)) - 1. A dump takes the first free name MATCHCHART-001.png,
// -002, ... in its folder, never replaces a file, and leaves none on failure.
#pragma once

#include <filesystem>
#include <string>

#include "programs/matchchart/display/pixels.hpp"

namespace matchchart::display {

inline constexpr int kDumpWidth = 640;
inline constexpr int kDumpHeight = 480;
/// Dumps are numbered 1 ... kLastDumpNumber.
inline constexpr int kLastDumpNumber = 999;

/// The screen row (0 ... 199) that image row 0 ... 479 of a dump shows.
int dump_screen_row(int image_row);

/// The file name of dump number n: "MATCHCHART-001.png" for 1.
std::string dump_file_name(int n);

/// The outcome of a dump: the name written, or why nothing was written.
struct DumpResult {
  std::string file_name;  ///< the name in the folder; empty when none was written
  std::string error;      ///< empty on success, else e.g. "MATCHCHART-001.png: Permission denied"

  bool ok() const { return error.empty(); }
};

/// Writes the plane as the next free dump in `folder`.
DumpResult dump_screen(const PixelPlane& plane, const std::filesystem::path& folder);

}  // namespace matchchart::display
