// One row of value text written the slow, obvious way, with snprintf and the
// formats of the value table: the yardstick formatValues is checked and timed
// against. out holds 64 characters, like the lines of the viewer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "state/viewer_state.h"

// "%12.5g" and "%24.14g", with the field width applied by a separate "%*s":
// MinGW-w64's formatter forgets the width of "%24.14g" when the value is 1e12
// or 1e13, although the C rules pad it like any other.
inline int writeRealWithPrintf(char* out, int width, int precision, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", precision, value);
  return std::snprintf(out, 64, "%*s", width, text);
}

// A NaN shows no sign; an infinity shows its own.
inline const char* nonFiniteText(bool fraction, bool negative) {
  return fraction ? "NAN" : negative ? "-INF" : "INF";
}

inline int writeElementWithPrintf(char* out, const unsigned char* element, int format) {
  int16_t word;
  int32_t longValue;
  uint32_t floatBits;
  uint64_t doubleBits;
  float floatValue;
  double doubleValue;
  switch (format) {
    case kFormatWord:
      std::memcpy(&word, element, 2);
      return std::snprintf(out, 64, "%6hd", word);
    case kFormatLong:
      std::memcpy(&longValue, element, 4);
      return std::snprintf(out, 64, "%12ld", static_cast<long>(longValue));
    case kFormatFloat:
      std::memcpy(&floatBits, element, 4);
      std::memcpy(&floatValue, element, 4);
      if ((floatBits & 0x7F800000) == 0x7F800000)
        return std::snprintf(out, 64, "%12s", nonFiniteText(floatBits & 0x7FFFFF, floatBits >> 31));
      return writeRealWithPrintf(out, 12, 5, floatValue);
    case kFormatDouble:
      std::memcpy(&doubleBits, element, 8);
      std::memcpy(&doubleValue, element, 8);
      if ((doubleBits & 0x7FF0000000000000) == 0x7FF0000000000000)
        return std::snprintf(out, 64, "%24s",
                             nonFiniteText(doubleBits & 0xFFFFFFFFFFFFF, doubleBits >> 63));
      return writeRealWithPrintf(out, 24, 14, doubleValue);
    case kFormatUnsignedWord:
      std::memcpy(&word, element, 2);
      return std::snprintf(out, 64, "%6hu", static_cast<uint16_t>(word));
    case kFormatUnsignedLong:
      std::memcpy(&longValue, element, 4);
      return std::snprintf(out, 64, "%12lu",
                           static_cast<unsigned long>(static_cast<uint32_t>(longValue)));
    default:
      // The table's " %02.2X": with a precision the 0 flag is ignored, so the
      // compiler asks for it to go.
      return std::snprintf(out, 64, " %.2X", element[0]);
  }
}

inline int formatValuesWithPrintf(const unsigned char* bytes, char* out, int byteCount,
                                  int format) {
  const int size = format >= 0 && format <= 6 ? ElementSizeTable[format] : 1;
  int length = 0;
  int index = 0;
  for (; byteCount > 0 && index + size <= byteCount; index += size)
    length += writeElementWithPrintf(out + length, bytes + index, format);
  for (; index < byteCount; ++index)
    length += writeElementWithPrintf(out + length, bytes + index, kFormatHex);
  const int text = length;
  while (length < 48) out[length++] = ' ';
  out[48] = '\0';
  return text;
}
