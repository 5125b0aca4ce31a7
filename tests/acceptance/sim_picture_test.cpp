// The panel as the user sees it: a picture of the framebuffer, and the dump
// canvas read back from its pixels.
#include <cstdio>
#include <string>

#include "tests/acceptance/viewer_fixture.h"

namespace {

// Makes count consecutive byte values starting at first; bytesFrom(0x41, 20) gives the letters A
// through T.
std::string bytesFrom(int first, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(first + i);
  return bytes;
}

TEST_F(ViewerTest, PictureOfTheOpenPanelDecodesToItsFramebuffer) {
#ifdef HEXLUME_NO_PICTURES
  GTEST_SKIP() << "built without libpng (none exists for this target)";
#else
  std::string path = writeTestFile("picture.bin", bytesFrom(0x30, 64));
  std::string picture = testPath("panel.png");
  sim::Image shown;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    // The copy is taken inside the driver, from the same frame that goes into the picture, so the
    // decoded picture can be compared with it exactly.
    shown = panel.framebuffer;
    EXPECT_TRUE(sim::writePicture(panel.framebuffer, picture));
    return 0;
  });
  std::optional<sim::Image> decoded = sim::readPicture(picture);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, shown.width);
  EXPECT_EQ(decoded->height, shown.height);
  // Matching width and height alone would pass a picture that lost or changed pixels, so every
  // pixel is compared as well.
  EXPECT_TRUE(decoded->pixels == shown.pixels);
  std::remove(picture.c_str());
#endif
}

TEST_F(ViewerTest, CanvasReadsBackTheFirstRowsOfAFile) {
  std::string path = writeTestFile("readback.bin", bytesFrom(0x41, 20));
  sim::CanvasPage page;
  runViewer([&](sim::Panel& panel) {
    openInViewer(panel, path);
    page = sim::readCanvasPage(panel, viewerControl(panel, kDumpCanvas));
    return 0;
  });
  // The page has 32 rows even though 20 bytes fill only two of them.
  ASSERT_EQ(page.offsets.text.size(), 32u);
  // Offsets are decimal and right-aligned in ten characters, so the second row reads 16, not 10.
  EXPECT_EQ(page.offsets.text[0], "         0");
  EXPECT_EQ(page.offsets.text[1], "        16");
  EXPECT_EQ(page.offsets.marks[0], std::string(10, '0'));
  EXPECT_EQ(page.offsets.marks[2], std::string(10, 'c'));
  EXPECT_EQ(page.values.text[0].substr(0, 9), " 41 42 43");
  EXPECT_EQ(page.values.marks[0].substr(1, 2), "11");
  // Row two holds bytes 16 to 19 (0x51 to 0x54), three characters each. The twelve missing bytes
  // leave 36 blanks, so the row is still 48 characters wide.
  EXPECT_EQ(page.values.text[1], " 51 52 53 54" + std::string(36, ' '));
  EXPECT_EQ(page.printable.text[0], "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(page.printable.text[1], "QRST            ");
  EXPECT_EQ(page.printable.marks[1], std::string(16, '2'));
  EXPECT_EQ(page.printable.marks[31], std::string(16, 'c'));
}

}  // namespace
