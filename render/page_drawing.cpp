#include "render/page_drawing.h"

#include <cstring>

#include "host/codes.h"
#include "render/glyphs.h"
#include "render/info_row.h"
#include "render/offset_text.h"
#include "render/value_format.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

CanvasOrigin canvasOriginOf(LWControl* canvas) {
  return {getControlInt(canvas, kAttrHotX), getControlInt(canvas, kAttrHotY)};
}

static CanvasOrigin canvasOrigin() { return canvasOriginOf(viewer.dumpCanvas); }

static int cellX(CanvasOrigin origin, int cell) { return origin.x + kGlyphWidth * cell - 3; }
static int rowY(CanvasOrigin origin, int row) { return origin.y + kGlyphHeight * row - 9; }

void fillCells(CanvasOrigin origin, int firstRow, int rowCount, int firstCell, int lastCell) {
  viewer.panelFuncs->drawFuncs->drawBox(
      viewer.panel, kColourValuesBackground, cellX(origin, firstCell), rowY(origin, firstRow),
      kGlyphWidth * (lastCell - firstCell + 1), kGlyphHeight * rowCount);
}

// One glyph copy per character; a column whose raster the host never made is
// shown cleared rather than copied from nothing.
void drawCells(CanvasOrigin origin, LWRaster* glyphs, int row, int firstCell, const char* text,
               int count) {
  if (!glyphs) {
    fillCells(origin, row, 1, firstCell, firstCell + count - 1);
    return;
  }
  int y = rowY(origin, row);
  for (int i = 0; i < count; ++i) {
    unsigned char code = static_cast<unsigned char>(text[i]);
    int glyph = code >= 33 && code <= 126 ? code - 32 : 0;
    viewer.rasterFuncs->blitPanel(glyphs, kGlyphWidth * glyph, 0, viewer.panel,
                                  cellX(origin, firstCell + i), y, kGlyphWidth, kGlyphHeight);
  }
}

void clearRows(int firstRow, int firstCell, int lastCell) {
  fillCells(canvasOrigin(), firstRow, kRowsPerPage + 1 - firstRow, firstCell, lastCell);
}

static void clearRowsBelow(int firstUndrawnRow, int firstCell, int lastCell) {
  if (firstUndrawnRow <= kRowsPerPage) clearRows(firstUndrawnRow, firstCell, lastCell);
}

void drawOffsetColumn(int byteCount) {
  CanvasOrigin origin = canvasOrigin();
  int row = 1;
  for (; (row - 1) * viewer.columns < byteCount; ++row) {
    char text[10];
    formatOffset(viewer.position + int64_t{row - 1} * viewer.columns, text);
    drawCells(origin, viewer.glyphRasters[0], row, kOffsetFirstCell, text, 10);
  }
  clearRowsBelow(row, kOffsetFirstCell, kOffsetLastCell);
}

void drawTextColumn(int byteCount) {
  CanvasOrigin origin = canvasOrigin();
  std::memset(viewer.textLine, ' ', 16);
  int row = 1;
  int index = 0;
  for (int i = 0; i < byteCount; ++i) {
    unsigned char byte = viewer.pageBuffer[i];
    if (byte >= 0x20 && byte <= 0x7E) viewer.textLine[index] = static_cast<char>(byte);
    if (++index == viewer.columns || i == byteCount - 1) {
      drawCells(origin, viewer.glyphRasters[2], row, kTextFirstCell, viewer.textLine, 16);
      std::memset(viewer.textLine, ' ', 16);
      index = 0;
      ++row;
    }
  }
  clearRowsBelow(row, kTextFirstCell, kTextLastCell);
}

void drawValueColumn(int byteCount, int swap) {
  CanvasOrigin origin = canvasOrigin();
  int format = currentDisplayFormat();
  int row = 1;
  for (int start = 0; start < byteCount; ++row) {
    int count = byteCount - start < viewer.columns ? byteCount - start : viewer.columns;
    unsigned char* bytes = viewer.pageBuffer + start;
    if (swap) swapElements(bytes, ElementSizeTable[format], count);
    formatValues(bytes, viewer.valueLine, count, format);
    drawCells(origin, viewer.glyphRasters[1], row, kValueFirstCell, viewer.valueLine,
              static_cast<int>(std::strlen(viewer.valueLine)));
    start += count;
  }
  clearRowsBelow(row, kValueFirstCell, kValueLastCell);
}

static void showModulo() {
  char text[10];
  int remainder = static_cast<int>(viewer.position % ElementSizeTable[viewer.dataType]);
  text[0] = static_cast<char>('0' + remainder);
  text[1] = '\0';
  setControlText(viewer.modInfo, text, sizeof text);
}

// The rows read before a failure are drawn, and the box says the rest could
// not be read. A host redraws the canvas once a box has closed, so the same
// page failing again does not bring the box back, over and over.
void drawPage(LWControl*, void*, int) {
  if (!viewer.file) return;
  FileRead page{0, true};
  if (seekFile(viewer.file, viewer.position))
    page = readFile(viewer.file, viewer.pageBuffer, viewer.pageSize);
  const int byteCount = static_cast<int>(page.count);
  showModulo();
  drawOffsetColumn(byteCount);
  drawTextColumn(byteCount);
  drawValueColumn(byteCount, rowsNeedSwap());
  if (!page.failed) {
    viewer.unreadablePage = -1;
  } else if (viewer.unreadablePage != viewer.position) {
    viewer.unreadablePage = viewer.position;
    reportReadFailure(kCouldNotRead);
  }
  drawInfoRow(nullptr, nullptr, 0);
}

void redrawIfFileChanged() {
  if (remeasureFile()) drawPage(nullptr, nullptr, 0);
}
