#include "search/search_pattern.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "state/byte_order.h"
#include "state/viewer_state.h"

static int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The C locale's white space, spelled out so the host's locale cannot change it.
static bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

static const char* skipBlanks(const char* cursor) {
  while (isBlank(*cursor)) ++cursor;
  return cursor;
}

int parseHexText(const char* text) {
  int length = 0;
  int digits = 0;
  for (const char* cursor = text; *cursor != '\0' && length < kPatternLength; ++cursor) {
    if (*cursor == '/') {
      // A slash as the last character has nothing to quote: reading ends there.
      if (cursor[1] == '\0') break;
      ++cursor;
      viewer.searchPattern[length++] = static_cast<unsigned char>(*cursor);
      digits += digits & 1;
      continue;
    }
    int value = hexDigitValue(*cursor);
    if (value < 0) continue;
    if (digits % 2 == 0) {
      viewer.searchPattern[length] = static_cast<unsigned char>(value << 4);
    } else {
      viewer.searchPattern[length] =
          static_cast<unsigned char>(viewer.searchPattern[length] | value);
      ++length;
    }
    ++digits;
  }
  return length;
}

// Reads a decimal integer the way strtol/strtoul do with a 32-bit long, on
// every platform: the magnitude is gathered in 64 bits and stops growing once
// it is past every 32-bit bound, so long runs of digits cannot overflow it.
// Returns the cursor after the number, or text itself when no digit follows.
static const char* readInteger32(const char* text, int unsignedInts, uint32_t* result) {
  const char* cursor = skipBlanks(text);
  bool negative = false;
  if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
  if (!isDigit(*cursor)) {
    *result = 0;
    return text;
  }
  constexpr uint64_t kPastAnyBound = uint64_t{1} << 33;
  uint64_t magnitude = 0;
  for (; isDigit(*cursor); ++cursor) {
    magnitude = magnitude * 10 + static_cast<uint64_t>(*cursor - '0');
    if (magnitude > kPastAnyBound) magnitude = kPastAnyBound;
  }
  if (unsignedInts) {
    if (magnitude > UINT32_MAX)
      magnitude = UINT32_MAX;
    else if (negative)
      magnitude = (uint64_t{1} << 32) - magnitude;
    *result = static_cast<uint32_t>(magnitude);
  } else {
    int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    *result = static_cast<uint32_t>(value);
  }
  return cursor;
}

// Whether a decimal real that from_chars found out of range was too large
// (rather than too small): the power of ten of its leading digit decides.
static bool isBeyondLargest(const char* digits, const char* end) {
  long long leadingPower = -1;
  bool seenPoint = false;
  bool seenNonZero = false;
  const char* cursor = digits;
  for (; cursor < end && *cursor != 'e' && *cursor != 'E'; ++cursor) {
    if (*cursor == '.') {
      seenPoint = true;
    } else if (!seenNonZero && *cursor == '0') {
      if (seenPoint) --leadingPower;
    } else {
      seenNonZero = true;
      if (!seenPoint) ++leadingPower;
    }
  }
  if (!seenNonZero) return false;
  long long exponent = 0;
  if (cursor < end) {
    ++cursor;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
    for (; cursor < end && exponent < 100000; ++cursor) exponent = exponent * 10 + (*cursor - '0');
    if (negative) exponent = -exponent;
  }
  return leadingPower + exponent > 0;
}

// Reads a decimal real: optional sign, digits with an optional point and
// fraction, an optional exponent. Only this spelling is taken (no hex
// floats, no inf or nan words), and the point is always '.', whatever the
// process locale says, which is why from_chars and not strtod does the
// conversion. Returns the cursor after the number, or text itself when
// there is none.
static const char* readReal(const char* text, double* result) {
  const char* cursor = skipBlanks(text);
  bool negative = false;
  if (*cursor == '+' || *cursor == '-') negative = *cursor++ == '-';
  const char* digits = cursor;
  bool anyDigit = false;
  for (; isDigit(*cursor); ++cursor) anyDigit = true;
  if (*cursor == '.') {
    for (++cursor; isDigit(*cursor); ++cursor) anyDigit = true;
  }
  if (!anyDigit) {
    *result = 0;
    return text;
  }
  if (*cursor == 'e' || *cursor == 'E') {
    const char* exponent = cursor + 1;
    if (*exponent == '+' || *exponent == '-') ++exponent;
    if (isDigit(*exponent)) {
      for (cursor = exponent; isDigit(*cursor);) ++cursor;
    }
  }
  double value = 0;
  std::from_chars_result converted = std::from_chars(digits, cursor, value);
  if (converted.ec == std::errc::result_out_of_range) {
    value = isBeyondLargest(digits, cursor) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  *result = negative ? -value : value;
  return cursor;
}

// Rounds to single precision, to nearest; beyond the largest float (and its
// rounding margin) the result is an infinity, as the hardware gives it, but
// without relying on a conversion the language leaves undefined.
static float roundToFloat(double value) {
  constexpr double kFloatOverflowEdge = 0x1.ffffffp127;
  constexpr float kLargestFloat = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (std::fabs(value) >= kFloatOverflowEdge) return value > 0 ? kInfinity : -kInfinity;
  if (std::fabs(value) > kLargestFloat) return value > 0 ? kLargestFloat : -kLargestFloat;
  return static_cast<float>(value);
}

// Reads one number of dataType at text into element (Intel order).
static const char* parseElement(const char* text, int dataType, int unsignedInts,
                                unsigned char* element) {
  if (dataType == kWord || dataType == kLong) {
    uint32_t value = 0;
    const char* end = readInteger32(text, unsignedInts, &value);
    for (int i = 0; i < ElementSizeTable[dataType]; ++i) {
      element[i] = static_cast<unsigned char>(value >> (8 * i));
    }
    return end;
  }
  double value = 0;
  const char* end = readReal(text, &value);
  uint64_t bits = 0;
  if (dataType == kFloat) {
    float single = roundToFloat(value);
    uint32_t singleBits = 0;
    std::memcpy(&singleBits, &single, sizeof single);
    bits = singleBits;
  } else {
    std::memcpy(&bits, &value, sizeof value);
  }
  for (int i = 0; i < ElementSizeTable[dataType]; ++i) {
    element[i] = static_cast<unsigned char>(bits >> (8 * i));
  }
  return end;
}

int parseTypedValues(const char* text, int dataType, int unsignedInts, int byteOrder) {
  if (dataType == kByte) return parseHexText(text);
  if (dataType < kWord || dataType > kDouble) return 0;
  const int size = ElementSizeTable[dataType];
  int length = 0;
  const char* cursor = text;
  while (*cursor != '\0' && length + size <= kPatternLength) {
    unsigned char element[8];
    const char* passStart = cursor;
    cursor = skipBlanks(parseElement(cursor, dataType, unsignedInts, element));
    if (cursor == passStart) break;
    std::memcpy(viewer.searchPattern + length, element, static_cast<size_t>(size));
    length += size;
  }
  if (byteOrder == kMotorola) swapElements(viewer.searchPattern, size, length);
  return length;
}

int buildPattern(const char* text) {
  switch (viewer.searchMode) {
    case kSearchText: {
      size_t length = std::strlen(text);
      if (length > kPatternLength) length = kPatternLength;
      std::memcpy(viewer.searchPattern, text, length);
      return static_cast<int>(length);
    }
    case kSearchTextHex:
      return parseHexText(text);
    case kSearchCurrent:
      return parseTypedValues(text, viewer.dataType, viewer.unsignedInts, viewer.byteOrder);
    default:
      return 0;
  }
}
