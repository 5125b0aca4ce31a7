/*
 * Checks formatValues and swapElements. formatValues writes one row of bytes as value text, pads
 * it to 48 characters and returns the length of the text before the padding. swapElements reverses
 * the bytes of each whole element in place. The table test builds each expected line from field
 * and line, so the width rule of each format sits beside its bytes, and it also fixes the returned
 * length at three characters per byte. The swap cases run swapElements twice to show that it
 * undoes itself, and the last test feeds a swapped row into formatValues.
 */
#include "render/value_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "state/byte_order.h"
#include "state/viewer_state.h"

namespace {

std::string blanks(int count) { return std::string(count, ' '); }

// Text right-aligned in a field of the given width.
std::string field(int width, const std::string& text) {
  // Precondition: the text is no wider than width, since a negative count converted to the
  // string's size type would ask for an enormous string.
  return blanks(width - static_cast<int>(text.size())) + text;
}

// The value text of a row padded to the 48 characters every line has.
std::string line(const std::string& text) {
  // A row already 48 characters long, like the full sixteen-byte row, passes through unchanged.
  return text + blanks(48 - static_cast<int>(text.size()));
}

template <typename T>
std::vector<unsigned char> bytesOf(T value) {
  // Copies the value's bytes as the host lays them out, which is the order these rows hand
  // straight to formatValues with no swap.
  std::vector<unsigned char> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// behaviour labels a failing row in the output; expected is the whole 48-character line that out
// must equal.
struct Row {
  const char* behaviour;
  std::vector<unsigned char> bytes;
  int format;
  std::string expected;
};

TEST(FormatValues, RowsReadAsTheValueTableSays) {
  // Sixteen bytes make sixteen hex fields of three characters each, filling all 48 places, so no
  // padding is added.
  std::vector<unsigned char> zeroToFifteen(16);
  for (int index = 0; index < 16; ++index) zeroToFifteen[index] = static_cast<unsigned char>(index);
  // NaNs and infinities are caught by their bits, not by printf: any NaN shows as NAN even with
  // the sign bit set, while an infinity keeps its sign.
  const float floatNan = std::numeric_limits<float>::quiet_NaN();
  const double doubleNan = std::numeric_limits<double>::quiet_NaN();
  const float floatInfinity = std::numeric_limits<float>::infinity();
  const double doubleInfinity = std::numeric_limits<double>::infinity();

  // Worked numbers: FF FF as an unsigned word is 65535 in a field of 6, and a long followed by one
  // spare byte gives 12 + 3 = 15 characters. 123445.0f is exactly halfway between 1.2344e+05 and
  // 1.2345e+05, so it rounds to the even digit.
  const Row rows[] = {
      {"sixteen bytes fill the line", zeroToFifteen, kFormatHex,
       " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"},
      {"byte 0A is upper case with a leading zero", {0x0A}, kFormatHex, line(" 0A")},
      {"FF FF is -1 as a signed word", {0xFF, 0xFF}, kFormatWord, line("    -1")},
      {"FF FF is 65535 as an unsigned word", {0xFF, 0xFF}, kFormatUnsignedWord, line(" 65535")},
      {"00 00 00 80 is INT_MIN as a signed long",
       {0, 0, 0, 0x80},
       kFormatLong,
       line(" -2147483648")},
      {"00 00 00 80 is 2^31 as an unsigned long",
       {0, 0, 0, 0x80},
       kFormatUnsignedLong,
       line("  2147483648")},
      {"FF FF FF FF is the largest unsigned long",
       {0xFF, 0xFF, 0xFF, 0xFF},
       kFormatUnsignedLong,
       line("  4294967295")},
      {"a fifth byte after a long is byte text",
       {1, 0, 0, 0, 0xAB},
       kFormatLong,
       line(field(12, "1") + " AB")},
      {"three bytes are too few for a double", {1, 2, 3}, kFormatDouble, line(" 01 02 03")},
      {"float one", bytesOf(1.0f), kFormatFloat, line(field(12, "1"))},
      {"float infinity", bytesOf(floatInfinity), kFormatFloat, line(field(12, "INF"))},
      {"float minus infinity keeps its sign", bytesOf(-floatInfinity), kFormatFloat,
       line(field(12, "-INF"))},
      {"float quiet NaN", bytesOf(floatNan), kFormatFloat, line(field(12, "NAN"))},
      {"float NaN with the sign bit", bytesOf(-floatNan), kFormatFloat, line(field(12, "NAN"))},
      {"float minus zero keeps its sign", bytesOf(-0.0f), kFormatFloat, line(field(12, "-0"))},
      {"float rounds to five digits", bytesOf(3.14159265f), kFormatFloat,
       line(field(12, "3.1416"))},
      {"float past five integer digits goes to exponent form", bytesOf(123456.0f), kFormatFloat,
       line("  1.2346e+05")},
      {"float exact tie rounds to even", bytesOf(123445.0f), kFormatFloat, line("  1.2344e+05")},
      {"float 99999.5 rounds up to the next power of ten", bytesOf(99999.5f), kFormatFloat,
       line(field(12, "1e+05"))},
      {"double one", bytesOf(1.0), kFormatDouble, line(field(24, "1"))},
      {"double infinity", bytesOf(doubleInfinity), kFormatDouble, line(field(24, "INF"))},
      {"double minus infinity keeps its sign", bytesOf(-doubleInfinity), kFormatDouble,
       line(field(24, "-INF"))},
      {"double NaN with the sign bit", bytesOf(-doubleNan), kFormatDouble, line(field(24, "NAN"))},
      {"double quiet NaN", bytesOf(doubleNan), kFormatDouble, line(field(24, "NAN"))},
      {"double rounds to fourteen digits", bytesOf(3.14159265358979312), kFormatDouble,
       line(field(24, "3.1415926535898"))},
      {"double 1e13 is plain and still fills its field", bytesOf(1e13), kFormatDouble,
       line(field(24, "10000000000000"))},
      {"double small value in plain form", bytesOf(0.0001), kFormatDouble,
       line(field(24, "0.0001"))},
      {"double smaller value in exponent form", bytesOf(-0.00001), kFormatDouble,
       line(field(24, "-1e-05"))},
      {"double largest finite", bytesOf(std::numeric_limits<double>::max()), kFormatDouble,
       line(field(24, "1.7976931348623e+308"))},
      {"double smallest subnormal", bytesOf(std::numeric_limits<double>::denorm_min()),
       kFormatDouble, line(field(24, "4.9406564584125e-324"))},
      {"two words and a trailing byte",
       {0x34, 0x12, 0xFE, 0xFF, 0x7F},
       kFormatWord,
       line("  4660    -2 7F")},
  };
  for (const Row& row : rows) {
    char out[64];
    // out has the 64 places the value text is written into.
    const int length =
        formatValues(row.bytes.data(), out, static_cast<int>(row.bytes.size()), row.format);
    EXPECT_EQ(out, row.expected) << row.behaviour;
    // Three per byte holds for every format: a word takes 6 for 2 bytes, a long or float 12 for 4,
    // a double 24 for 8, and a hex byte 3.
    EXPECT_EQ(length, 3 * static_cast<int>(row.bytes.size())) << row.behaviour;
  }
}

TEST(FormatValues, NoBytesGiveFortyEightBlanksAndLengthZero) {
  const unsigned char bytes[1] = {0x41};
  // Zero and negative counts both format nothing. Filling out with 'x' first shows that all 48
  // places are overwritten and that the terminator lands at 48.
  for (int byteCount : {0, -1, -16}) {
    char out[64];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(formatValues(bytes, out, byteCount, kFormatLong), 0) << byteCount;
    EXPECT_EQ(std::string(out), blanks(48)) << byteCount;
  }
}

TEST(FormatValues, ReadsElementsThatStartAtAnyOffset) {
  const double value = -1234.5678;
  unsigned char buffer[24] = {};
  // Shifting the double through eight offsets shows that elements are read whatever their
  // alignment.
  for (int offset = 0; offset < 8; ++offset) {
    std::memcpy(buffer + offset, &value, sizeof value);
    char out[64];
    formatValues(buffer + offset, out, 8, kFormatDouble);
    EXPECT_EQ(std::string(out), line(field(24, "-1234.5678"))) << offset;
  }
}

struct SwapCase {
  int elementSize;
  int byteCount;
  std::vector<unsigned char> expected;
};

TEST(SwapElements, ReversesWholeElementsAndLeavesTrailingBytes) {
  // Size 2 over 5 bytes swaps two pairs and leaves byte 4. Size 8 over 6 bytes holds no whole
  // element, so nothing moves, and counts of zero or below leave the buffer untouched.
  const SwapCase cases[] = {
      {1, 6, {0, 1, 2, 3, 4, 5}}, {2, 6, {1, 0, 3, 2, 5, 4}},
      {2, 5, {1, 0, 3, 2, 4, 5}}, {4, 6, {3, 2, 1, 0, 4, 5}},
      {8, 6, {0, 1, 2, 3, 4, 5}}, {8, 16, {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8}},
      {4, 0, {0, 1, 2, 3}},       {4, -4, {0, 1, 2, 3}},
  };
  for (const SwapCase& swap : cases) {
    std::vector<unsigned char> buffer(swap.expected.size());
    for (size_t index = 0; index < buffer.size(); ++index)
      buffer[index] = static_cast<unsigned char>(index);
    const std::vector<unsigned char> original = buffer;
    swapElements(buffer.data(), swap.elementSize, swap.byteCount);
    EXPECT_EQ(buffer, swap.expected) << swap.elementSize << " " << swap.byteCount;
    // Reversing each element is its own inverse, so a second swap restores the buffer.
    swapElements(buffer.data(), swap.elementSize, swap.byteCount);
    EXPECT_EQ(buffer, original) << "twice restores " << swap.elementSize << " " << swap.byteCount;
  }
}

TEST(SwapElements, MotorolaWordReadsMostSignificantByteFirst) {
  unsigned char row[5] = {0x12, 0x34, 0xAB, 0xCD, 0x7F};
  // After the swap the bytes are 34 12 CD AB 7F. Read low byte first, they give 0x1234 = 4660 and
  // 0xABCD = 43981, and the fifth byte is too few for a word, so it is shown as hex.
  swapElements(row, 2, 5);
  char out[64];
  formatValues(row, out, 5, kFormatUnsignedWord);
  EXPECT_EQ(std::string(out), line("  4660 43981 7F"));
}

}  // namespace
