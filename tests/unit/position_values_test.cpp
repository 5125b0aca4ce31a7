// The values at the position: fixed cases read as a user would check them,
// and every type in both orders against snprintf over random bytes.
#include "render/position_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "state/viewer_state.h"

namespace {

// Runs both steps a display uses, formatPositionValues into the per-type texts and
// joinPositionValues into one line, and copies that line out so each case compares a std::string.
std::string joined(const unsigned char* bytes, int available, int byteOrder) {
  PositionValues values;
  formatPositionValues(bytes, available, byteOrder, &values);
  char line[kPositionValuesLineSize];
  joinPositionValues(values, line);
  return line;
}

// One hand-checked reading: `available` is how many bytes remain at the position, and any type
// needing more than that is absent from the expected line.
struct FixedCase {
  const char* what;
  unsigned char bytes[8];
  int available;
  int byteOrder;
  const char* expected;
};

// Traced example: 3F 80 in Motorola order is 0x3F80 = 16256 for both words, and 3F 80 00 00 is the
// float 1; in Intel order the word is 0x803F, which is 32831 unsigned and -32705 signed. The id
// shows the first four bytes, a printable byte as itself and any other as \xNN.
const FixedCase fixedCases[] = {
    {"one as a Motorola float",
     {0x3F, 0x80, 0, 0, 0, 0, 0, 0},
     8,
     kMotorola,
     "s16 16256 u16 16256 s32 1065353216 u32 1065353216 f32 1 f64 0.0078125 id ?\\x80\\x00\\x00"},
    {"the same bytes in Intel order",
     {0x3F, 0x80, 0, 0, 0, 0, 0, 0},
     8,
     kIntel,
     "s16 -32705 u16 32831 s32 32831 u32 32831 f32 4.60060299e-41 f64 1.6220669218613965e-319 "
     "id ?\\x80\\x00\\x00"},
    {"a double of seventeen digits, Motorola",
     {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A},
     8,
     kMotorola,
     "s16 16313 u16 16313 s32 1069128089 u32 1069128089 f32 1.44999993 f64 0.10000000000000001 "
     "id ?\\xB9\\x99\\x99"},
    {"the same double stored in Intel order",
     {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F},
     8,
     kIntel,
     "s16 -26214 u16 39322 s32 -1717986918 u32 2576980378 f32 -1.58818684e-23 "
     "f64 0.10000000000000001 id \\x9A\\x99\\x99\\x99"},
    {"seven bytes leave out the double",
     {'F', 'O', 'R', 'M', 0, 0, 0, 0},
     7,
     kMotorola,
     "s16 17999 u16 17999 s32 1179603533 u32 1179603533 f32 13268.5752 id FORM"},
    {"three bytes leave only the words",
     {0xFF, 0xFE, 0x01, 0, 0, 0, 0, 0},
     3,
     kIntel,
     "s16 -257 u16 65279"},
    {"one byte leaves nothing", {0x41, 0, 0, 0, 0, 0, 0, 0}, 1, kIntel, ""},
    {"NaNs show no sign",
     {0xFF, 0xF8, 0, 0, 0, 0, 0, 1},
     8,
     kMotorola,
     "s16 -8 u16 65528 s32 -524288 u32 4294443008 f32 NAN f64 NAN id \\xFF\\xF8\\x00\\x00"},
    {"a float's minus infinity reads -INF",
     {0xFF, 0x80, 0, 0, 0, 0, 0, 0},
     8,
     kMotorola,
     "s16 -128 u16 65408 s32 -8388608 u32 4286578688 f32 -INF f64 -1.4044477616111843e+306 "
     "id \\xFF\\x80\\x00\\x00"},
    {"a double's minus infinity reads -INF",
     {0xFF, 0xF0, 0, 0, 0, 0, 0, 0},
     8,
     kMotorola,
     "s16 -16 u16 65520 s32 -1048576 u32 4293918720 f32 NAN f64 -INF id \\xFF\\xF0\\x00\\x00"},
    {"a float's infinity",
     {0, 0, 0x80, 0x7F, 0, 0, 0, 0},
     8,
     kIntel,
     "s16 0 u16 0 s32 2139095040 u32 2139095040 f32 INF f64 1.0568533724534071e-314 "
     "id \\x00\\x00\\x80\\x7F"},
    {"a double's infinity",
     {0, 0, 0, 0, 0, 0, 0xF0, 0x7F},
     8,
     kIntel,
     "s16 0 u16 0 s32 0 u32 0 f32 0 f64 INF id \\x00\\x00\\x00\\x00"},
};

class FixedBytes : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedBytes, ReadAsEveryTypeInOneOrder) {
  const FixedCase& given = GetParam();
  EXPECT_EQ(joined(given.bytes, given.available, given.byteOrder), given.expected) << given.what;
}

