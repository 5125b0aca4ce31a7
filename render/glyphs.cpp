#include "render/glyphs.h"

const unsigned char fontBitmap[kGlyphCount * kGlyphHeight] = {};
const unsigned char pixelMasks[kGlyphWidth] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04};
const unsigned char iconImage[kIconSize * kIconSize + 256 * 3] = {};

LWRaster* makeGlyphRaster(int, int) { return nullptr; }
void makeIconRaster(LWRasterFuncs*) {}
void drawIcon(LWControl*, void*, int) {}
