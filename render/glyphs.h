// The bitmap font and the icon, turned into host rasters.
#pragma once

#include "host/panel.h"
#include "host/raster.h"

constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 12;
constexpr int kGlyphCount = 94;  // character codes 33 to 126
constexpr int kGlyphRasterWidth = kGlyphWidth * (kGlyphCount + 1);
constexpr int kIconSize = 32;

extern const unsigned char fontBitmap[kGlyphCount * kGlyphHeight];
extern const unsigned char pixelMasks[kGlyphWidth];
extern const unsigned char iconImage[kIconSize * kIconSize + 256 * 3];

LWRaster* makeGlyphRaster(int foreground, int background);
void makeIconRaster(LWRasterFuncs* rasterFuncs);
void drawIcon(LWControl* control, void* userData, int drawMode);
