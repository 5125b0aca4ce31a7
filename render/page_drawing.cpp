#include "render/page_drawing.h"

#include <algorithm>
#include <cstring>

#include "host/codes.h"
#include "render/glyphs.h"
#include "render/offset_text.h"
#include "render/printable_text.h"
#include "render/value_format.h"
#include "state/byte_order.h"
#include "state/control_values.h"
#include "state/file_status.h"
#include "state/navigation.h"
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
  // Taken once: a page is a few thousand copies, and the host cannot change them meanwhile.
  const auto blitPanel = viewer.rasterFuncs->blitPanel;
  LWPanel* const panel = viewer.panel;
  const int y = rowY(origin, row);
  int x = cellX(origin, firstCell);
  for (int i = 0; i < count; ++i, x += kGlyphWidth) {
    unsigned char code = static_cast<unsigned char>(text[i]);
    // The glyphs start at the blank, which also stands for every unprintable byte.
    int glyph = isPrintableByte(code) ? code - 32 : 0;
    blitPanel(glyphs, kGlyphWidth * glyph, 0, panel, x, y, kGlyphWidth, kGlyphHeight);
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
  int row = 1;
  for (int start = 0; start < byteCount; start += viewer.columns, ++row) {
    formatPrintableRow(viewer.pageBuffer + start, std::min(viewer.columns, byteCount - start),
                       viewer.textLine);
    drawCells(origin, viewer.glyphRasters[2], row, kTextFirstCell, viewer.textLine, kMaxColumns);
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
    // Turned back after, so that the buffer keeps the file's order for copyPageBytes.
    if (swap) swapElements(bytes, ElementSizeTable[format], count);
    formatValues(bytes, viewer.valueLine, count, format);
    if (swap) swapElements(bytes, ElementSizeTable[format], count);
    drawCells(origin, viewer.glyphRasters[1], row, kValueFirstCell, viewer.valueLine,
              static_cast<int>(std::strlen(viewer.valueLine)));
    start += count;
  }
  clearRowsBelow(row, kValueFirstCell, kValueLastCell);
}

// Made at the first mark, so that an activation whose point never leaves the
// page's first byte asks the host for nothing more than it always did.
static LWRaster* markGlyphs() {
  if (!viewer.markRaster)
    viewer.markRaster = makeGlyphRaster(kColourValuesBackground, kColourValuesText);
  return viewer.markRaster;
}

// The cells come from the bytes the page last read, so they say what the page
// says: an element that does not start a row's field is marked across the
// fields it straddles, as the values lines read it.
static void drawPointCells(int64_t point, LWRaster* valueGlyphs, LWRaster* textGlyphs) {
  const int64_t fromPage = point - viewer.position;
  if (fromPage < 0 || fromPage >= viewer.pageSize) return;
  const int row = static_cast<int>(fromPage / viewer.columns);
  const int column = static_cast<int>(fromPage % viewer.columns);
  const int64_t rowStart = viewer.position + int64_t{row} * viewer.columns;
  const int64_t held = viewer.pageBytesStart + viewer.pageBytesHeld - rowStart;
  const int count = static_cast<int>(std::min<int64_t>(viewer.columns, held));
  unsigned char bytes[kMaxColumns];
  if (count <= column || !copyPageBytes(rowStart, bytes, count)) return;
  const CanvasOrigin origin = canvasOriginOf(viewer.dumpCanvas);
  const char byteText = static_cast<char>(bytes[column]);
  drawCells(origin, textGlyphs, row + 1, kTextFirstCell + column, &byteText, 1);
  const int format = currentDisplayFormat();
  const int elementSize = ElementSizeTable[format];
  if (rowsNeedSwap()) swapElements(bytes, elementSize, count);
  char line[kLineLength];
  formatValues(bytes, line, count, format);
  const int marked = std::min(elementSize, count - column);
  drawCells(origin, valueGlyphs, row + 1, kValueFirstCell + 3 * column, line + 3 * column,
            3 * marked);
}

void drawReadingMark() {
  if (viewer.readingPoint == viewer.position) return;
  // Without its raster the point goes unmarked rather than blanked out.
  if (LWRaster* glyphs = markGlyphs()) drawPointCells(viewer.readingPoint, glyphs, glyphs);
}

void clearReadingMark(int64_t point) {
  drawPointCells(point, viewer.glyphRasters[1], viewer.glyphRasters[2]);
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
// page failing again does not bring the box back, over and over. Bytes past
// the measured size are not shown, so that the page ends where a
// search and a print end: a file that reports no size holds none here.
bool copyPageBytes(int64_t offset, void* buffer, int64_t count) {
  const int64_t from = offset - viewer.pageBytesStart;
  if (from < 0 || from + count > viewer.pageBytesHeld) return false;
  std::memcpy(buffer, viewer.pageBuffer + from, static_cast<size_t>(count));
  return true;
}

void redrawPage() {
  if (!viewingFile()) return;
  keepReadingPointOnPage();
  const FileRead page =
      readFileAt(viewer.fileDescriptor, viewer.position, viewer.pageBuffer,
                 std::min<int64_t>(viewer.pageSize, viewedExtent() - viewer.position));
  const int byteCount = static_cast<int>(page.count);
  showModulo();
  drawOffsetColumn(byteCount);
  drawTextColumn(byteCount);
  drawValueColumn(byteCount, rowsNeedSwap());
  viewer.pageBytesStart = viewer.position;
  viewer.pageBytesHeld = page.count;
  drawReadingMark();
  if (!page.failed) {
    viewer.unreadablePage = -1;
  } else if (viewer.unreadablePage != viewer.position) {
    viewer.unreadablePage = viewer.position;
    reportReadFailure(kCouldNotRead);
  }
}
