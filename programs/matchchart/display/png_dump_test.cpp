// Tests of the screen dumps: a dump decoded with libpng matches the plane
// pixel for pixel at 2.4 image rows per screen row; names count up past
// files already there; a dump that cannot be written says why and leaves
// nothing.
#include "programs/matchchart/display/png_dump.hpp"

#include <png.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "programs/matchchart/display/picture_test_support.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "programs/matchchart/display/graphics.hpp"
#include "tests/temporary_folder.hpp"

namespace matchchart::display {
namespace {

using display::testing_support::decode;

namespace fs = std::filesystem;

class PngDumpTest : public test_support::TemporaryFolderTest {};

std::string file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DumpRows, ScreenRowsOfImageRows) {
  // floor(2.4 y) ... floor(2.4 (y + 1)) - 1: rows 0-1, 2-3, 4-6, 7-8, 9-11, ...
  struct Case {
    int image_row, screen_row;
  };
  const Case kCases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3},
                         {9, 4}, {11, 4}, {12, 5}, {476, 198}, {477, 199}, {479, 199}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.image_row);
    EXPECT_EQ(dump_screen_row(c.image_row), c.screen_row);
  }
}

TEST_F(PngDumpTest, DecodedDumpMatchesThePlane) {
  PixelPlane plane;
  Pen pen;
  draw_circle(plane, pen, 320, 100, 217);
  draw_line(plane, pen, 103, 100, 537, 100);
  set_pixel(plane, pen, 0, 0);
  set_pixel(plane, pen, 639, 199);
  set_pixel(plane, pen, 5, 2);

  const DumpResult result = dump_screen(plane, folder_);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.file_name, "MATCHCHART-001.png");

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<png_byte> pixels = decode(folder_ / "MATCHCHART-001.png", &width, &height);
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 480u);
  ASSERT_EQ(pixels.size(), 640u * 480u);
  for (int y = 0; y < 200; ++y) {
    // Screen row y fills image rows floor(2.4 y) to floor(2.4 (y + 1)) - 1.
    for (int row = 12 * y / 5; row < 12 * (y + 1) / 5; ++row) {
      for (int x = 0; x < 640; ++x) {
        const png_byte expected = plane.get(x, y) ? 0 : 255;
        ASSERT_EQ(pixels[static_cast<std::size_t>(row) * 640 + x], expected)
            << "image " << x << "," << row << " screen row " << y;
      }
    }
  }
  // The pixel at screen row 2 shows on image rows 4, 5 and 6 only.
  EXPECT_EQ(pixels[3 * 640 + 5], 255);
  EXPECT_EQ(pixels[4 * 640 + 5], 0);
  EXPECT_EQ(pixels[6 * 640 + 5], 0);
  EXPECT_EQ(pixels[7 * 640 + 5], 255);
}

TEST_F(PngDumpTest, NextFreeNumber) {
  PixelPlane plane;
  plane.set(1, 1);
  std::ofstream(folder_ / "MATCHCHART-002.png") << "keep";
  fs::create_directory(folder_ / "MATCHCHART-003.png");

  const char* const kExpected[] = {"MATCHCHART-001.png", "MATCHCHART-004.png",
                                   "MATCHCHART-005.png"};
  for (const char* expected : kExpected) {
    SCOPED_TRACE(expected);
    const DumpResult result = dump_screen(plane, folder_);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.file_name, expected);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    EXPECT_EQ(decode(folder_ / expected, &width, &height).size(), 640u * 480u);
  }
  EXPECT_EQ(file_text(folder_ / "MATCHCHART-002.png"), "keep");
  EXPECT_EQ(dump_file_name(12), "MATCHCHART-012.png");
  EXPECT_EQ(dump_file_name(999), "MATCHCHART-999.png");
}

TEST_F(PngDumpTest, FailuresAreReported) {
  PixelPlane plane;
  const DumpResult missing = dump_screen(plane, folder_ / "no-such-folder");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "MATCHCHART-001.png: No such file or directory");
  EXPECT_EQ(missing.file_name, "");

  // A folder whose every name is taken.
  for (int n = 1; n <= kLastDumpNumber; ++n) std::ofstream(folder_ / dump_file_name(n));
  const DumpResult full = dump_screen(plane, folder_);
  EXPECT_FALSE(full.ok());
  EXPECT_EQ(full.error, "no free name from MATCHCHART-001.png to MATCHCHART-999.png");
  EXPECT_EQ(file_text(folder_ / "MATCHCHART-001.png"), "");
}

}  // namespace
}  // namespace matchchart::display
