// formatValues against snprintf with the formats of the value table, over
// millions of elements: every word, random bit patterns, realistic reals,
// the neighbours of rounding midpoints, and the cases printf implementations
// are known to get subtle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "render/value_format.h"
#include "state/viewer_state.h"
#include "tests/unit/value_format_reference.h"

namespace {

// Compares one row with the printf reference and reports the first few
// differences only, so a broken formatter does not flood the log.
class SameAsPrintf : public ::testing::Test {
 protected:
  // Both formatters write into 64-byte buffers, and a row passes when the lengths agree and the
  // first 49 bytes match. Mismatches past the tenth are still counted, so TearDown fails the test,
  // but they are not reported.
  void check(const unsigned char* bytes, int byteCount, int format) {
    char actual[64];
    char expected[64];
    const int actualLength = formatValues(bytes, actual, byteCount, format);
    const int expectedLength = formatValuesWithPrintf(bytes, expected, byteCount, format);
    if (actualLength == expectedLength && std::memcmp(actual, expected, 49) == 0) return;
    if (++mismatches > 10) return;
    // The input bytes are shown in hex in memory order, so a failure can be reproduced from the
    // log.
    std::string hex;
    for (int index = 0; index < byteCount; ++index) {
      char byteText[4];
      std::snprintf(byteText, sizeof byteText, "%02X ", bytes[index]);
      hex += byteText;
    }
    ADD_FAILURE() << "format " << format << ", bytes " << hex << "\n  got      [" << actual << "] "
                  << actualLength << "\n  expected [" << expected << "] " << expectedLength;
  }

  // Formats the value's own bytes in memory order.
  template <typename T>
  void checkValue(T value, int format) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    check(bytes, sizeof value, format);
  }

  void TearDown() override { EXPECT_EQ(mismatches, 0); }

  // A fixed seed, so each run draws the same values and any failure repeats.
  std::mt19937_64 random{0x4865786C756D65};
  int mismatches = 0;
};

TEST_F(SameAsPrintf, EveryWordSignedAndUnsigned) {
  // The counter is 32-bit so that the loop can end; a 16-bit counter would wrap to 0 after 0xFFFF.
  for (uint32_t word = 0; word <= 0xFFFF; ++word) {
    checkValue(static_cast<uint16_t>(word), kFormatWord);
    checkValue(static_cast<uint16_t>(word), kFormatUnsignedWord);
  }
}

// A full row of words is formatted eight at a time, so every word is also
// checked in each place of a full row.
TEST_F(SameAsPrintf, EveryWordInEachPlaceOfAFullRow) {
  uint16_t row[8];
  for (uint32_t first = 0; first <= 0xFFFF; ++first) {
    for (int place = 0; place < 8; ++place)
      row[place] = static_cast<uint16_t>(first + place * 0x2001u);
    unsigned char bytes[16];
    std::memcpy(bytes, row, sizeof bytes);
    check(bytes, 16, kFormatWord);
    check(bytes, 16, kFormatUnsignedWord);
  }
}

TEST_F(SameAsPrintf, LongsSignedAndUnsigned) {
  // These are edges of the digit counts, both sides of the sign boundary and the top of the
  // unsigned range, each checked as signed and as unsigned.
  const uint32_t edges[] = {0,          1,          9,          10,         99,
                            100,        999999999,  1000000000, 0x7FFFFFFF, 0x80000000,
                            0x80000001, 0xFFFFFFFF, 0xFFFFFFFE, 0xC4653600, 0x3B9ACA00};
  for (uint32_t value : edges) {
    checkValue(value, kFormatLong);
    checkValue(value, kFormatUnsignedLong);
  }
  for (int count = 0; count < 500000; ++count) {
    // Shifting the bits down spreads the values over every digit count.
    const uint32_t value = static_cast<uint32_t>(random()) >> (random() % 32);
    checkValue(value, kFormatUnsignedLong);
    // 0u - value is the two's-complement negation, so about half the signed checks see negative
    // numbers.
    checkValue(static_cast<uint32_t>(random() % 2 ? value : 0u - value), kFormatLong);
  }
}

