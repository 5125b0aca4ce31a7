/*
 * Turns the compile-time font and icon tables into host rasters. makeGlyphRaster lays every glyph
 * side by side in one strip after a blank cell, so a drawer picks a cell by character code; the
 * icon raster is made on first draw and kept in the viewer state for drawIcon to copy.
 */
#include "render/glyphs.h"

#include "state/control_values.h"
#include "state/viewer_state.h"

// Bit 7 is a font row's leftmost pixel; the low two bits of each row byte go unused.
const unsigned char pixelMasks[kGlyphWidth] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};

LWRaster* makeGlyphRaster(int foreground, int background) {
  LWRasterFuncs* rasters = viewer.rasterFuncs;
  LWRaster* raster = rasters->create(kGlyphRasterWidth, kGlyphHeight, 0);
  if (!raster) return nullptr;
  rasters->drawBox(raster, background, 0, 0, kGlyphRasterWidth, kGlyphHeight);
  // Cell 0 stays background: it is what a space or an unprintable byte copies.
  const unsigned char* rowBits = fontBitmap.data();
  for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
    // Glyph g sits one cell right of its index, so the glyph for code 33 (index 0) starts at x 6.
    int cellX = kGlyphWidth * (glyph + 1);
    for (int y = 0; y < kGlyphHeight; ++y, ++rowBits)
      for (int column = 0; column < kGlyphWidth; ++column)
        if (*rowBits & pixelMasks[column])
          rasters->drawPixel(raster, foreground, cellX + column, y);
  }
  return raster;
}

void makeIconRaster(LWRasterFuncs* rasterFuncs) {
  viewer.iconRaster = rasterFuncs->create(kIconSize, kIconSize, 0);
  if (!viewer.iconRaster) return;
  const unsigned char* palette = iconImage.data() + kIconPixelCount;
  for (int stored = 0; stored < kIconSize; ++stored)
    for (int x = 0; x < kIconSize; ++x) {
      const unsigned char* rgb = palette + 3 * iconImage[kIconSize * stored + x];
      // Stored row 0 is the picture's bottom row, so it lands at y 31.
      rasterFuncs->drawRGBPixel(viewer.iconRaster, rgb[0], rgb[1], rgb[2], x,
                                kIconSize - 1 - stored);
    }
}

void drawIcon(LWControl* control, void*, int) {
  int x = getControlInt(control, kAttrHotX);
  int y = getControlInt(control, kAttrHotY);
  // Made on the first draw and kept; a host that refused it is asked again next time.
  if (!viewer.iconRaster) makeIconRaster(viewer.rasterFuncs);
  if (!viewer.iconRaster) return;
  viewer.rasterFuncs->blitPanel(viewer.iconRaster, 0, 0, viewer.panel, x, y, kIconSize, kIconSize);
}
