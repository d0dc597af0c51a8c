// Screen dumps through libpng's simplified writing interface, which reports
// its failures as values (no longjmp through our frames). The image is
// written whole to a temporary file, which takes its name only when no
// file has it, so two dumps can never write the same name.
#include "programs/matchchart/display/png_dump.hpp"

// Without libpng (the web build) the image is stored uncompressed.
#if __has_include(<png.h>)
#include <png.h>
#else
#include "programs/matchchart/display/stored_png.hpp"
#endif

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "safe_file/whole_file.hpp"

namespace matchchart::display {

namespace {

constexpr unsigned char kInk = 0;
constexpr unsigned char kPaper = 255;

std::vector<unsigned char> dump_pixels(const PixelPlane& plane) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kDumpWidth) * kDumpHeight, kPaper);
  for (int row = 0; row < kDumpHeight; ++row) {
    const int y = dump_screen_row(row);
    unsigned char* line = pixels.data() + static_cast<std::size_t>(row) * kDumpWidth;
    for (int x = 0; x < kDumpWidth; ++x) {
      if (plane.get(x, y)) line[x] = kInk;
    }
  }
  return pixels;
}

// The PNG's bytes; an empty string and what went wrong on failure.
std::string png_bytes(const PixelPlane& plane, std::string& error) {
#if !__has_include(<png.h>)
  (void)error;
  return stored_grey_png(dump_pixels(plane), kDumpWidth, kDumpHeight);
#else
  const std::vector<unsigned char> pixels = dump_pixels(plane);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kDumpWidth;
  image.height = kDumpHeight;
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // First the size, then the bytes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), kDumpWidth, nullptr) != 0) {
    std::string bytes(size, '\0');
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), kDumpWidth, nullptr) != 0) {
      bytes.resize(size);
      return bytes;
    }
  }
  error = image.message[0] != '\0' ? image.message : "cannot encode the image";
  png_image_free(&image);
  return {};
#endif
}

}  // namespace

int dump_screen_row(int image_row) { return (5 * image_row + 4) / 12; }

std::string dump_file_name(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "MATCHCHART-%03d.png", n);
  return name;
}

DumpResult dump_screen(const PixelPlane& plane, const std::filesystem::path& folder) {
  std::string error;
  const std::string bytes = png_bytes(plane, error);
  if (!error.empty()) return {{}, dump_file_name(1) + ": " + error};
  // The image goes whole into a temporary file, which then takes the first
  // free name: a dump cut short by a kill is never left under a dump's name.
  std::optional<safe_file::WholeFile> file;
  for (int n = 1; n <= kLastDumpNumber; ++n) {
    const std::string name = dump_file_name(n);
    const std::string path = (folder / name).string();
    std::error_code ignored;
    if (std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found) continue;
    try {
      if (!file) {
        file.emplace(path, "matchchart");
        file->write(bytes);
      } else {
        file->retarget(path);
      }
      if (file->commit_if_free()) return {name, {}};
    } catch (const safe_file::WriteError& e) {
      return {{}, name + ": " + e.reason()};
    }
  }
  return {{}, "no free name from " + dump_file_name(1) + " to " + dump_file_name(kLastDumpNumber)};
}

}  // namespace matchchart::display
