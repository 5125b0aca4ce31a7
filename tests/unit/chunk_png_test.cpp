// PNG files written by libpng, walked as chunks: every CRC matches, and one
// changed byte of a CRC is found.
#if !defined(HEXLUME_NO_PICTURES)
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/unit/chunk_fixtures.h"

namespace {

using namespace chunk_fixtures;

// A small RGB picture as libpng writes it, with a text chunk before the image data.
std::string pngByLibpng() {
  const std::string path = testPath("written.png");
  FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!file || !png || !info || setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng failed");
  png_init_io(png, file);
  png_set_IHDR(png, info, 5, 3, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = const_cast<char*>("Software");
  text.text = const_cast<char*>("Hexlume tests");
  png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  std::vector<png_byte> row(5 * 3);
  for (int y = 0; y < 3; ++y) {
    for (size_t x = 0; x < row.size(); ++x) row[x] = static_cast<png_byte>(x * 17 + y);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return readBytes(path);
}

TEST(ChunkPng, FileWrittenByLibpngHasItsChunksAndNoProblems) {
  const std::string bytes = pngByLibpng();
  ViewedChunks viewed(bytes);
  const std::vector<std::string> lines = walkLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "8 IHDR 13 5 x 3");
  EXPECT_EQ(lines[1], "33 tEXt 22");
  EXPECT_EQ(lines.back(), std::to_string(bytes.size() - 12) + " IEND 0");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(" ! "), std::string::npos) << line;
    EXPECT_EQ(line.find("  "), std::string::npos) << line;  // no chunk holds another
  }
}

// The signature is no chunk, yet the next one from it is the first.
TEST(ChunkPng, NextFromTheSignatureIsTheFirstChunk) {
  ViewedChunks viewed(pngByLibpng());
  for (int64_t position : {0, 7}) EXPECT_EQ(nextChunkTarget(position), 8) << position;
  EXPECT_EQ(previousChunkTarget(0), kNoChunkTarget);
  EXPECT_EQ(outerChunkTarget(0), kNoChunkTarget);
}

TEST(ChunkPng, ChangedCrcByteIsFoundAndTheWalkGoesOn) {
  std::string bytes = pngByLibpng();
  std::vector<std::string> cleanLines;
  {
    ViewedChunks clean(bytes);
    cleanLines = walkLines();
  }
  bytes[8 + 8 + 13 + 2] ^= 0x01;  // the third byte of IHDR's CRC
  ViewedChunks changed(bytes, "changed.png");
  std::vector<std::string> lines = walkLines();
  ASSERT_EQ(lines.size(), cleanLines.size());
  EXPECT_EQ(lines[0], "8 IHDR 13 5 x 3 ! CRC mismatch");
  lines[0] = cleanLines[0];
  EXPECT_EQ(lines, cleanLines);
  EXPECT_EQ(spotLine(31), "IHDR 5 x 3  +15 of 13 ! CRC mismatch");
  EXPECT_EQ(spotLine(40), "tEXt  -1 of 22");
}

}  // namespace
#endif
