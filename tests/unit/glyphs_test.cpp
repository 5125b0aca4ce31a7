/*
 * Checks the built-in font bitmap, its column masks, and the glyph and icon rasters built from
 * them. The font tests read rows straight from fontBitmap, where glyph n is stored as kGlyphHeight
 * bytes starting at character 33. The raster tests run makeGlyphRaster, makeIconRaster and
 * drawIcon against sim::Host, then check both the recorded host calls and the pixels of the images
 * the host holds. HostRasters points the global viewer at the host's raster table for each test
 * and clears it again afterwards. IconCanvas adds a panel with one canvas control and clears the
 * call log, so only the drawing calls are counted.
 */
#include "render/glyphs.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "sim/host.h"
#include "state/viewer_state.h"

namespace {

using GlyphRows = std::array<unsigned char, kGlyphHeight>;

// The glyph for character c starts at (c - 33) * kGlyphHeight, so '"' (34) starts at kGlyphHeight;
// only characters from 33 up are stored.
GlyphRows glyphRows(char character) {
  GlyphRows rows{};
  for (int row = 0; row < kGlyphHeight; ++row)
    rows[row] = fontBitmap[(character - 33) * kGlyphHeight + row];
  return rows;
}

// Returns -1 for a glyph with no ink, which falls below every class's topFrom.
int firstInkedRow(const GlyphRows& rows) {
  for (int row = 0; row < kGlyphHeight; ++row)
    if (rows[row]) return row;
  return -1;
}

int lastInkedRow(const GlyphRows& rows) {
  for (int row = kGlyphHeight - 1; row >= 0; --row)
    if (rows[row]) return row;
  return -1;
}

// Every glyph must appear in exactly one class, and both its first and its last inked row must
// fall inside that class's bounds.
TEST(FontBitmap, EveryGlyphStaysInTheRowsOfItsClass) {
  const struct {
    const char* glyphs;
    int topFrom, topTo;  // the first inked row lies in [topFrom, topTo]
    int bottomFrom, bottomTo;
  } classes[] = {
      {"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789", 1, 1, 9, 9},  // capitals and digits
      {"Q", 1, 1, 10, 11},                                  // its tail drops below
      {"bdfhiklt", 1, 2, 9, 9},                             // ascenders (and dots)
      {"acemnorsuvwxz", 3, 3, 9, 9},                        // x-height only
      {"gpqy", 3, 3, 10, 11},                               // descenders
      {"j", 1, 2, 10, 11},                                  // dot and descender
      {"(),/;\\_", 1, 11, 1, 11},                           // may reach below the line
      {"!\"#$%&'*+-.:<=>?@[]^`{}~", 1, 9, 1, 9},            // everything else
      {"|", 0, 0, 11, 11},                                  // the only glyph on row 0
  };
  std::set<char> classified;
  for (const auto& c : classes)
    for (const char* glyph = c.glyphs; *glyph; ++glyph) {
      // insert's second member is false when the glyph is already in the set, so listing a glyph
      // in two classes fails here.
      EXPECT_TRUE(classified.insert(*glyph).second) << *glyph << " is in two classes";
      GlyphRows rows = glyphRows(*glyph);
      EXPECT_GE(firstInkedRow(rows), c.topFrom) << *glyph;
      EXPECT_LE(firstInkedRow(rows), c.topTo) << *glyph;
      EXPECT_GE(lastInkedRow(rows), c.bottomFrom) << *glyph;
      EXPECT_LE(lastInkedRow(rows), c.bottomTo) << *glyph;
    }
  // With duplicates already rejected, a size below kGlyphCount means some glyph was left out of
  // every class.
  EXPECT_EQ(classified.size(), static_cast<size_t>(kGlyphCount));
}

// Glyph ink uses only columns 0 to 4 (mask 0xF8); bit 0x04 is the sixth column, left blank as the
// gap between cells, and bits 0x03 lie beyond the six columns.
TEST(FontBitmap, NoGlyphFillsTheGapColumnOrTheUnusedBits) {
  for (char glyph = 33; glyph < 127; ++glyph)
    for (unsigned char row : glyphRows(glyph)) EXPECT_EQ(row & 0x07, 0) << glyph;
}

// '0' differs from 'O' only by its slash: in row 4, 0x98 inks columns 0, 3 and 4, where 'O' has
// 0x88.
TEST(FontBitmap, TellingGlyphsHaveTheirExactRows) {
  const struct {
    char glyph;
    GlyphRows rows;
  } cases[] = {
      {'!', {0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x20, 0x20, 0x00, 0x00}},
      {'0', {0x00, 0x70, 0x88, 0x88, 0x98, 0xA8, 0xC8, 0x88, 0x88, 0x70, 0x00, 0x00}},
      {'O', {0x00, 0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x70, 0x00, 0x00}},
      {'A', {0x00, 0x20, 0x50, 0x88, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0x00, 0x00}},
      {'g', {0x00, 0x00, 0x00, 0x70, 0x88, 0x88, 0x88, 0x88, 0x88, 0x78, 0x08, 0x70}},
      {',', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x60, 0x20, 0x40}},
      {'|', {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
  };
  for (const auto& c : cases) EXPECT_EQ(glyphRows(c.glyph), c.rows) << c.glyph;
}

// The canvas is read back by matching pixels to cells, so no two cells, and
// no cell and the blank, may look alike.
TEST(FontBitmap, AllCellsAndTheBlankArePairwiseDistinct) {
  // The set starts with the all-blank cell, so a glyph with no ink fails its insert as well.
  std::set<GlyphRows> cells = {GlyphRows{}};
  for (char glyph = 33; glyph < 127; ++glyph)
    EXPECT_TRUE(cells.insert(glyphRows(glyph)).second) << glyph << " looks like another cell";
}

// Column 0 is the most significant bit, and each column to the right halves the mask.
TEST(PixelMasks, RunFromTheLeftmostColumn) {
  const unsigned char expected[kGlyphWidth] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};
  for (int column = 0; column < kGlyphWidth; ++column)
    EXPECT_EQ(pixelMasks[column], expected[column]) << column;
}

// The rasters are made against the stand-in host, whose rasters hold real pixels.
class HostRasters : public ::testing::Test {
 protected:
  // Routes the module's raster calls to this fixture's host.
  void SetUp() override {
    viewer.rasterFuncs = &host.rasterFuncs;
    viewer.iconRaster = nullptr;
    viewer.panel = nullptr;
  }
  // The viewer is not part of the fixture, so its pointers are cleared before the host they point
  // into is destroyed.
  void TearDown() override {
    viewer.rasterFuncs = nullptr;
    viewer.iconRaster = nullptr;
    viewer.panel = nullptr;
  }

