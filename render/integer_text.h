// Integer and byte text: words and longs in their fields of 6 and 12
// characters, as "%6hd", "%6hu", "%12ld" and "%12lu" give them, and bytes as
// " %02.2X". Inline, so that the row loops take them in whole.
#pragma once

#include <cstdint>
#include <cstring>

#include "render/value_format_tables.h"

inline int digitsBelow10000(uint32_t group) {
  return 1 + (group >= 10) + (group >= 100) + (group >= 1000);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "a text's first character is its low byte");

// The magnitude right-aligned before end with its sign (a blank when
// positive) just before its first digit. Words and longs have fields of their
// own widths (6 and 12), so each keeps within its own.
//
// The text is built in integers, one character a byte, with no branch on the
// value: the digits of random data would defeat any prediction. The digits
// come zero-padded behind blanks; in ASCII a zero is a blank with bit 0x10
// set, so a mask looked up by the number of digits turns the leading zeros
// into blanks. A word's six characters fit one integer; a long's twelve take
// two, its first eight and its last four.
struct LeadingZeros {
  uint64_t toBlanks[11];
};

// The masks for the characters from `from` on (at most eight) of a field of
// `width`.
constexpr LeadingZeros makeLeadingZeros(int width, int from) {
  LeadingZeros masks{};
  for (int digits = 1; digits <= 10 && digits < width; ++digits) {
    uint64_t zeros = 0;
    for (int at = from; at < from + 8 && at < width - digits; ++at)
      zeros |= uint64_t{0x10} << (8 * (at - from));
    masks.toBlanks[digits] = ~zeros;
  }
  return masks;
}

inline constexpr LeadingZeros wordZeros = makeLeadingZeros(6, 0);
inline constexpr LeadingZeros longHeadZeros = makeLeadingZeros(12, 0);
inline constexpr LeadingZeros longTailZeros = makeLeadingZeros(12, 8);

// The bit length gives the number of decimal digits or one more, and one
// comparison settles it; 0 counts as one digit.
inline int decimalDigits(uint32_t value) {
  const int guess = (32 - __builtin_clz(value | 1)) * 1233 >> 12;
  return guess + 1 - ((value | 1) < powersOfTen.power[guess]);
}

inline void writeWordBefore(char* end, uint32_t magnitude, bool negative) {
  const uint32_t high = magnitude / 10000;  // 0 to 6
  uint32_t low;
  std::memcpy(&low, fourDigits.text[magnitude - high * 10000], 4);
  const int digits = digitsBelow10000(magnitude) + (magnitude >= 10000);
  const uint64_t text = 0x3020 + (uint64_t{high} << 8) + (uint64_t{low} << 16);
  const uint64_t shown = text & wordZeros.toBlanks[digits];
  // Stored as four and two bytes straight from the register: a six-byte copy
  // would go through memory.
  const uint32_t head = static_cast<uint32_t>(shown);
  const uint16_t tail = static_cast<uint16_t>(shown >> 32);
  std::memcpy(end - 6, &head, 4);
  std::memcpy(end - 2, &tail, 2);
  end[-digits - 1] = negative ? '-' : ' ';
}

inline void writeLongBefore(char* end, uint32_t magnitude, bool negative) {
  const uint32_t high = magnitude / 100000000;  // 0 to 42
  const uint32_t rest = magnitude - high * 100000000;
  const uint32_t middle = rest / 10000;
  uint16_t highText;
  uint32_t middleText, lowText;
  std::memcpy(&highText, digitPairs.pair[high], 2);
  std::memcpy(&middleText, fourDigits.text[middle], 4);
  std::memcpy(&lowText, fourDigits.text[rest - middle * 10000], 4);
  const int digits = decimalDigits(magnitude);
  const uint64_t head = 0x2020 + (uint64_t{highText} << 16) + (uint64_t{middleText} << 32);
  const uint64_t shownHead = head & longHeadZeros.toBlanks[digits];
  const uint32_t shownTail = lowText & static_cast<uint32_t>(longTailZeros.toBlanks[digits]);
  std::memcpy(end - 12, &shownHead, 8);
  std::memcpy(end - 4, &shownTail, 4);
  end[-digits - 1] = negative ? '-' : ' ';
}

// Negating in unsigned arithmetic keeps the most negative value defined.
inline uint32_t magnitudeOf(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

inline void writeSignedWordBefore(char* end, int32_t value) {
  writeWordBefore(end, magnitudeOf(value), value < 0);
}
inline void writeUnsignedWordBefore(char* end, uint32_t value) {
  writeWordBefore(end, value, false);
}
inline void writeSignedLongBefore(char* end, int32_t value) {
  writeLongBefore(end, magnitudeOf(value), value < 0);
}
inline void writeUnsignedLongBefore(char* end, uint32_t value) {
  writeLongBefore(end, value, false);
}

// Inlined where the count is a constant, so that the loop unrolls away.
inline void writeByteTexts(const unsigned char* bytes, char* out, int from, int to) {
#pragma GCC unroll 16
  for (int index = from; index < to; ++index)
    std::memcpy(out + 3 * index, byteTexts.text[bytes[index]], 4);
}
