#include "panel/info_row.h"

#include <cstring>

#include "chunks/chunk_locate.h"
#include "chunks/chunk_text.h"
#include "chunks/field_reader.h"
#include "render/page_drawing.h"
#include "render/position_values.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

namespace {

// Text put after what a buffer of capacity bytes holds: whatever passes its
// end is cut. For the row's lines, that end is the last cell.
void putText(char* line, size_t capacity, const char* text) {
  const size_t length = std::strlen(line);
  if (length + 1 < capacity) std::strncat(line, text, capacity - 1 - length);
}

constexpr size_t kLineCapacity = kInfoRowCells + 1;

// "0x" and at least eight hexadecimal digits, more for a file past 4 GiB.
void putPosition(char* line, size_t capacity, int64_t position) {
  static const char hexDigits[] = "0123456789ABCDEF";
  char digits[20];
  int at = sizeof digits;
  digits[--at] = '\0';
  auto rest = static_cast<uint64_t>(position);
  for (int count = 0; count < 8 || rest != 0; ++count, rest >>= 4)
    digits[--at] = hexDigits[rest & 15];
  digits[--at] = 'x';
  digits[--at] = '0';
  putText(line, capacity, digits + at);
}

// The chunk line's room: the row's first lines, after the position and its
// gap, one line fewer where a field line follows.
int chunkLineRoom(int64_t position, int rows) {
  char text[24] = "";
  putPosition(text, sizeof text, position);
  return rows * kInfoRowCells - static_cast<int>(std::strlen(text)) - 2;
}

int chunkLineRows(const char* fieldLine) {
  return fieldLine[0] == '\0' ? kChunkLineRows : kChunkLineRows - 1;
}

// One byte order's values, a label and its value never split, on as few
// lines as the row's width allows.
void putValueLines(const char* lead, const unsigned char* bytes, int available, int byteOrder,
                   InfoRowText* text) {
  PositionValues values;
  formatPositionValues(bytes, available, byteOrder, &values);
  const size_t indent = std::strlen(lead);
  char* line = text->lines[text->count++];
  putText(line, kLineCapacity, lead);
  bool lineHasValue = false;
  for (int kind = 0; kind < kPositionValueKinds; ++kind) {
    if (values.text[kind][0] == '\0') continue;
    const size_t width =
        std::strlen(positionValueLabels[kind]) + 1 + std::strlen(values.text[kind]);
    if (lineHasValue && std::strlen(line) + 1 + width > kInfoRowCells &&
        text->count < kInfoRowLines) {
      line = text->lines[text->count++];
      std::memset(line, ' ', indent);
      line[indent] = '\0';
      lineHasValue = false;
    }
    if (lineHasValue) putText(line, kLineCapacity, " ");
    putText(line, kLineCapacity, positionValueLabels[kind]);
    putText(line, kLineCapacity, " ");
    putText(line, kLineCapacity, values.text[kind]);
    lineHasValue = true;
  }
}

}  // namespace

void formatInfoRow(int64_t position, const char* chunkLine, const char* fieldLine,
                   const unsigned char* bytes, int available, InfoRowText* text) {
  for (char* line : text->lines) line[0] = '\0';
  char first[kChunkLineRows * kInfoRowCells + 1] = "";
  // A field line takes the chunk line's last line.
  const size_t firstCapacity = static_cast<size_t>(chunkLineRows(fieldLine)) * kInfoRowCells + 1;
  putPosition(first, firstCapacity, position);
  if (chunkLine[0] != '\0') {
    putText(first, firstCapacity, "  ");
    putText(first, firstCapacity, chunkLine);
  }
  // Cut at the last cell, not at a word: the lines read back as one.
  const size_t length = std::strlen(first);
  text->count = 0;
  for (size_t at = 0; at < length; at += kInfoRowCells)
    putText(text->lines[text->count++], kLineCapacity, first + at);
  if (fieldLine[0] != '\0') {
    putText(text->lines[text->count], kLineCapacity, kFieldLead);
    putText(text->lines[text->count++], kLineCapacity, fieldLine);
  }
  putValueLines(kIntelValuesLead, bytes, available, kIntel, text);
  putValueLines(kMotorolaValuesLead, bytes, available, kMotorola, text);
}

// The bytes come from the page where it holds them all: it has just been
// drawn at the position, unless only the row is drawn, or the file ends first.
static FileRead readPointBytes(unsigned char* bytes, int count) {
  if (copyPageBytes(viewer.readingPoint, bytes, count)) return FileRead{count, false};
  return readFileAt(viewer.fileDescriptor, viewer.readingPoint, bytes, count);
}

void redrawInfoRow() {
  InfoRowText text{};
  if (viewingFile()) {
    const int64_t point = viewer.readingPoint;
    unsigned char bytes[8];
    const FileRead got = readPointBytes(bytes, sizeof bytes);
    char fieldLine[kFieldLineCells + 1];
    formatFieldLine(point, fieldLine, sizeof fieldLine);
    char chunkLine[kChunkLineRows * kInfoRowCells + 1];
    ChunkSpot spot;
    locateChunks(point, &spot);
    formatChunkSpot(spot, chunkLine, chunkLineRoom(point, chunkLineRows(fieldLine)) + 1);
    formatInfoRow(point, chunkLine, fieldLine, bytes, static_cast<int>(got.count), &text);
  }
  // One box clears what follows the text of a line, and one the lines below.
  const CanvasOrigin origin = canvasOriginOf(viewer.infoRow);
  for (int row = 1; row <= text.count; ++row) {
    const int length = static_cast<int>(std::strlen(text.lines[row - 1]));
    drawCells(origin, viewer.glyphRasters[1], row, 1, text.lines[row - 1], length);
    if (length < kInfoRowCells) fillCells(origin, row, 1, length + 1, kInfoRowCells);
  }
  if (text.count < kInfoRowLines)
    fillCells(origin, text.count + 1, kInfoRowLines - text.count, 1, kInfoRowCells);
}

void redrawPageAndRow() {
  redrawPage();
  redrawInfoRow();
}
