// The stored PNG encoder: its checksums against their published check
// values, and whole images read back by libpng, one stored block and many.
#include "programs/matchchart/display/stored_png.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "programs/matchchart/display/picture_test_support.hpp"

namespace matchchart::display {
namespace {

TEST(StoredPng, ChecksumsGiveTheirCheckValues) {
  EXPECT_EQ(png_crc32("123456789"), 0xCBF43926ul);  // the CRC-32 check value
  EXPECT_EQ(png_crc32(""), 0ul);
  EXPECT_EQ(adler32("Wikipedia"), 0x11E60398ul);   // the worked example of the Adler-32 article
  EXPECT_EQ(adler32(""), 1ul);
}

TEST(StoredPng, ImagesReadBackPixelForPixel) {
  struct Case {
    int width, height;
  };
  // 3 x 2 fits one block; 640 x 480 (307,680 bytes of rows) takes five.
  const Case kCases[] = {{3, 2}, {1, 1}, {256, 256}, {640, 480}};
  const auto folder = std::filesystem::temp_directory_path() / ("stored-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(c.width * c.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37 + i / 7) & 0xFF);
    const std::string png = stored_grey_png(pixels, c.width, c.height);
    const auto file = folder / "image.png";
    std::ofstream(file, std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
    png_uint_32 width = 0, height = 0;
    const std::vector<png_byte> decoded = testing_support::decode(file, &width, &height);
    EXPECT_EQ(width, static_cast<png_uint_32>(c.width));
    EXPECT_EQ(height, static_cast<png_uint_32>(c.height));
    EXPECT_EQ(decoded, pixels);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace matchchart::display