INSTANTIATE_TEST_SUITE_P(PositionValues, FixedBytes, ::testing::ValuesIn(fixedCases));

// The reference: the bytes put in the host's order by hand, then read
// through the C formatter with the line's formats.
std::string withPrintf(const unsigned char* bytes, int byteOrder, int kind) {
  // True when the host stores the low byte of a 16-bit 1 first, that is on a little-endian host.
  const bool hostIsIntel = [] {
    const uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
  }();
  // Two bytes for both word kinds, eight for the double, four for the rest; this leans on the
  // kinds' order, words first and the double last, which the loop over kinds also uses.
  const int size = kind <= kValueU16 ? 2 : kind == kValueF64 ? 8 : 4;
  unsigned char ordered[8];
  // Bytes are reversed within the value only when the file's order differs from the host's:
  // Motorola 3F 80 00 00 on an Intel host becomes 00 00 80 3F, which memcpy then reads as
  // 0x3F800000, the float 1.
  for (int index = 0; index < size; ++index)
    ordered[index] = (byteOrder == kIntel) == hostIsIntel ? bytes[index] : bytes[size - 1 - index];
  char text[64];
  int16_t word;
  int32_t longValue;
  float floatValue;
  double doubleValue;
  // Each reading takes its bytes from the start of the same buffer; the switch prints only the one
  // of the asked kind.
  std::memcpy(&word, ordered, 2);
  std::memcpy(&longValue, ordered, 4);
  std::memcpy(&floatValue, ordered, 4);
  std::memcpy(&doubleValue, ordered, 8);
  switch (kind) {
    case kValueS16:
      std::snprintf(text, sizeof text, "%d", word);
      break;
    case kValueU16:
      std::snprintf(text, sizeof text, "%u", static_cast<uint16_t>(word));
      break;
    case kValueS32:
      std::snprintf(text, sizeof text, "%d", longValue);
      break;
    case kValueU32:
      std::snprintf(text, sizeof text, "%u", static_cast<uint32_t>(longValue));
      break;
    case kValueF32:
      std::snprintf(text, sizeof text, "%.9g", floatValue);
      break;
    default:
      std::snprintf(text, sizeof text, "%.17g", doubleValue);
      break;
  }
  return text;
}

TEST(PositionValues, EqualSnprintfForRandomBytesInBothOrders) {
  // A fixed seed, so a mismatch repeats on every run.
  std::mt19937_64 random{0x76616C756573};
  int mismatches = 0;
  // Ten mismatches end the run early, so a broken formatter cannot flood the log.
  for (int round = 0; round < 300000 && mismatches < 10; ++round) {
    const uint64_t bits = random();
    unsigned char bytes[8];
    std::memcpy(bytes, &bits, sizeof bytes);
    // Realistic reals as well as random patterns: exponents near the middle.
    if (round % 3 == 1) bytes[0] = static_cast<unsigned char>(0x38 + (bytes[0] & 0x0F));
    for (int byteOrder : {kIntel, kMotorola}) {
      PositionValues values;
      formatPositionValues(bytes, 8, byteOrder, &values);
      for (int kind = kValueS16; kind <= kValueF64; ++kind) {
        // A reading whose text starts with a letter is one the module names in capitals, NAN or
        // INF, which snprintf spells otherwise; such readings are left to the fixed cases.
        if (kind >= kValueF32 && values.text[kind][0] >= 'A') continue;  // NAN and INF
        const std::string expected = withPrintf(bytes, byteOrder, kind);
        if (expected == values.text[kind]) continue;
        ++mismatches;
        ADD_FAILURE() << positionValueLabels[kind] << " order " << byteOrder << ": got "
                      << values.text[kind] << ", snprintf gives " << expected;
      }
    }
  }
}

}  // namespace