// A full row of longs is formatted four at a time, each long's digits, blanks
// and sign settled by comparing with the powers of ten: every digit count,
// both sides of each power, both signs, in each place of a full row.
TEST_F(SameAsPrintf, LongsOfEveryLengthInEachPlaceOfAFullRow) {
  std::vector<uint32_t> values = {0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 4199999999, 4200000000};
  // The counters are 64-bit, so power - 1 at power 1 and 1e9 + 1 are exact. For power 10, for
  // instance, 9, 10 and 11 are added with their negations.
  for (uint64_t power = 1; power <= 1000000000; power *= 10) {
    for (uint64_t near = power - 1; near <= power + 1; ++near) {
      values.push_back(static_cast<uint32_t>(near));
      values.push_back(0u - static_cast<uint32_t>(near));
    }
  }
  for (int count = 0; count < 20000; ++count)
    values.push_back(static_cast<uint32_t>(random()) >> (random() % 32));
  uint32_t row[4];
  for (size_t first = 0; first < values.size(); ++first) {
    for (int place = 0; place < 4; ++place)
      row[place] = values[(first + place * 7919) % values.size()];
    unsigned char bytes[16];
    std::memcpy(bytes, row, sizeof bytes);
    check(bytes, 16, kFormatLong);
    check(bytes, 16, kFormatUnsignedLong);
  }
}

TEST_F(SameAsPrintf, FloatHardCases) {
  // Zeros of both signs, the float limits, and values either side of points where rounding carries
  // into a new digit or changes the exponent.
  const float hard[] = {0.0f,
                        -0.0f,
                        1.0f,
                        -1.0f,
                        std::numeric_limits<float>::min(),
                        -std::numeric_limits<float>::min(),
                        std::numeric_limits<float>::max(),
                        -std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(),
                        -std::numeric_limits<float>::denorm_min(),
                        1.17549421e-38f,
                        99999.5f,
                        99999.4f,
                        -99999.5f,
                        9.99995f,
                        9.99994f,
                        0.000099999951f,
                        0.00009999994f,
                        0.0001f,
                        0.00001f,
                        123445.0f,
                        123455.0f,
                        1.03125f,
                        12344.5f,
                        12345.5f,
                        100000.0f,
                        99999.0f,
                        1e-23f,
                        1e-24f,
                        9.99995e-24f,
                        16777216.0f,
                        3.4e38f};
  for (float value : hard) checkValue(value, kFormatFloat);
  const uint32_t specials[] = {0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000,
                               0x7F800001, 0xFF800001, 0x7FFFFFFF, 0xFFFFFFFF,
                               0x00000001, 0x807FFFFF, 0x00800000, 0x80000000};
  // Raw bit patterns, passed as uint32 so that the formatter reads exactly these four bytes as a
  // float: infinities, NaNs of both signs with different payloads, the smallest subnormal, a
  // negative subnormal, the smallest normal and negative zero.
  for (uint32_t bits : specials) checkValue(bits, kFormatFloat);
}

TEST_F(SameAsPrintf, DoubleHardCases) {
  const double hard[] = {0.0,
                         -0.0,
                         1.0,
                         std::numeric_limits<double>::min(),
                         -std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::max(),
                         -std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::denorm_min(),
                         -std::numeric_limits<double>::denorm_min(),
                         2.2250738585072009e-308,
                         99999999999999.5,
                         99999999999999.4,
                         -99999999999999.5,
                         9.99999999999995,
                         9.999999999999949,
                         0.000099999999999999995,
                         0.0001,
                         0.00001,
                         123456789012345.0,
                         123456789012355.0,
                         12345678901234.5,
                         99999.5,
                         9.99995,
                         0.000099999951,
                         1e-14,
                         9.999999999999995e-15,
                         1e-15,
                         1e12,
                         1e13,
                         1e14,
                         1e15,
                         9007199254740993.0,
                         0.1,
                         1.0 / 3.0};
  for (double value : hard) checkValue(value, kFormatDouble);
  const uint64_t specials[] = {0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000,
                               0xFFF8000000000000, 0x7FF0000000000001, 0xFFF0000000000001,
                               0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x0000000000000001,
                               0x800FFFFFFFFFFFFF, 0x0010000000000000, 0x8000000000000000};
  // The same kinds of pattern, for the 8-byte double.
  for (uint64_t bits : specials) checkValue(bits, kFormatDouble);
}

