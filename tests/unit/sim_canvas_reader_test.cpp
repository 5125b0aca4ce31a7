// Reading a canvas back from pixels, on glyph rasters and a picture file the
// test makes itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sim/host.h"
#include "tests/test_files.h"

namespace {

// Three 570x12 glyph rasters whose cell c carries a pattern of its own: pixel
// c % 72 of the cell, counted row by row, and for c of 72 and above also the
// cell's last pixel, in text colour.
class CanvasReaderTest : public ::testing::Test {
 protected:
  // Each test gets a fresh host; rasters and panels are references into its function tables, the
  // same ones a module calls through, so every draw below goes through the host's own entry
  // points.
  sim::Host host;
  LWRasterFuncs& rasters = host.rasterFuncs;
  LWPanelFuncs& panels = host.panelFuncs;
  LWPanel* panel = nullptr;
  LWControl* canvas = nullptr;
  LWRaster* glyphs[3] = {};
  // One pair per scheme: the first code paints each cell's pattern pixels, and the second fills
  // the whole raster first, so it is also the colour of the blank cell 0.
  const int colours[3][2] = {{0x102C, 0x1030}, {0x102E, 0x102A}, {0x102B, 0x1038}};

  void SetUp() override {
    host.activation = 1;
    panels.globalFun = sim::hostGlobal();  // as a module does
    panel = panels.create("canvas", nullptr);
    LWPanControlDesc desc{};
    desc.area = {kDescArea, 474, 390};
    canvas = panels.addControl(panel, "CanvasControl", &desc, "");
    // Cell 0 keeps the background only. For cell 80, 80 % 72 is 8, so its pattern pixel is at x
    // 480 + 2, y 1, and its extra pixel is at x 485, y 11.
    for (int scheme = 0; scheme < 3; ++scheme) {
      glyphs[scheme] = rasters.create(570, 12, 0);
      rasters.drawBox(glyphs[scheme], colours[scheme][1], 0, 0, 570, 12);
      for (int cell = 1; cell < 95; ++cell) {
        rasters.drawPixel(glyphs[scheme], colours[scheme][0], 6 * cell + cell % 72 % 6,
                          cell % 72 / 6);
        if (cell >= 72) rasters.drawPixel(glyphs[scheme], colours[scheme][0], 6 * cell + 5, 11);
      }
    }
  }

  // The record's type is set to int before the get, so the host fills in value.asInt.
  int hot(int attribute) {
    LWValue value{};
    value.asInt.type = kValueInt;
    canvas->get(canvas, attribute, &value);
    return value.asInt.value;
  }

  // Codes 33 to 126 take cell code - 32, and everything else, the space included, takes the blank
  // cell 0. Character i lands 6 pixels per cell right and 12 per row down from the hot spot, so
  // cell 1 of row 1 starts at hot x + 3, hot y + 3.
  void write(int scheme, int row, int firstCell, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      int code = static_cast<unsigned char>(text[i]);
      int glyph = code > 32 && code < 127 ? code - 32 : 0;
      rasters.blitPanel(glyphs[scheme], 6 * glyph, 0, panel,
                        hot(kAttrHotX) + 6 * (firstCell + static_cast<int>(i)) - 3,
                        hot(kAttrHotY) + 12 * row - 9, 6, 12);
    }
  }

  // Paints with the same code as scheme 1's background, from the given row down to row 32.
  // clear(31, 1, 10) gives a 60 by 24 box at hot x + 3, hot y + 363, covering rows 31 and 32.
  void clear(int row, int firstCell, int lastCell) {
    panels.drawFuncs->drawBox(panel, 0x102A, hot(kAttrHotX) + 6 * firstCell - 3,
                              hot(kAttrHotY) + 12 * row - 9, 6 * (lastCell - firstCell + 1),
                              12 * (33 - row));
  }

  // The draws run inside the queued driver, while the panel is open. The page is read from the
  // panel's first control before the driver returns 0 and the blocking open gives back.
  sim::CanvasPage readWhileOpen(const std::function<void()>& draw) {
    sim::CanvasPage page;
    sim::queueDriver(host, [&](sim::Panel& open) {
      draw();
      page = sim::readCanvasPage(open, *open.controls[0]);
      return 0;
    });
    panels.open(panel, kOpenBlocking);
    return page;
  }
};

// Row 1 holds three fields: cells 1 to 10 read into offsets, from cell 13 into values and from
// cell 63 into printable. Each column's mark is the scheme digit of the glyph found there, and
// page rows are indexed from 0, so row 1 is index 0.
TEST_F(CanvasReaderTest, ReadsCharactersAndTheirSchemePerColumn) {
  sim::CanvasPage page = readWhileOpen([&] {
    write(0, 1, 1, "        96");
    write(1, 1, 13, " 41 7E");
    write(2, 1, 63, "A~ |");
  });
  EXPECT_EQ(page.offsets.text[0], "        96");
  EXPECT_EQ(page.offsets.marks[0], "0000000000");
  EXPECT_EQ(page.values.text[0].substr(0, 6), " 41 7E");
  // The values raster's blank is plain clear colour, so it reads as cleared.
  EXPECT_EQ(page.values.marks[0].substr(0, 6), "c11c11");
  EXPECT_EQ(page.printable.text[0].substr(0, 4), "A~ |");
  EXPECT_EQ(page.printable.marks[0].substr(0, 4), "2222");
}