  const sim::Image& imageOf(LWRaster* raster) { return host.rastersByHandle.at(raster)->image; }

  std::vector<std::string> callSequence() {
    std::vector<std::string> sequence;
    for (const sim::HostCall& call : host.calls) sequence.push_back(call.function);
    return sequence;
  }

  sim::Host host;
};

// These are the same codes as the offsets column's text and background colours.
constexpr int kText = 0x102C;
constexpr int kBackground = 0x1030;

// 570 = 95 cells of 6 columns: one blank cell, then the 94 stored glyphs, with the blank box
// covering the whole raster before any ink is drawn.
TEST_F(HostRasters, GlyphRasterIsOneBackgroundBoxThenTextPixelsOnlyWhereBitsAreSet) {
  LWRaster* raster = makeGlyphRaster(kText, kBackground);
  ASSERT_NE(raster, nullptr);

  ASSERT_GE(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].function, "raster.create");
  EXPECT_EQ(host.calls[0].numbers[0], kGlyphRasterWidth);
  EXPECT_EQ(host.calls[0].numbers[1], kGlyphHeight);
  EXPECT_EQ(host.calls[0].numbers[2], 0);
  EXPECT_EQ(host.calls[1].function, "raster.drawBox");
  EXPECT_EQ(host.calls[1].numbers, (std::vector<long long>{kBackground, 0, 0, 570, 12}));
  size_t inkedBits = 0;
  for (unsigned char row : fontBitmap)
    for (unsigned char mask : pixelMasks) inkedBits += (row & mask) != 0;
  ASSERT_EQ(host.calls.size(), 2 + inkedBits);
  for (size_t i = 2; i < host.calls.size(); ++i) {
    EXPECT_EQ(host.calls[i].function, "raster.drawPixel");
    EXPECT_EQ(host.calls[i].numbers[0], kText);
  }

