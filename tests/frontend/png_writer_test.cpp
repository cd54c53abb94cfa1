/*
 * Round-trips a small image through WritePng and ReadPng by way of the temp folder, then checks
 * two kinds of refusal: pixels that do not fit the stated size, and a path that cannot be written.
 * Both report through the same error string, which has to name the size or path at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/PngFile.h"
#include "frontend/PngWriter.h"

namespace {

std::filesystem::path TempFile(const char* name) { return std::filesystem::temp_directory_path() / name; }

TEST(PngWriter, WritesAnImageThatLibpngReadsBackExactly) {
  const int w = 7, h = 3;  // odd sizes: no row padding may creep in
  // Each channel follows its own formula, so swapped channels, rows or columns would show; the
  // last pixel (x 6, y 2) is 180, 200, 8, 249.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 100),
                               static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
  auto path = TempFile("capeline_png_writer_test.png");
  std::string error;
  ASSERT_TRUE(Frontend::WritePng(path, w, h, rgba, error)) << error;

  TestSupport::RgbaImage back;
  ASSERT_TRUE(TestSupport::ReadPng(path.string(), back, error)) << error;
  EXPECT_EQ(back.width, w);
  EXPECT_EQ(back.height, h);
  EXPECT_EQ(back.pixels, rgba);
  std::filesystem::remove(path);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
  std::string error;
  // Four RGBA pixels take 16 bytes, so 15 is one short.
  EXPECT_FALSE(Frontend::WritePng(TempFile("capeline_png_bad.png"), 2, 2, std::vector<std::uint8_t>(15), error));
  EXPECT_NE(error.find("2x2"), std::string::npos) << error;
  // Zero width times four matches the empty buffer, so the size itself has to be refused.
  EXPECT_FALSE(Frontend::WritePng(TempFile("capeline_png_bad.png"), 0, 2, {}, error));
}

TEST(PngWriter, ReportsAFolderThatCannotBeWritten) {
  std::string error;
  EXPECT_FALSE(Frontend::WritePng("/nonexistent-folder/x.png", 1, 1, std::vector<std::uint8_t>(4), error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
