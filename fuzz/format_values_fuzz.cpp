// Every value format against snprintf with the formats of the value table,
// element by element, plus the trailing bytes, the padding to 48 characters,
// the result, and that nothing is written past the terminator.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/value_format.h"
#include "state/viewer_state.h"
#include "tests/unit/value_format_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // First byte: the format (0 to 6) and the byte count (0 to 16); then the row.
  if (size < 1) return 0;
  const int format = (data[0] & 7) % 7;
  const int byteCount = static_cast<int>(size - 1 < 16 ? size - 1 : 16);
  // The row sits at the end of its own allocation, so a read past it trips ASan.
  unsigned char* row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(byteCount)));
  std::memcpy(row, data + 1, static_cast<size_t>(byteCount));

  char expected[64];
  const int expectedLength = formatValuesWithPrintf(row, expected, byteCount, format);
  char line[64];
  std::memset(line, '#', sizeof line);
  const int length = formatValues(row, line, byteCount, format);
  bool untouchedAfter = true;
  for (size_t i = 49; i < sizeof line; ++i) untouchedAfter = untouchedAfter && line[i] == '#';
  if (length != expectedLength || std::memcmp(line, expected, 49) != 0 || !untouchedAfter ||
      expectedLength != 3 * byteCount) {
    std::fprintf(stderr, "format %d, %d bytes:\n  gives    [%.49s] %d\n  expected [%s] %d\n",
                 format, byteCount, line, length, expected, expectedLength);
    std::abort();
  }
  std::free(row);
  return 0;
}