  const sim::Image& image = imageOf(raster);
  ASSERT_EQ(image.width, 570);
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < kGlyphHeight; ++y) {
      // Cell 0 is the blank, and cell n shows stored glyph n - 1, which is character 32 + n. For
      // example, x 8 is column 2 of cell 1, '!', with mask 0x20.
      int cell = x / kGlyphWidth;
      bool inked =
          cell > 0 && (fontBitmap[(cell - 1) * kGlyphHeight + y] & pixelMasks[x % kGlyphWidth]);
      EXPECT_EQ(sim::pixelAt(image, x, y), sim::paletteColour(inked ? kText : kBackground))
          << "x " << x << " y " << y;
    }
}

// The cell at x = 6 * (c - 32) holds character c, so '|' (124) starts at 552, and '~' at 564 ends
// exactly at the raster's width of 570.
TEST_F(HostRasters, CellsSitWhereThePageCopiesThemFrom) {
  const sim::Image& image = imageOf(makeGlyphRaster(kText, kBackground));
  const sim::Rgb text = sim::paletteColour(kText);
  auto inkedColumns = [&](int firstX) {
    std::string columns;
    for (int x = firstX; x < firstX + kGlyphWidth; ++x) {
      bool inked = false;
      for (int y = 0; y < kGlyphHeight; ++y) inked |= sim::pixelAt(image, x, y) == text;
      columns += inked ? '#' : '.';
    }
    return columns;
  };
  const struct {
    const char* cell;
    int firstX;
    const char* columns;
  } cases[] = {
      {"blank", 0, "......"},
      {"exclamation mark, one stroke at x 8", 6, "..#..."},
      {"vertical bar", 6 * ('|' - 32), "..#..."},
      {"tilde, the last cell", 564, "#####."},
  };
  for (const auto& c : cases) EXPECT_EQ(inkedColumns(c.firstX), c.columns) << c.cell;
  // Column x 8 is '!' with mask 0x20: rows 1 to 6 and 8 to 9 are inked, while row 0, the gap at
  // row 7 and rows 10 to 11 are not.
  for (int y = 0; y < kGlyphHeight; ++y)
    EXPECT_EQ(sim::pixelAt(image, 8, y) == text, y != 0 && y != 7 && y < 10) << "row " << y;
}

// The refusal makes raster.create return null, after which the module must draw nothing into it.
TEST_F(HostRasters, RefusedGlyphRasterGivesNoneAndDrawsNothing) {
  host.rasterRefusals.push_back({kGlyphRasterWidth, kGlyphHeight, 1});
  EXPECT_EQ(makeGlyphRaster(kText, kBackground), nullptr);
  EXPECT_EQ(callSequence(), std::vector<std::string>{"raster.create"});
}

// The magnifier's brown handle, drawn at the bottom right of the picture.
constexpr sim::Rgb kHandleColour = 0x8C501E;