// In row 2, the solid block at cell 3 and the half-cleared cell 5 read as ?, while untouched cells
// read as n. The text has ? for every cell that is not a glyph, never-painted ones included.
TEST_F(CanvasReaderTest, TellsClearedFromNeverPaintedAndFromStrangePixels) {
  sim::CanvasPage page = readWhileOpen([&] {
    clear(31, 1, 10);
    write(0, 2, 1, "X");
    panels.drawFuncs->drawBox(panel, 0x102B, hot(kAttrHotX) + 6 * 3 - 3,
                              hot(kAttrHotY) + 12 * 2 - 9, 6, 12);  // a solid block
    panels.drawFuncs->drawBox(panel, 0x102A, hot(kAttrHotX) + 6 * 5 - 3,
                              hot(kAttrHotY) + 12 * 2 - 9, 3, 12);  // half a cell
  });
  EXPECT_EQ(page.offsets.marks[30], "cccccccccc");
  EXPECT_EQ(page.offsets.marks[31], "cccccccccc");
  EXPECT_EQ(page.offsets.text[31], "          ");
  EXPECT_EQ(page.offsets.marks[1], "0n?n?nnnnn");
  EXPECT_EQ(page.offsets.text[1], "X?????????");
}

// paintedArea limits what counts as painted to row 1, cells 1 to 10. The offset written there
// reads back, while the values write at cell 13, the offset on row 2 and the clear from row 3 down
// all leave their cells marked n.
TEST_F(CanvasReaderTest, WithAPaintedAreaOnlyDrawsThatTouchItArePainted) {
  std::string offset;
  sim::CanvasPage page = readWhileOpen([&] {
    sim::Control& canvasControl = *host.panels[0]->controls[0];
    host.paintedArea = sim::canvasCells(canvasControl, 1, 1, 10);
    write(0, 1, 1, "       512");
    write(1, 1, 13, " 41");
    write(0, 2, 1, "       528");
    clear(3, 1, 10);
    offset = sim::readCanvasCells(*host.panels[0], canvasControl, 1, 1, 10);
  });
  EXPECT_EQ(offset, "       512");
  EXPECT_EQ(page.offsets.text[0], "       512");
  EXPECT_EQ(page.values.marks[0].substr(0, 3), "nnn");
  EXPECT_EQ(page.offsets.marks[1], "nnnnnnnnnn");
  EXPECT_EQ(page.offsets.marks[2], "nnnnnnnnnn");
}

// 'A' - 32 is 33, so the added pixel is at x 198, y 11, in the cell's lower-left corner and apart
// from its pattern pixel at x 201, y 5.
TEST_F(CanvasReaderTest, ReadsGlyphsAnewAfterTheModuleRedrawsThem) {
  std::string before, after;
  readWhileOpen([&] {
    sim::Control& canvasControl = *host.panels[0]->controls[0];
    write(2, 1, 63, "A");
    before = sim::readCanvasCells(*host.panels[0], canvasControl, 1, 63, 63);
    // 'A' gets a different look; the cell copied from it reads as 'A' still.
    rasters.drawPixel(glyphs[2], colours[2][0], 6 * ('A' - 32), 11);
    write(2, 1, 63, "A");
    after = sim::readCanvasCells(*host.panels[0], canvasControl, 1, 63, 63);
  });
  EXPECT_EQ(before, "A");
  EXPECT_EQ(after, "A");
}

TEST(SimPicture, PngRoundTripKeepsSizeAndEveryPixel) {
#ifdef HEXLUME_NO_PICTURES
  GTEST_SKIP() << "built without libpng (none exists for this target)";
#else
  sim::Image image = sim::makeImage(37, 5, 0x102030);
  // Pixel i takes i * 0x010307, so neighbouring pixels differ in every channel; pixel 2, for
  // instance, is 0x02060E, and a swapped or dropped pixel shows in the comparison.
  for (int i = 0; i < 37 * 5; ++i) image.pixels[i] = static_cast<sim::Rgb>(i * 0x010307);
  std::string path = testPath("roundtrip.png");
  ASSERT_TRUE(sim::writePicture(image, path));
  std::optional<sim::Image> decoded = sim::readPicture(path);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 37);
  EXPECT_EQ(decoded->height, 5);
  EXPECT_TRUE(decoded->pixels == image.pixels);
  // Once the file is removed, readPicture must give an empty optional.
  std::remove(path.c_str());
  EXPECT_FALSE(sim::readPicture(path));
#endif
}

}  // namespace
