// Bytes become value text here, for the screen and the print file alike. The
// text is exactly what the C formatter gives for " %02.2X", "%6hd", "%12ld",
// "%12.5g", "%24.14g", "%6hu" and "%12lu", but it is built without printf:
// the dump writer formats millions of rows, and printf takes ten to seventy
// times as long per row (bench/value_format_bench.cpp). Each kind of text
// has an engine of its own: integer_text.h, real_text.cpp, vector_rows.cpp.
#include "render/value_format.h"

#include <cstdint>
#include <cstring>

#include "render/element_row.h"
#include "render/integer_text.h"
#include "render/real_text.h"
#include "render/value_format_tables.h"
#include "render/vector_rows.h"
#include "state/viewer_state.h"

namespace {

constexpr int kRowWidth = 48;

// Every row but the full rows of words and longs: a row of other elements,
// or too short for the vector code. Kept out of line, so that the full rows
// do not pay for setting up what this one needs.
__attribute__((noinline)) int writeRowOfElements(const unsigned char* bytes, char* out,
                                                 int byteCount, int format) {
  std::memset(out, ' ', kRowWidth);
  out[kRowWidth] = '\0';
  if (byteCount <= 0) return 0;

  int wholeBytes = 0;
  switch (format) {
    case kFormatWord:
      wholeBytes = writeElements<int16_t, writeSignedWordBefore>(bytes, out, byteCount);
      break;
    case kFormatLong:
      wholeBytes = writeElements<int32_t, writeSignedLongBefore>(bytes, out, byteCount);
      break;
    case kFormatFloat:
      wholeBytes = writeFloatElements(bytes, out, byteCount);
      break;
    case kFormatDouble:
      wholeBytes = writeDoubleElements(bytes, out, byteCount);
      break;
    case kFormatUnsignedWord:
      wholeBytes = writeElements<uint16_t, writeUnsignedWordBefore>(bytes, out, byteCount);
      break;
    case kFormatUnsignedLong:
      wholeBytes = writeElements<uint32_t, writeUnsignedLongBefore>(bytes, out, byteCount);
      break;
    default:
      // Bytes need no element: they all take the byte text below.
      break;
  }
  // Bytes that do not fill an element are still shown, three characters each;
  // a full row of bytes, the most common row of all, without a loop to run.
  if (wholeBytes == 0 && byteCount == kMaxColumns)
    writeByteTexts(bytes, out, 0, kMaxColumns);
  else
    writeByteTexts(bytes, out, wholeBytes, byteCount);
  // The last byte's fourth character lands on the terminator of a full row.
  out[kRowWidth] = '\0';
  return 3 * byteCount;
}

}  // namespace

int formatValues(const unsigned char* bytes, char* out, int byteCount, int format) {
#if defined(__SSE2__)
  // Full rows of words and longs fill the whole line, so they need no blanks
  // first.
  if (byteCount == kMaxColumns && (format == kFormatWord || format == kFormatUnsignedWord)) {
    writeWordRow(bytes, out, format == kFormatWord);
    out[kRowWidth] = '\0';
    return 3 * byteCount;
  }
  if (byteCount == kMaxColumns && (format == kFormatLong || format == kFormatUnsignedLong)) {
    writeLongRow(bytes, out, format == kFormatLong);
    out[kRowWidth] = '\0';
    return 3 * byteCount;
  }
#endif
  return writeRowOfElements(bytes, out, byteCount, format);
}