// Rows are stored bottom up, so screen row y reads stored row kIconSize - 1 - y. iconImage holds
// kIconPixelCount palette indices, followed by a 3-byte RGB palette.
TEST_F(HostRasters, IconShowsItsFirstStoredRowAtTheBottom) {
  makeIconRaster(&host.rasterFuncs);
  ASSERT_NE(viewer.iconRaster, nullptr);
  const sim::Image& image = imageOf(viewer.iconRaster);
  ASSERT_EQ(image.width, kIconSize);
  ASSERT_EQ(image.height, kIconSize);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const unsigned char* rgb =
          &iconImage[kIconPixelCount + 3 * iconImage[kIconSize * (kIconSize - 1 - y) + x]];
      EXPECT_EQ(sim::pixelAt(image, x, y), sim::Rgb(rgb[0] << 16 | rgb[1] << 8 | rgb[2]))
          << "x " << x << " y " << y;
    }
  int handlePixels = 0;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x)
      if (sim::pixelAt(image, x, y) == kHandleColour) {
        ++handlePixels;
        // Every handle pixel must lie in the bottom-right quarter of the 32 by 32 picture, which
        // shows the flip was applied.
        EXPECT_TRUE(x >= 16 && y >= 16) << "handle at x " << x << " y " << y;
      }
  // Makes sure the position check above was not passed vacuously.
  EXPECT_GT(handlePixels, 0);
}

class IconCanvas : public HostRasters {
 protected:
  void SetUp() override {
    HostRasters::SetUp();
    host.panelFuncs.globalFun = sim::hostGlobal();  // as the activation does
    viewer.panel = host.panelFuncs.create("Hexlume", nullptr);
    LWPanControlDesc area{};
    area.area = {kDescArea, kIconSize, kIconSize};
    canvas = host.panelFuncs.addControl(viewer.panel, "CanvasControl", &area, "");
    host.calls.clear();
  }

  // Returns the numbers of each raster.blitPanel call, in call order.
  std::vector<std::vector<long long>> blits() {
    std::vector<std::vector<long long>> found;
    for (const sim::HostCall* call : sim::callsTo(host, "raster.blitPanel"))
      found.push_back(call->numbers);
    return found;
  }

  LWControl* canvas = nullptr;
};

// Each draw copies the 32 by 32 raster from its origin to the control's hot spot. The second draw
// reuses the raster, so only one create and one set of kIconPixelCount pixel calls appear.
TEST_F(IconCanvas, FirstDrawBuildsTheIconAndLaterDrawsOnlyCopyIt) {
  sim::Control& control = *host.panels.back()->controls.back();
  const std::vector<long long> blit = {0, 0, sim::hotX(control), sim::hotY(control), 32, 32};

  drawIcon(canvas, nullptr, kDrawModeFull);
  drawIcon(canvas, nullptr, kDrawModeFull);

  EXPECT_EQ(sim::callsTo(host, "raster.create").size(), 1u);
  EXPECT_EQ(sim::callsTo(host, "raster.drawRGBPixel").size(), size_t{kIconPixelCount});
  EXPECT_EQ(blits(), (std::vector<std::vector<long long>>{blit, blit}));
  EXPECT_EQ(viewer.iconRaster, sim::rasterHandle(*host.rasters.back()));
  EXPECT_TRUE(host.faults.empty());
}

// The refusal covers only the first create; iconRaster stays null, so the next draw asks for the
// raster again and this time gets it.
TEST_F(IconCanvas, RefusedIconDrawsNothingAndIsAskedForAgainNextDraw) {
  host.rasterRefusals.push_back({kIconSize, kIconSize, 1});

  drawIcon(canvas, nullptr, kDrawModeFull);
  EXPECT_EQ(viewer.iconRaster, nullptr);
  EXPECT_TRUE(blits().empty());
  EXPECT_TRUE(sim::callsTo(host, "raster.drawRGBPixel").empty());

  drawIcon(canvas, nullptr, kDrawModeFull);
  EXPECT_EQ(sim::callsTo(host, "raster.create").size(), 2u);
  EXPECT_NE(viewer.iconRaster, nullptr);
  EXPECT_EQ(blits().size(), 1u);
}

}  // namespace
