// The bitmap font and the icon, turned into host rasters.
#pragma once

#include <array>

#include "host/panel.h"
#include "host/raster.h"

constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 12;
constexpr int kGlyphCount = 94;  // character codes 33 to 126
constexpr int kGlyphRasterWidth = kGlyphWidth * (kGlyphCount + 1);
constexpr int kIconSize = 32;
constexpr int kIconPixelCount = kIconSize * kIconSize;
constexpr int kIconPaletteSize = 256;

// Both tables are built at compile time from pictures in the source, which a
// plain array cannot be initialised from.
using FontBitmap = std::array<unsigned char, kGlyphCount * kGlyphHeight>;
extern const FontBitmap fontBitmap;
extern const unsigned char pixelMasks[kGlyphWidth];
// The palette indices, bottom row first, then the palette as red, green, blue.
using IconImage = std::array<unsigned char, kIconPixelCount + kIconPaletteSize * 3>;
extern const IconImage iconImage;

LWRaster* makeGlyphRaster(int foreground, int background);
void makeIconRaster(LWRasterFuncs* rasterFuncs);
void drawIcon(LWControl* control, void* userData, int drawMode);
