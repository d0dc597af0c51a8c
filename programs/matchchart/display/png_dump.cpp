// Screen dumps through libpng's simplified writing interface, which reports
// its failures as values (no longjmp through our frames). The file is
// created exclusively, so two dumps can never write the same name.
#include "programs/matchchart/display/png_dump.hpp"

// Without libpng (the web build) the image is stored uncompressed.
#if __has_include(<png.h>)
#include <png.h>
#else
#include "programs/matchchart/display/stored_png.hpp"
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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

// Writes the PNG to an open file; returns an empty string or what went wrong.
std::string write_png(std::FILE* file, const PixelPlane& plane) {
#if !__has_include(<png.h>)
  const std::string png = stored_grey_png(dump_pixels(plane), kDumpWidth, kDumpHeight);
  if (std::fwrite(png.data(), 1, png.size(), file) != png.size() || std::fflush(file) != 0)
    return std::strerror(errno);
  return {};
#else
  const std::vector<unsigned char> pixels = dump_pixels(plane);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kDumpWidth;
  image.height = kDumpHeight;
  image.format = PNG_FORMAT_GRAY;
  if (png_image_write_to_stdio(&image, file, 0, pixels.data(), kDumpWidth, nullptr) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    return message.empty() ? "cannot encode the image" : message;
  }
  if (std::fflush(file) != 0 || std::ferror(file) != 0) return std::strerror(errno);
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
  for (int n = 1; n <= kLastDumpNumber; ++n) {
    const std::string name = dump_file_name(n);
    const std::filesystem::path path = folder / name;
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
      if (errno == EEXIST) continue;
      return {{}, name + ": " + std::strerror(errno)};
    }
    std::string error = write_png(file, plane);
    if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
    if (!error.empty()) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      return {{}, name + ": " + error};
    }
    return {name, {}};
  }
  return {{}, "no free name from " + dump_file_name(1) + " to " + dump_file_name(kLastDumpNumber)};
}

}  // namespace matchchart::display