TEST_F(SameAsPrintf, FloatsFromRandomBits) {
  // Random 32-bit patterns reach every exponent, with NaNs, infinities and subnormals among the
  // ordinary values.
  for (int count = 0; count < 1500000; ++count)
    checkValue(static_cast<uint32_t>(random()), kFormatFloat);
}

TEST_F(SameAsPrintf, DoublesFromRandomBits) {
  // random() gives 64 bits, so each draw is one whole double.
  for (int count = 0; count < 1000000; ++count) checkValue(random(), kFormatDouble);
}

// Values spread evenly over the decades (1e-30 to 1e30), which random bits,
// crowded at the extreme exponents, leave thin.
TEST_F(SameAsPrintf, RealsOverTheCommonDecades) {
  std::uniform_real_distribution<double> decades(-30.0, 30.0);
  for (int count = 0; count < 500000; ++count) {
    // A uniform exponent spreads the magnitudes evenly per decade, and the float cast checks the
    // float format over the same decades.
    const double magnitude = std::pow(10.0, decades(random));
    const double value = random() % 2 ? magnitude : -magnitude;
    checkValue(static_cast<float>(value), kFormatFloat);
    checkValue(value, kFormatDouble);
  }
}

// The reals nearest to a decimal that lies halfway between two values of
// five (float) or fourteen (double) digits: where rounding decides.
TEST_F(SameAsPrintf, NeighboursOfRoundingMidpoints) {
  char text[64];
  for (int count = 0; count < 100000; ++count) {
    // Exponents run from -45 to 38. The text is a leading digit, four more digits and a final 5,
    // so for example 3.14155e2 lies halfway between 314.15 and 314.16.
    const int exponent = static_cast<int>(random() % 84) - 45;
    std::snprintf(text, sizeof text, "%d.%04d5e%d", static_cast<int>(1 + random() % 9),
                  static_cast<int>(random() % 10000), exponent);
    float single = std::strtof(text, nullptr);
    // strtof gives the float nearest the midpoint. Two steps toward zero and then five upward
    // check that float and the two on each side of it.
    for (int step = 0; step < 2; ++step) single = std::nextafter(single, 0.0f);
    for (int step = 0; step < 5; ++step) {
      checkValue(single, kFormatFloat);
      single = std::nextafter(single, std::numeric_limits<float>::infinity());
    }
  }
  for (int count = 0; count < 100000; ++count) {
    const int exponent = static_cast<int>(random() % 632) - 323;
    // Thirteen digits after the point plus a final 5 make a midpoint between values of fourteen
    // digits, with exponents from -323 to 308.
    std::snprintf(text, sizeof text, "%d.%013llu5e%d", static_cast<int>(1 + random() % 9),
                  static_cast<unsigned long long>(random() % 10000000000000), exponent);
    double value = std::strtod(text, nullptr);
    for (int step = 0; step < 2; ++step) value = std::nextafter(value, 0.0);
    for (int step = 0; step < 5; ++step) {
      checkValue(value, kFormatDouble);
      value = std::nextafter(value, std::numeric_limits<double>::infinity());
    }
  }
}

TEST_F(SameAsPrintf, RowsOfOneToSixteenBytesAtAnyOffset) {
  unsigned char buffer[32];
  for (int count = 0; count < 200000; ++count) {
    for (auto& byte : buffer) byte = static_cast<unsigned char>(random());
    // An offset below 16 and at most 16 bytes keep the read inside the 32-byte buffer. The format
    // is drawn from 0 to 6.
    const int offset = static_cast<int>(random() % 16);
    const int byteCount = 1 + static_cast<int>(random() % 16);
    check(buffer + offset, byteCount, static_cast<int>(random() % 7));
  }
}

}  // namespace
