/*
 * Turns the bytes at the current position into the values line. formatPositionValues reads them
 * once per width in the chosen byte order and writes each type's text into its own slot of
 * PositionValues. joinPositionValues then joins the filled slots, each after its label. A slot
 * whose type needs more bytes than are available stays empty and is skipped.
 */
#include "render/position_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "state/viewer_state.h"

// Indexed by PositionValueKind, so the order here must follow the enum's.
const char* const positionValueLabels[kPositionValueKinds] = {"s16", "u16", "s32", "u32",
                                                              "f32", "f64", "id"};

namespace {

// The value of `size` bytes in the given order, built from the bytes
// themselves, so the host's own byte order does not enter.
uint64_t readUnsigned(const unsigned char* bytes, int size, int byteOrder) {
  uint64_t value = 0;
  for (int index = 0; index < size; ++index) {
    // For kMotorola the first byte goes in first and ends up most significant; otherwise the last
    // byte does. Bytes 01 02 give 258 for kMotorola and 513 otherwise.
    const int from = byteOrder == kMotorola ? index : size - 1 - index;
    value = value << 8 | bytes[from];
  }
  return value;
}

void writeInteger(char* out, int64_t value) {
  *std::to_chars(out, out + kPositionValueSize - 1, value).ptr = '\0';
}

// As the dump writes them: a NaN without its sign, minus infinity as -INF.
// Otherwise to_chars with a precision is the C formatter's "%.<precision>g".
template <typename Real>
void writeReal(char* out, Real value, int precision) {
  if (std::isnan(value)) {
    std::strcpy(out, "NAN");
  } else if (std::isinf(value)) {
    std::strcpy(out, value > 0 ? "INF" : "-INF");
  } else {
    *std::to_chars(out, out + kPositionValueSize - 1, value, std::chars_format::general, precision)
         .ptr = '\0';
  }
}

}  // namespace

int writeIdText(const unsigned char* id, int count, char* out) {
  static const char hexDigits[] = "0123456789ABCDEF";
  int length = 0;
  for (int index = 0; index < count; ++index) {
    const unsigned char byte = id[index];
    // Checked before the printable range, which also holds both characters. Bytes 'A', blank, '"'
    // give A\x20\", length 7.
    if (byte == '\\' || byte == '"') {
      out[length++] = '\\';
      out[length++] = static_cast<char>(byte);
    } else if (byte >= '!' && byte <= '~') {
      out[length++] = static_cast<char>(byte);
    } else {
      std::memcpy(out + length, "\\x", 2);
      out[length + 2] = hexDigits[byte >> 4];
      out[length + 3] = hexDigits[byte & 15];
      length += 4;
    }
  }
  out[length] = '\0';
  return length;
}

void formatPositionValues(const unsigned char* bytes, int available, int byteOrder,
                          PositionValues* values) {
  // Empties every slot first, so a type too long for the bytes left shows nothing and
  // joinPositionValues skips it.
  for (char* text : values->text) text[0] = '\0';
  if (available >= 2) {
    const auto word = static_cast<uint16_t>(readUnsigned(bytes, 2, byteOrder));
    // The same 16 bits read signed and unsigned: 0xFFFF gives -1 and 65535.
    writeInteger(values->text[kValueS16], static_cast<int16_t>(word));
    writeInteger(values->text[kValueU16], word);
  }
  if (available >= 4) {
    const auto longBits = static_cast<uint32_t>(readUnsigned(bytes, 4, byteOrder));
    writeInteger(values->text[kValueS32], static_cast<int32_t>(longBits));
    writeInteger(values->text[kValueU32], longBits);
    float floatValue;
    std::memcpy(&floatValue, &longBits, sizeof floatValue);
    // Nine significant digits read every float back exactly.
    writeReal(values->text[kValueF32], floatValue, 9);
    // The ID ignores byteOrder and shows the four bytes as they lie in the file.
    writeIdText(bytes, 4, values->text[kValueId]);
  }
  if (available >= 8) {
    const uint64_t doubleBits = readUnsigned(bytes, 8, byteOrder);
    double doubleValue;
    std::memcpy(&doubleValue, &doubleBits, sizeof doubleValue);
    // And seventeen every double.
    writeReal(values->text[kValueF64], doubleValue, 17);
  }
}

int joinPositionValues(const PositionValues& values, char* out) {
  int length = 0;
  for (int kind = 0; kind < kPositionValueKinds; ++kind) {
    if (values.text[kind][0] == '\0') continue;
    // A blank goes between entries but not before the first. With only FF FF available, the line
    // reads "s16 -1 u16 65535".
    if (length > 0) out[length++] = ' ';
    const size_t labelLength = std::strlen(positionValueLabels[kind]);
    std::memcpy(out + length, positionValueLabels[kind], labelLength);
    length += static_cast<int>(labelLength);
    out[length++] = ' ';
    const size_t textLength = std::strlen(values.text[kind]);
    std::memcpy(out + length, values.text[kind], textLength);
    length += static_cast<int>(textLength);
  }
  out[length] = '\0';
  return length;
}
