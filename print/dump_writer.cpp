#include "print/dump_writer.h"

#include <algorithm>
#include <cstring>

#include "render/offset_text.h"
#include "render/printable_text.h"
#include "render/value_format.h"
#include "state/byte_order.h"
#include "state/viewer_state.h"

// Three blanks and ten digits, three blanks and a full row of values (the
// formatter also writes its terminator), three blanks and sixteen
// characters, and the line end.
constexpr int kLongestDumpLine = 13 + 3 + 49 + 3 + kMaxColumns + 1;

static char* putFieldGap(char* at) {
  std::memcpy(at, "   ", 3);
  return at + 3;
}

// A whole row's worth is written; the blanks past the row's end are
// overwritten by what follows.
static char* putPrintable(char* at, const unsigned char* row, int length) {
  formatPrintableRow(row, length, at);
  return at + length;
}

// Row offsets climb by one row at a time, so their text is carried on by
// decimal addition instead of being divided out again for every row. A row
// holds at most 16 bytes, so mostly only the last two digits change.
static void advanceOffsetText(char* text, int amount) {
  const bool tensBlank = text[8] == ' ';
  const int lastTwo = (tensBlank ? 0 : 10 * (text[8] - '0')) + text[9] - '0' + amount;
  if (lastTwo < 100) {
    if (!tensBlank || lastTwo >= 10) text[8] = static_cast<char>('0' + lastTwo / 10);
    text[9] = static_cast<char>('0' + lastTwo % 10);
    return;
  }
  for (int i = 9, carry = amount; carry > 0 && i >= 0; --i) {
    const int digit = (text[i] == ' ' ? 0 : text[i] - '0') + carry;
    text[i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
}

// Whole lines are built straight into printBlock and the output gets the
// block, not a write per field or per line.
void writeDumpLines(PrintOutput* out, int byteCount, int64_t firstOffset, int swap) {
  const int format = currentDisplayFormat();
  const int elementSize = ElementSizeTable[format];
  const bool reverse = swap && elementSize > 1;
  const int fields = viewer.printFields;
  const int bufferWidth = 3 * viewer.columns;
  unsigned char* row = viewer.printChunk;
  char offsetText[10];
  formatOffset(firstOffset, offsetText);
  char* const block = viewer.printBlock;
  char* at = block;
  for (int left = byteCount; left > 0;) {
    const int length = std::min(viewer.columns, left);
    if (at - block > kPrintBlockSize - kLongestDumpLine) {
      writeOutput(out, block, at - block);
      at = block;
    }
    if (fields & kPrintPosition) {
      at = putFieldGap(at);
      std::memcpy(at, offsetText, 10);
      at += 10;
    }
    // Carried on here, a whole row before it is read again.
    advanceOffsetText(offsetText, length);
    if (fields & kPrintBuffer) {
      at = putFieldGap(at);
      if (reverse) swapElements(row, elementSize, length);
      formatValues(row, at, length, format);
      if (reverse) swapElements(row, elementSize, length);
      at += bufferWidth;
    }
    if (fields & kPrintPrintable) at = putPrintable(putFieldGap(at), row, length);
    *at++ = '\n';
    row += length;
    left -= length;
  }
  writeOutput(out, block, at - block);
}
