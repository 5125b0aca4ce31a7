// The Current-mode reading of numbers against a reference that finds each
// number's extent by the plain grammar and leaves its value to the C library
// (strtoull, strtod), for every type, signedness and byte order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/search_pattern.h"
#include "state/viewer_state.h"

static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }

static char number[4096];

// Copies [from, to) into `number`, terminated, for the C library to convert.
static const char* numberText(const char* from, const char* to) {
  size_t length = static_cast<size_t>(to - from);
  std::memcpy(number, from, length);
  number[length] = '\0';
  return number;
}

// strtol and strtoul as they behave with a 32-bit long.
static const char* readInteger(const char* text, bool unsignedInts, uint32_t* value) {
  const char* cursor = text;
  while (isBlank(*cursor)) ++cursor;
  bool negative = *cursor == '-';
  if (*cursor == '-' || *cursor == '+') ++cursor;
  const char* digits = cursor;
  while (isDigit(*cursor)) ++cursor;
  if (cursor == digits) {
    *value = 0;
    return text;
  }
  unsigned long long magnitude = std::strtoull(numberText(digits, cursor), nullptr, 10);
  if (unsignedInts) {
    *value = magnitude > UINT32_MAX ? UINT32_MAX
                                    : static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
  } else if (negative) {
    *value = magnitude > 2147483648ULL ? 0x80000000u : static_cast<uint32_t>(0 - magnitude);
  } else {
    *value = static_cast<uint32_t>(std::min<unsigned long long>(magnitude, INT32_MAX));
  }
  return cursor;
}

static const char* readReal(const char* text, double* value) {
  const char* cursor = text;
  while (isBlank(*cursor)) ++cursor;
  const char* start = cursor;
  if (*cursor == '-' || *cursor == '+') ++cursor;
  int digitCount = 0;
  for (; isDigit(*cursor); ++cursor) ++digitCount;
  if (*cursor == '.') {
    for (++cursor; isDigit(*cursor); ++cursor) ++digitCount;
  }
  if (digitCount == 0) {
    *value = 0;
    return text;
  }
  const char* exponent = cursor;
  if (*exponent == 'e' || *exponent == 'E') {
    ++exponent;
    if (*exponent == '-' || *exponent == '+') ++exponent;
    if (isDigit(*exponent)) {
      while (isDigit(*exponent)) ++exponent;
      cursor = exponent;
    }
  }
  *value = std::strtod(numberText(start, cursor), nullptr);
  return cursor;
}

// The hardware's rounding to single precision, infinities beyond its range.
__attribute__((no_sanitize("float-cast-overflow"))) static float toSingle(double value) {
  volatile double wide = value;
  return static_cast<float>(wide);
}

static int referenceTypedValues(const char* text, int dataType, bool unsignedInts, bool motorola,
                                unsigned char* out) {
  if (dataType < kWord || dataType > kDouble) return 0;
  const int size = ElementSizeTable[dataType];
  int length = 0;
  const char* cursor = text;
  while (*cursor != '\0' && length + size <= kPatternLength) {
    unsigned char element[8];
    const char* end;
    if (dataType == kWord || dataType == kLong) {
      uint32_t value;
      end = readInteger(cursor, unsignedInts, &value);
      std::memcpy(element, &value, static_cast<size_t>(size));  // low bytes first on x86
    } else {
      double value;
      end = readReal(cursor, &value);
      if (dataType == kFloat) {
        float single = toSingle(value);
        std::memcpy(element, &single, sizeof single);
      } else {
        std::memcpy(element, &value, sizeof value);
      }
    }
    while (isBlank(*end)) ++end;
    if (end == cursor) break;
    cursor = end;
    if (motorola) std::reverse(element, element + size);
    std::memcpy(out + length, element, static_cast<size_t>(size));
    length += size;
  }
  return length;
}

static void dump(const char* name, const unsigned char* bytes, int length) {
  std::fprintf(stderr, "%s:", name);
  for (int i = 0; i < length; ++i) std::fprintf(stderr, " %02X", bytes[i]);
  std::fprintf(stderr, "\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char text[4096];
  if (size < 1 || size >= sizeof text) return 0;
  // First byte: type in the low bits (5 and above are no type), then Unsigned
  // and the byte order.
  const int dataType = data[0] & 7;
  const bool unsignedInts = data[0] & 8;
  const bool motorola = data[0] & 16;
  std::memcpy(text, data + 1, size - 1);
  text[size - 1] = '\0';

  unsigned char expected[kPatternLength];
  const int expectedLength =
      dataType == kByte ? -1
                        : referenceTypedValues(text, dataType, unsignedInts, motorola, expected);
  const int length = parseTypedValues(text, dataType, unsignedInts, motorola);
  if (dataType == kByte) {
    // Byte is the Text + Hex reading whatever the order; its own target checks the bytes.
    unsigned char hexPattern[kPatternLength];
    std::memcpy(hexPattern, viewer.searchPattern, static_cast<size_t>(length));
    if (parseHexText(text) != length ||
        std::memcmp(hexPattern, viewer.searchPattern, static_cast<size_t>(length)) != 0) {
      std::fprintf(stderr, "Byte type differs from Text + Hex for \"%s\"\n", text);
      std::abort();
    }
    return 0;
  }
  if (length != expectedLength ||
      std::memcmp(viewer.searchPattern, expected, static_cast<size_t>(length)) != 0) {
    std::fprintf(stderr, "parseTypedValues(\"%s\", type %d, unsigned %d, motorola %d)\n", text,
                 dataType, unsignedInts, motorola);
    dump("gives    ", viewer.searchPattern, length);
    dump("expected ", expected, expectedLength);
    std::abort();
  }
  return 0;
}
