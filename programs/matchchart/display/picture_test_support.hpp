// Helpers shared by the picture tests: decoding a dump written by the
// program, and the pixels of the point marker drawn around a point.
#pragma once

#include <png.h>

#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace matchchart::display::testing_support {

/// The grey pixels of a PNG file, row by row; empty when it cannot be read.
inline std::vector<png_byte> decode(const std::filesystem::path& file, png_uint_32* width,
                                    png_uint_32* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  *width = image.width;
  *height = image.height;
  return pixels;
}

/// The pixels of the point marker drawn around (x, y): a plus of 5 x 9
/// pixels and the four diagonal neighbours.
inline std::vector<std::pair<int, int>> marker_pixels(int x, int y) {
  std::vector<std::pair<int, int>> pixels;
  for (int d = -2; d <= 2; ++d) pixels.emplace_back(x, y + d);
  for (int d = -4; d <= 4; ++d) pixels.emplace_back(x + d, y);
  for (const auto& [dx, dy] : {std::pair{1, -1}, {-1, 1}, {-1, -1}, {1, 1}}) {
    pixels.emplace_back(x + dx, y + dy);
  }
  return pixels;
}

}  // namespace matchchart::display::testing_support
