// The tables the value text is built from, made when the module is
// compiled: each is read by the engine that needs it, and some by two.
#pragma once

#include <cstdint>

// Four characters a byte, the fourth a blank, so that a byte's text is one
// four-byte store; the next text or the padding covers the fourth.
struct ByteTexts {
  char text[256][4];
};

constexpr ByteTexts makeByteTexts() {
  constexpr char hexDigits[] = "0123456789ABCDEF";
  ByteTexts table{};
  for (int byte = 0; byte < 256; ++byte) {
    table.text[byte][0] = ' ';
    table.text[byte][1] = hexDigits[byte >> 4];
    table.text[byte][2] = hexDigits[byte & 15];
    table.text[byte][3] = ' ';
  }
  return table;
}

struct DigitPairs {
  char pair[100][2];
};

constexpr DigitPairs makeDigitPairs() {
  DigitPairs table{};
  for (int n = 0; n < 100; ++n) {
    table.pair[n][0] = static_cast<char>('0' + n / 10);
    table.pair[n][1] = static_cast<char>('0' + n % 10);
  }
  return table;
}

inline constexpr ByteTexts byteTexts = makeByteTexts();
inline constexpr DigitPairs digitPairs = makeDigitPairs();

// 5^27 is the largest power of five below 2^63, so a 53-bit mantissa times
// any power up to it fits 128 bits.
inline constexpr int kLargestScale = 27;

struct Powers {
  uint64_t power[kLargestScale + 1];
};

constexpr Powers makePowers(uint64_t base, int largestExponent) {
  Powers table{};
  table.power[0] = 1;
  for (int n = 1; n <= largestExponent; ++n) table.power[n] = table.power[n - 1] * base;
  return table;
}

// Up to 10^15, one more than the most digits a value is rounded to.
inline constexpr Powers powersOfTen = makePowers(10, 15);
inline constexpr Powers powersOfFive = makePowers(5, kLargestScale);

// Every number below 10000 as four digits with its leading zeros: integers
// are cut into such groups, so a value costs two or three table reads and no
// loop whose length the processor would have to guess.
struct FourDigits {
  char text[10000][4];
};

constexpr FourDigits makeFourDigits() {
  FourDigits table{};
  for (int n = 0; n < 10000; ++n) {
    table.text[n][0] = static_cast<char>('0' + n / 1000);
    table.text[n][1] = static_cast<char>('0' + n / 100 % 10);
    table.text[n][2] = static_cast<char>('0' + n / 10 % 10);
    table.text[n][3] = static_cast<char>('0' + n % 10);
  }
  return table;
}

inline constexpr FourDigits fourDigits = makeFourDigits();
