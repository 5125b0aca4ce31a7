/*
 * Tests how buildPattern and its parsers turn search text into the byte pattern in
 * viewer.searchPattern, taking mode, data type, signedness and byte order from the shared viewer
 * state. Each case sets those four fields, builds, and prints the returned number of pattern bytes
 * as hex pairs. Further tests check the length caps, type codes outside the five and a locale with
 * a decimal comma.
 */
#include "search/search_pattern.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "state/viewer_state.h"

namespace {

// One reading of a text: the four viewer fields it is built under and the bytes expected; an empty
// string means a length of zero.
struct PatternCase {
  const char* text;
  int mode;
  int dataType;
  int unsignedInts;
  int byteOrder;
  const char* bytes;  // expected pattern as hex pairs
};

// Reads the pattern from the shared viewer state, so it shows only what the last build left in its
// first `length` bytes.
std::string patternHex(int length) {
  std::string hex;
  for (int i = 0; i < length; ++i) {
    static const char digits[] = "0123456789ABCDEF";
    if (i > 0) hex += ' ';
    hex += digits[viewer.searchPattern[i] >> 4];
    hex += digits[viewer.searchPattern[i] & 15];
  }
  return hex;
}

// Every field the builder reads is set here, so one case's settings never carry into the next.
int buildFor(const PatternCase& c) {
  viewer.searchMode = c.mode;
  viewer.dataType = c.dataType;
  viewer.unsignedInts = c.unsignedInts;
  viewer.byteOrder = c.byteOrder;
  return buildPattern(c.text);
}

std::string patternFor(const PatternCase& c) { return patternHex(buildFor(c)); }

constexpr int T = kSearchText, H = kSearchTextHex, C = kSearchCurrent;
constexpr int I = kIntel, M = kMotorola;

// Hex traces: an unpaired digit is dropped at the end ("414" gives 41) or before a slash ("4/12":
// the 4 goes, /1 gives 31, the lone 2 goes); a slash takes the next character as its byte, and
// other characters are skipped without breaking a pair ("a,b" gives AB). Numbers: 70000 is
// 0x11170, so a Word keeps 0x1170, in Intel order 70 11.
const PatternCase kPatternCases[] = {
    // Text keeps the characters exactly, case included.
    {"abc", T, kByte, 0, I, "61 62 63"},
    {"AbC 4", T, kLong, 1, M, "41 62 43 20 34"},
    // Text + Hex: digit pairs, skipped characters, the slash escape.
    {"4142", H, kByte, 0, I, "41 42"},
    {"41 42", H, kByte, 0, I, "41 42"},
    {"4 1 4 2", H, kByte, 0, I, "41 42"},
    {"a,b", H, kByte, 0, I, "AB"},
    {"414", H, kByte, 0, I, "41"},
    {"1/A", H, kByte, 0, I, "41"},
    {"//", H, kByte, 0, I, "2F"},
    {"/ 41", H, kByte, 0, I, "20 41"},
    {"4/12", H, kByte, 0, I, "31"},
    {"xyz", H, kByte, 0, I, ""},
    {"41/", H, kByte, 0, I, "41"},
    {"4/", H, kByte, 0, I, ""},
    {"/", H, kByte, 0, I, ""},
    // Current with Byte reads hex pairs and never reorders.
    {"4142", C, kByte, 1, M, "41 42"},
    {"1/A", C, kByte, 0, M, "41"},
    // Words and Longs: two's complement, Intel order, then per-element reversal.
    {"1 -1", C, kWord, 0, I, "01 00 FF FF"},
    {"1 -1", C, kWord, 0, M, "00 01 FF FF"},
    {"70000", C, kLong, 0, I, "70 11 01 00"},
    {"70000", C, kLong, 0, M, "00 01 11 70"},
    {"70000", C, kWord, 0, I, "70 11"},
    {"+5", C, kLong, 0, I, "05 00 00 00"},
    {"12 abc", C, kWord, 0, I, "0C 00"},
    {"12abc", C, kLong, 0, I, "0C 00 00 00"},
    {"1,2", C, kLong, 0, I, "01 00 00 00"},
    {"   ", C, kWord, 0, I, "00 00"},
    {" \t7\n", C, kWord, 0, I, "07 00"},
    {"abc", C, kWord, 0, I, ""},
    {"- 5", C, kLong, 0, I, ""},
    {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", C, kLong, 0, I,
     "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 "
     "08 00 00 00 09 00 00 00 0A 00 00 00 0B 00 00 00 0C 00 00 00 0D 00 00 00 0E 00 00 00 "
     "0F 00 00 00 10 00 00 00"},
    {"1 2 3 4 5 6 7 8 9", C, kDouble, 0, M,
     "3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00 40 08 00 00 00 00 00 00 "
     "40 10 00 00 00 00 00 00 40 14 00 00 00 00 00 00 40 18 00 00 00 00 00 00 "
     "40 1C 00 00 00 00 00 00 40 20 00 00 00 00 00 00"},
    // Signed saturation at the 32-bit bounds, whatever the width of long.
    {"2147483647", C, kLong, 0, I, "FF FF FF 7F"},
    {"2147483648", C, kLong, 0, I, "FF FF FF 7F"},
    {"99999999999999999999999", C, kLong, 0, I, "FF FF FF 7F"},
    {"-2147483648", C, kLong, 0, I, "00 00 00 80"},
    {"-2147483649", C, kLong, 0, I, "00 00 00 80"},
    {"2147483648", C, kWord, 0, I, "FF FF"},
    // Unsigned: a minus wraps modulo 2^32, a magnitude beyond 32 bits saturates.
    {"4294967295", C, kLong, 1, I, "FF FF FF FF"},
    {"4294967296", C, kLong, 1, I, "FF FF FF FF"},
    {"-1", C, kLong, 1, I, "FF FF FF FF"},
    {"-4294967295", C, kLong, 1, I, "01 00 00 00"},
    {"-4294967296", C, kLong, 1, I, "FF FF FF FF"},
    {"65536 -1", C, kWord, 1, I, "00 00 FF FF"},
    {"70000", C, kWord, 1, M, "11 70"},
    // Reals: double first, Float rounded from it; decimal spelling only.
    {"1", C, kFloat, 0, I, "00 00 80 3F"},
    {"1", C, kFloat, 0, M, "3F 80 00 00"},
    {"1", C, kDouble, 0, I, "00 00 00 00 00 00 F0 3F"},
    {"1", C, kDouble, 0, M, "3F F0 00 00 00 00 00 00"},
    {"-2.5e-1 .5 5.", C, kFloat, 1, I, "00 00 80 BE 00 00 00 3F 00 00 A0 40"},
    {"0.1", C, kFloat, 0, I, "CD CC CC 3D"},
    {"3.4028235e38", C, kFloat, 0, I, "FF FF 7F 7F"},
    {"1e39 -1e39", C, kFloat, 0, I, "00 00 80 7F 00 00 80 FF"},
    {"1e400", C, kDouble, 0, I, "00 00 00 00 00 00 F0 7F"},
    {"-1e400", C, kDouble, 0, I, "00 00 00 00 00 00 F0 FF"},
    {"0.0000001e-399", C, kDouble, 0, I, "00 00 00 00 00 00 00 00"},
    {"4.9e-324", C, kDouble, 0, I, "01 00 00 00 00 00 00 00"},
    {"1e-50", C, kFloat, 0, I, "00 00 00 00"},
    {"1e", C, kFloat, 0, I, "00 00 80 3F"},
    {"1,5", C, kFloat, 0, I, "00 00 80 3F"},
    {"0x10", C, kDouble, 0, I, "00 00 00 00 00 00 00 00"},
    {"inf", C, kDouble, 0, I, ""},
    {"nan", C, kFloat, 0, I, ""},
    {"  ", C, kDouble, 0, I, "00 00 00 00 00 00 00 00"},
};

TEST(SearchPattern, BuildsTheBytesEachReadingOfTheTextGives) {
  for (const PatternCase& c : kPatternCases) {
    EXPECT_EQ(patternFor(c), c.bytes)
        << '"' << c.text << "\" mode " << c.mode << " type " << c.dataType << " unsigned "
        << c.unsignedInts << " order " << c.byteOrder;
  }
}

// Type codes 5 and -1 fall outside the five types and give a length of zero rather than any bytes.
TEST(SearchPattern, TypeOutsideTheKnownFiveGivesNothing) {
  EXPECT_EQ(parseTypedValues("1 2", 5, 0, kIntel), 0);
  EXPECT_EQ(parseTypedValues("1 2", -1, 0, kIntel), 0);
}

// A 63-character text in Text mode is kept at full length.
TEST(SearchPattern, TextOfSixtyThreeCharactersIsTakenWhole) {
  std::string text(63, 'q');
  PatternCase c{text.c_str(), kSearchText, kByte, 0, kIntel, ""};
  EXPECT_EQ(buildFor(c), 63);
}

// Two hundred hex digits would make 100 bytes and a hundred slash escapes 100 more; both stop at
// kPatternLength.
TEST(SearchPattern, HexTextNeverWritesPastThePattern) {
  std::string text(200, 'A');
  EXPECT_EQ(parseHexText(text.c_str()), kPatternLength);
  std::string slashes;
  for (int i = 0; i < 100; ++i) slashes += "/x";
  EXPECT_EQ(parseHexText(slashes.c_str()), kPatternLength);
}

// Forty values would take 80 bytes as Words and 160 as Floats, but both stop at 64, which is 32
// Words or 16 Floats.
TEST(SearchPattern, WordsStopAtThirtyTwoAndFloatsAtSixteen) {
  std::string ones;
  for (int i = 0; i < 40; ++i) ones += "1 ";
  EXPECT_EQ(parseTypedValues(ones.c_str(), kWord, 0, kIntel), 64);
  EXPECT_EQ(parseTypedValues(ones.c_str(), kFloat, 0, kMotorola), 64);
  // The sixteenth float sits at bytes 60 to 63; 3F 80 there is 1.0 in Motorola order, so the last
  // kept value was written whole and in order.
  EXPECT_EQ(viewer.searchPattern[60], 0x3F);
  EXPECT_EQ(viewer.searchPattern[61], 0x80);
}

// The host may switch the process to a locale with a decimal comma; the
// search text keeps reading a point as the decimal mark.
TEST(SearchPattern, RealsReadThePointWhateverTheLocale) {
  const char* chosen = nullptr;
  // setlocale returns null for a name the system lacks, so the first installed name is taken.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German"}) {
    if ((chosen = std::setlocale(LC_ALL, name)) != nullptr) break;
  }
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma is installed";
  PatternCase c{"1.5", kSearchCurrent, kFloat, 0, kIntel, ""};
  std::string bytes = patternFor(c);
  // The C locale is restored before the check, so later tests in the process run under it.
  std::setlocale(LC_ALL, "C");
  // 1.5 as a float is 0x3FC00000, in Intel order 00 00 C0 3F; reading with the locale's comma
  // would stop at the point and give 1, that is 00 00 80 3F.
  EXPECT_EQ(bytes, "00 00 C0 3F");
}

}  // namespace
