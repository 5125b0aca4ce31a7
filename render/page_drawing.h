// Draws the page at the current position onto the dump canvas.
#pragma once

#include <cstdint>

#include "host/panel.h"
#include "host/raster.h"

// Column cells on the canvas's character grid.
constexpr int kOffsetFirstCell = 1;
constexpr int kOffsetLastCell = 10;
constexpr int kValueFirstCell = 13;
constexpr int kValueLastCell = 60;
constexpr int kTextFirstCell = 63;
constexpr int kTextLastCell = 78;

// Where a canvas's character grid starts: cell 1 of row 1 lies 3 pixels
// right of it and 9 above it.
struct CanvasOrigin {
  int x;
  int y;
};
CanvasOrigin canvasOriginOf(LWControl* canvas);
// Copies a glyph raster's cells of text onto a row of a canvas, or clears
// them where the host never made the raster.
void drawCells(CanvasOrigin origin, LWRaster* glyphs, int row, int firstCell, const char* text,
               int count);
void fillCells(CanvasOrigin origin, int firstRow, int rowCount, int firstCell, int lastCell);

// Draws the page of the file as last measured; a file that changed since is
// the caller's to measure first.
void redrawPage();
// Copies count of the file's bytes from offset as the page last read them;
// false where the page does not hold them all. The first reads after a move
// come free.
bool copyPageBytes(int64_t offset, void* buffer, int64_t count);
void drawOffsetColumn(int byteCount);
void drawTextColumn(int byteCount);
void drawValueColumn(int byteCount, int swap);
void clearRows(int firstRow, int firstCell, int lastCell);

// The reading point's mark: the value cells of the element at the point and
// the printable cell of its byte, in the values' colours turned round. A
// point at the page's first byte has no mark, so the page then reads exactly
// as it always has.
void drawReadingMark();
// Draws a point's cells again as the page shows them, without the mark.
void clearReadingMark(int64_t point);
