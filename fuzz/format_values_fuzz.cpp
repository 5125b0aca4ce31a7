// Every value format against snprintf with the formats of the value table,
// element by element, plus the trailing bytes, the padding to 48 characters,
// the result, and that nothing is written past the terminator.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/value_format.h"
#include "state/viewer_state.h"

static void referenceElement(const unsigned char* bytes, int format, char* out, size_t room) {
  switch (format) {
    case kFormatHex:
      std::snprintf(out, room, " %02X", bytes[0]);
      return;
    case kFormatWord: {
      int16_t value;
      std::memcpy(&value, bytes, sizeof value);
      std::snprintf(out, room, "%6hd", value);
      return;
    }
    case kFormatUnsignedWord: {
      uint16_t value;
      std::memcpy(&value, bytes, sizeof value);
      std::snprintf(out, room, "%6hu", value);
      return;
    }
    case kFormatLong: {
      int32_t value;
      std::memcpy(&value, bytes, sizeof value);
      std::snprintf(out, room, "%12d", value);
      return;
    }
    case kFormatUnsignedLong: {
      uint32_t value;
      std::memcpy(&value, bytes, sizeof value);
      std::snprintf(out, room, "%12u", value);
      return;
    }
    case kFormatFloat: {
      uint32_t bits;
      float value;
      std::memcpy(&bits, bytes, sizeof bits);
      std::memcpy(&value, bytes, sizeof value);
      if ((bits & 0x7F800000u) == 0x7F800000u) {
        std::snprintf(out, room, "%12s", (bits & 0x7FFFFFu) ? "NAN" : "INF");
      } else {
        std::snprintf(out, room, "%12.5g", static_cast<double>(value));
      }
      return;
    }
    case kFormatDouble: {
      uint64_t bits;
      double value;
      std::memcpy(&bits, bytes, sizeof bits);
      std::memcpy(&value, bytes, sizeof value);
      const uint64_t exponent = 0x7FF0000000000000ull;
      if ((bits & exponent) == exponent) {
        std::snprintf(out, room, "%24s", (bits & 0xFFFFFFFFFFFFFull) ? "NAN" : "INF");
      } else {
        std::snprintf(out, room, "%24.14g", value);
      }
      return;
    }
  }
}

static int referenceRow(const unsigned char* bytes, int byteCount, int format, char* out) {
  const int size = ElementSizeTable[format];
  int length = 0;
  int i = 0;
  for (; i + size <= byteCount; i += size) {
    referenceElement(bytes + i, format, out + length, 64 - static_cast<size_t>(length));
    length += static_cast<int>(std::strlen(out + length));
  }
  for (; i < byteCount; ++i) {
    length += std::snprintf(out + length, 64 - static_cast<size_t>(length), " %02X", bytes[i]);
  }
  std::memset(out + length, ' ', static_cast<size_t>(48 - length));
  out[48] = '\0';
  return length;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // First byte: the format (0 to 6) and the byte count (0 to 16); then the row.
  if (size < 1) return 0;
  const int format = (data[0] & 7) % 7;
  const int byteCount = static_cast<int>(size - 1 < 16 ? size - 1 : 16);
  // The row sits at the end of its own allocation, so a read past it trips ASan.
  unsigned char* row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(byteCount)));
  std::memcpy(row, data + 1, static_cast<size_t>(byteCount));

  char expected[64];
  const int expectedLength = referenceRow(row, byteCount, format, expected);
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
