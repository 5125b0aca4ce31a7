// The host's off-screen rasters, drawn into pixel by pixel and copied onto panels.
#pragma once

struct LWPanel;
struct LWRaster;

// Entries keep the host's numbering; unused ones are placeholders.
struct LWRasterFuncs {
  void (*drawPixel)(LWRaster* raster, int colour, int x, int y);
  void (*drawRGBPixel)(LWRaster* raster, int red, int green, int blue, int x, int y);
  void* unused3;
  void (*drawBox)(LWRaster* raster, int colour, int x, int y, int width, int height);
  void* unused5;
  void* unused6;
  void* unused7;
  void* unused8;
  LWRaster* (*create)(int width, int height, int flags);
  void (*destroy)(LWRaster* raster);
  void (*blitPanel)(LWRaster* raster, int sourceX, int sourceY, LWPanel* panel, int x, int y,
                    int width, int height);
};
