// Bytes become value text here, for the screen and the print file alike. The
// text is exactly what the C formatter gives for " %02.2X", "%6hd", "%12ld",
// "%12.5g", "%24.14g", "%6hu" and "%12lu", but it is built without printf:
// the dump writer formats millions of rows, and printf takes ten to seventy
// times as long per row (bench/value_format_bench.cpp).
#include "render/value_format.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "state/viewer_state.h"

namespace {

constexpr int kRowWidth = 48;

__extension__ typedef unsigned __int128 Uint128;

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

constexpr ByteTexts byteTexts = makeByteTexts();
constexpr DigitPairs digitPairs = makeDigitPairs();

// 5^27 is the largest power of five below 2^63, so a 53-bit mantissa times
// any power up to it fits 128 bits.
constexpr int kLargestScale = 27;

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
constexpr Powers powersOfTen = makePowers(10, 15);
constexpr Powers powersOfFive = makePowers(5, kLargestScale);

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

constexpr FourDigits fourDigits = makeFourDigits();

int digitsBelow10000(uint32_t group) {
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

constexpr LeadingZeros wordZeros = makeLeadingZeros(6, 0);
constexpr LeadingZeros longHeadZeros = makeLeadingZeros(12, 0);
constexpr LeadingZeros longTailZeros = makeLeadingZeros(12, 8);

// The bit length gives the number of decimal digits or one more, and one
// comparison settles it; 0 counts as one digit.
int decimalDigits(uint32_t value) {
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
uint32_t magnitudeOf(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

void writeSignedWordBefore(char* end, int32_t value) {
  writeWordBefore(end, magnitudeOf(value), value < 0);
}
void writeUnsignedWordBefore(char* end, uint32_t value) { writeWordBefore(end, value, false); }
void writeSignedLongBefore(char* end, int32_t value) {
  writeLongBefore(end, magnitudeOf(value), value < 0);
}
void writeUnsignedLongBefore(char* end, uint32_t value) { writeLongBefore(end, value, false); }

// Every real is handled as mantissa × 2^exponent2 with the mantissa's leading
// one (when normal) at this bit, floats shifted up to match doubles.
constexpr int kLeadBit = 52;

// A value rounded to `precision` significant digits: digits holds exactly
// that many, the first one standing for 10^exponent10.
struct RoundedDecimal {
  uint64_t digits;
  int exponent10;
};

// Rounds mantissa × 2^exponent2, a positive value, to `precision` digits,
// ties to even, as the C formatter does. The value times a power of ten is
// formed exactly in 128 bits, so the rounding sees every bit. Values that
// need a scale outside 0..27 (very small or large, and subnormals) are left
// to the caller (false).
template <int precision>
bool roundDecimal(uint64_t mantissa, int exponent2, RoundedDecimal* rounded) {
  // floor(log10(2^n)) for the value's leading power of two: the decimal
  // exponent is this or one more, which the digit count below settles.
  int exponent10 = ((exponent2 + kLeadBit) * 78913) >> 18;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int scale = precision - 1 - exponent10;
    if (scale < 0 || scale > kLargestScale) return false;
    const Uint128 scaled = static_cast<Uint128>(mantissa) * powersOfFive.power[scale];
    // The value times 10^scale is scaled / 2^shift.
    const int shift = -(exponent2 + scale);
    if (shift <= 0 || shift >= 128) return false;
    uint64_t digits = static_cast<uint64_t>(scaled >> shift);
    if (digits >= powersOfTen.power[precision]) {
      ++exponent10;
      continue;
    }
    if (digits < powersOfTen.power[precision - 1]) {
      --exponent10;
      continue;
    }
    const Uint128 rest = scaled & ((static_cast<Uint128>(1) << shift) - 1);
    const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1))) ++digits;
    if (digits == powersOfTen.power[precision]) {
      digits = powersOfTen.power[precision - 1];
      ++exponent10;
    }
    rounded->digits = digits;
    rounded->exponent10 = exponent10;
    return true;
  }
  return false;
}

// Room for the longest text and for the fixed 16-byte copies that run past it.
constexpr int kRealTextSize = 64;

// The %g text of a rounded value: plain notation for exponents -4 up to
// precision - 1, otherwise d.ddde±XX; trailing zeros of the fraction go.
// Pieces are moved with fixed-size copies that may run past the text; the
// length cuts off what they leave behind.
template <int precision>
int writeGeneralText(char* text, bool negative, RoundedDecimal rounded) {
  char digitText[32] = {};
  // The digit count is known, so the conversion runs a fixed number of steps.
  uint64_t rest = rounded.digits;
  for (int pairEnd = precision; pairEnd >= 2; pairEnd -= 2) {
    std::memcpy(digitText + pairEnd - 2, digitPairs.pair[rest % 100], 2);
    rest /= 100;
  }
  if (precision % 2) digitText[0] = static_cast<char>('0' + rest);
  int significant = precision;
  while (significant > 1 && digitText[significant - 1] == '0') --significant;

  char* next = text;
  *next = '-';
  next += negative;
  const int exponent10 = rounded.exponent10;
  if (exponent10 < -4 || exponent10 >= precision) {
    next[0] = digitText[0];
    next[1] = '.';
    std::memcpy(next + 2, digitText + 1, 16);
    next += significant > 1 ? significant + 1 : 1;
    // roundDecimal only succeeds for exponents of two digits.
    next[0] = 'e';
    next[1] = exponent10 < 0 ? '-' : '+';
    std::memcpy(next + 2, digitPairs.pair[exponent10 < 0 ? -exponent10 : exponent10], 2);
    next += 4;
  } else if (exponent10 >= 0) {
    const int integerDigits = exponent10 + 1;
    std::memcpy(next, digitText, 16);
    next[integerDigits] = '.';
    std::memcpy(next + integerDigits + 1, digitText + integerDigits, 16);
    next += significant > integerDigits ? significant + 1 : integerDigits;
  } else {
    // At most three zeros come between the point and the first digit.
    std::memcpy(next, "0.000", 5);
    std::memcpy(next + 1 - exponent10, digitText, 16);
    next += 1 - exponent10 + significant;
  }
  return static_cast<int>(next - text);
}

// Writes the %.<precision>g text of a finite value, which is
// sign × mantissa × 2^exponent2, right-aligned in the width characters
// before end.
template <int precision, int width>
void writeRealBefore(char* end, double value, bool negative, uint64_t mantissa, int exponent2) {
  // The text goes after a run of blanks, so one copy of the whole field
  // lands it right-aligned.
  char buffer[width + kRealTextSize];
  std::memset(buffer, ' ', width);
  char* text = buffer + width;
  RoundedDecimal rounded;
  int length;
  if (mantissa == 0) {
    text[0] = '-';
    text[negative] = '0';
    length = 1 + negative;
  } else if (roundDecimal<precision>(mantissa, exponent2, &rounded)) {
    length = writeGeneralText<precision>(text, negative, rounded);
  } else {
    // to_chars is exact too, only slower.
    length = static_cast<int>(
        std::to_chars(text, text + kRealTextSize, value, std::chars_format::general, precision)
            .ptr -
        text);
  }
  std::memcpy(end - width, text + length - width, width);
}

// A NaN's sign bit means nothing to the reader and is not shown; an
// infinity's is its value, so minus infinity reads -INF.
void writeNonFiniteBefore(char* end, bool fraction, bool negative) {
  std::memcpy(end - 3, fraction ? "NAN" : "INF", 3);
  if (!fraction && negative) end[-4] = '-';
}

void writeFloatBefore(char* end, uint32_t bits) {
  const uint32_t exponentField = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  if (exponentField == 0xFF) {
    writeNonFiniteBefore(end, fraction, bits >> 31);
    return;
  }
  float value;
  std::memcpy(&value, &bits, sizeof value);
  // Subnormals have no implicit one and the exponent of the smallest normal.
  const bool normal = exponentField != 0;
  const uint64_t mantissa = normal ? fraction | 0x800000 : fraction;
  writeRealBefore<5, 12>(end, value, bits >> 31, mantissa << 29,
                         static_cast<int>(normal ? exponentField : 1) - 150 - 29);
}

void writeDoubleBefore(char* end, uint64_t bits) {
  const uint64_t exponentField = (bits >> 52) & 0x7FF;
  const uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
  if (exponentField == 0x7FF) {
    writeNonFiniteBefore(end, fraction, bits >> 63);
    return;
  }
  double value;
  std::memcpy(&value, &bits, sizeof value);
  const bool normal = exponentField != 0;
  writeRealBefore<14, 24>(end, value, bits >> 63,
                          normal ? fraction | (uint64_t{1} << kLeadBit) : fraction,
                          static_cast<int>(normal ? exponentField : 1) - 1075);
}

// Every element passes through elementScratch, so it is read as its type
// wherever in the row it begins.
template <typename Element>
Element readElement(const unsigned char* element) {
  std::memcpy(viewer.elementScratch, element, sizeof(Element));
  Element value;
  std::memcpy(&value, viewer.elementScratch, sizeof(Element));
  return value;
}

// Writes the text of each whole element into its field of three characters
// per byte; returns how many bytes the whole elements took.
// The writer is a template argument so that it is inlined into the loop.
template <typename Element, auto writeBefore>
int writeElements(const unsigned char* bytes, char* out, int byteCount) {
  constexpr int size = sizeof(Element);
  const int wholeBytes = byteCount / size * size;
  for (int first = 0; first < wholeBytes; first += size)
    writeBefore(out + 3 * (first + size), readElement<Element>(bytes + first));
  return wholeBytes;
}

#if defined(__SSE2__)
// A multiplier the compiler cannot see through: it would trade each
// multiplication by a constant for a longer chain of shifts and adds, which
// costs more than the one instruction when whole rows are at stake.
__m128i multiplier16(int value) {
  __m128i factor = _mm_set1_epi16(static_cast<short>(value));
  __asm__("" : "+x"(factor));
  return factor;
}

// A full row of words, the eight of them at once: the same text as
// writeWordBefore, its digits found by multiplying with reciprocals and the
// blanks and the sign chosen by masks.
void writeWordRow(const unsigned char* bytes, char* out, bool isSigned) {
  __m128i values;
  std::memcpy(&values, bytes, sizeof values);
  const __m128i zero = _mm_setzero_si128();
  const __m128i negative = isSigned ? _mm_srai_epi16(values, 15) : zero;
  // Two's complement negation where negative; 32768 stays 0x8000, unsigned.
  const __m128i magnitude = _mm_sub_epi16(_mm_xor_si128(values, negative), negative);
  auto constant = [](int value) { return _mm_set1_epi16(static_cast<short>(value)); };
  // n / 10000 as (n / 16) / 625, n / 100 as (n / 4) / 25, and the tens of a
  // number below 100 as n * 103 / 1024: exact over these ranges.
  const __m128i tenThousands =
      _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(magnitude, 4), constant(53688)), 9);
  const __m128i belowTenThousand =
      _mm_sub_epi16(magnitude, _mm_mullo_epi16(tenThousands, multiplier16(10000)));
  const __m128i hundreds =
      _mm_srli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(belowTenThousand, 2), constant(20972)), 3);
  const __m128i belowHundred =
      _mm_sub_epi16(belowTenThousand, _mm_mullo_epi16(hundreds, multiplier16(100)));
  auto tens = [&](__m128i n) { return _mm_srli_epi16(_mm_mullo_epi16(n, constant(103)), 10); };
  auto ones = [&](__m128i n, __m128i t) {
    return _mm_sub_epi16(n, _mm_mullo_epi16(t, multiplier16(10)));
  };
  const __m128i digitZero = constant('0');
  auto digit = [&](__m128i n) { return _mm_add_epi16(n, digitZero); };
  // All ones where the magnitude reaches the given value.
  auto atLeast = [&](int value) {
    return _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(magnitude, constant(value - 1)), zero),
                         _mm_cmpeq_epi16(zero, zero));
  };
  auto pick = [](__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  };
  const __m128i blank = constant(' ');
  const __m128i sign = pick(negative, constant('-'), blank);
  const __m128i from10 = atLeast(10), from100 = atLeast(100), from1000 = atLeast(1000),
                from10000 = atLeast(10000);
  // The six characters of each word, one vector per place in the field.
  const __m128i tensOfHundreds = tens(hundreds), tensOfRest = tens(belowHundred);
  const __m128i place0 = pick(from10000, sign, blank);
  const __m128i place1 = pick(from10000, digit(tenThousands), pick(from1000, sign, blank));
  const __m128i place2 = pick(from1000, digit(tensOfHundreds), pick(from100, sign, blank));
  const __m128i place3 =
      pick(from100, digit(ones(hundreds, tensOfHundreds)), pick(from10, sign, blank));
  const __m128i place4 = pick(from10, digit(tensOfRest), sign);
  const __m128i place5 = digit(ones(belowHundred, tensOfRest));
  // Pairs of characters per word, then the first four of each word together.
  const __m128i pair01 = _mm_or_si128(place0, _mm_slli_epi16(place1, 8));
  const __m128i pair23 = _mm_or_si128(place2, _mm_slli_epi16(place3, 8));
  const __m128i pair45 = _mm_or_si128(place4, _mm_slli_epi16(place5, 8));
  alignas(16) uint32_t heads[8];
  alignas(16) uint16_t tails[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(heads), _mm_unpacklo_epi16(pair01, pair23));
  _mm_store_si128(reinterpret_cast<__m128i*>(heads + 4), _mm_unpackhi_epi16(pair01, pair23));
  _mm_store_si128(reinterpret_cast<__m128i*>(tails), pair45);
  for (int word = 0; word < 8; ++word) {
    std::memcpy(out + 6 * word, &heads[word], 4);
    std::memcpy(out + 6 * word + 4, &tails[word], 2);
  }
}

// Each lane times the reciprocal, shifted right by at least 32: a quotient.
template <int shift>
__m128i divideLanes(__m128i n, uint32_t reciprocal) {
  static_assert(shift >= 32 && shift < 64, "the quotient is the product's high half");
  const __m128i factor = _mm_set1_epi32(static_cast<int>(reciprocal));
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(n, factor), shift);
  const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(n, 32), factor), shift);
  return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

// A full row of longs, the four of them at once: the same text as
// writeLongBefore. A long's twelve characters are two blanks and the digits
// of its hundred millions, then two groups of four digits; the eight groups
// of a row are worked on together, two characters to a 16-bit lane. A
// character is a leading zero when its group is below a power of ten and
// every group before it is zero; the sign goes on the last such blank.
void writeLongRow(const unsigned char* bytes, char* out, bool isSigned) {
  __m128i values;
  std::memcpy(&values, bytes, sizeof values);
  const __m128i zero = _mm_setzero_si128();
  const __m128i negative = isSigned ? _mm_srai_epi32(values, 31) : zero;
  const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(values, negative), negative);
  auto constant = [](uint32_t value) { return _mm_set1_epi32(static_cast<int>(value)); };
  auto constant16 = [](int value) { return _mm_set1_epi16(static_cast<short>(value)); };
  // Both quotients come straight from the magnitude, exact for every 32-bit
  // value. What is left below 10000 needs only the low 16 bits of each
  // product, which one 16-bit multiplication gives.
  const __m128i hundredMillions = divideLanes<58>(magnitude, 2882303762u);
  const __m128i tenThousands = divideLanes<45>(magnitude, 3518437209u);
  auto belowTenThousand = [&](__m128i n, __m128i quotient) {
    return _mm_and_si128(_mm_sub_epi16(n, _mm_mullo_epi16(quotient, multiplier16(10000))),
                         constant(0xFFFF));
  };
  // The middle groups in lanes 0 to 3, the last ones in lanes 4 to 7.
  const __m128i groups = _mm_packs_epi32(belowTenThousand(tenThousands, hundredMillions),
                                         belowTenThousand(magnitude, tenThousands));
  // A group's thousands, hundreds and tens, each straight from the group by
  // a reciprocal exact below 10000, so that no step waits on another.
  auto quotient = [&](__m128i n, int reciprocal, int shift) {
    return _mm_srli_epi16(_mm_mulhi_epu16(n, constant16(reciprocal)), shift);
  };
  const __m128i thousands = quotient(groups, 8389, 7);
  const __m128i hundreds = quotient(groups, 5243, 3);
  const __m128i tens = quotient(groups, 6554, 0);
  // Two digits to a lane, the first in the low byte: for a below 10 and b
  // below 100, a + (b - 10a) * 256 is b * 256 - a * 2559. The upper pair of
  // a group is its thousands and hundreds, the lower its tens and ones.
  auto digitPair = [&](__m128i first, __m128i both) {
    return _mm_add_epi16(
        _mm_sub_epi16(_mm_slli_epi16(both, 8), _mm_mullo_epi16(first, multiplier16(2559))),
        constant16(0x3030));
  };
  const __m128i upperPair = digitPair(thousands, hundreds);
  const __m128i lowerPair =
      _mm_sub_epi16(digitPair(tens, groups), _mm_mullo_epi16(hundreds, multiplier16(10)));
  // All ones on each character that is a leading zero. The first two places
  // are always blank, the last always a digit.
  const __m128i highZero = _mm_cmpeq_epi32(hundredMillions, zero);
  const __m128i highBlanks =
      _mm_or_si128(constant(0xFFFF), _mm_and_si128(_mm_cmpgt_epi32(constant(10), hundredMillions),
                                                   _mm_or_si128(highZero, constant(0x00FF0000))));
  const __m128i leading = _mm_packs_epi32(highZero, _mm_cmpeq_epi32(tenThousands, zero));
  // All ones where the group reaches the power of ten, shown as a digit.
  auto reaches = [&](__m128i powers) {
    return _mm_cmpgt_epi16(groups, _mm_sub_epi16(powers, constant16(1)));
  };
  const __m128i highByte = constant16(0xFF00);
  const __m128i upperBlanks = _mm_andnot_si128(
      _mm_or_si128(reaches(constant16(1000)), _mm_and_si128(reaches(constant16(100)), highByte)),
      leading);
  // The last place of a long always shows its digit.
  const __m128i lowerBlanks = _mm_andnot_si128(
      _mm_or_si128(reaches(constant16(10)),
                   _mm_and_si128(reaches(_mm_set_epi16(0, 0, 0, 0, 1, 1, 1, 1)), highByte)),
      leading);
  // The sign's place: a blank whose next character is not one.
  const __m128i upperSign = _mm_andnot_si128(
      _mm_or_si128(_mm_srli_epi16(upperBlanks, 8), _mm_slli_epi16(lowerBlanks, 8)), upperBlanks);
  const __m128i lowerSign =
      _mm_andnot_si128(_mm_or_si128(_mm_srli_epi16(lowerBlanks, 8),
                                    _mm_slli_epi16(_mm_srli_si128(upperBlanks, 8), 8)),
                       lowerBlanks);
  const __m128i highSign =
      _mm_andnot_si128(_mm_or_si128(_mm_srli_epi32(highBlanks, 8),
                                    _mm_slli_epi32(_mm_unpacklo_epi16(upperBlanks, zero), 24)),
                       highBlanks);
  // A zero turns blank without bit 0x10, and a blank becomes the minus sign
  // with 0x0D more.
  auto shown = [](__m128i text, __m128i blanks, __m128i sign, __m128i minus) {
    return _mm_add_epi8(_mm_andnot_si128(_mm_and_si128(blanks, _mm_set1_epi8(0x10)), text),
                        _mm_and_si128(sign, minus));
  };
  const __m128i minus = _mm_and_si128(negative, _mm_set1_epi8(0x0D));
  const __m128i groupMinus =
      _mm_and_si128(_mm_packs_epi32(negative, negative), _mm_set1_epi8(0x0D));
  const __m128i upperText = shown(upperPair, upperBlanks, upperSign, groupMinus);
  const __m128i lowerText = shown(lowerPair, lowerBlanks, lowerSign, groupMinus);
  // Three words a long: the head, then the two groups.
  const __m128i head =
      shown(_mm_or_si128(
                constant(0x3030),
                _mm_slli_epi32(digitPair(quotient(hundredMillions, 6554, 0), hundredMillions), 16)),
            highBlanks, highSign, minus);
  const __m128i middle = _mm_unpacklo_epi16(upperText, lowerText);
  const __m128i last = _mm_unpackhi_epi16(upperText, lowerText);
  // Long after long: a transpose of 3 by 4 lanes.
  const __m128i a = head, b = middle, c = last;
  const __m128i abLow = _mm_unpacklo_epi32(a, b), abHigh = _mm_unpackhi_epi32(a, b);
  const __m128i bcLow = _mm_unpacklo_epi32(b, c), bcHigh = _mm_unpackhi_epi32(b, c);
  const __m128i caLow = _mm_unpacklo_epi32(c, a), caHigh = _mm_unpackhi_epi32(c, a);
  const __m128 rows[3] = {
      _mm_shuffle_ps(_mm_castsi128_ps(abLow), _mm_castsi128_ps(caLow), _MM_SHUFFLE(3, 0, 1, 0)),
      _mm_shuffle_ps(_mm_castsi128_ps(bcLow), _mm_castsi128_ps(abHigh), _MM_SHUFFLE(1, 0, 3, 2)),
      _mm_shuffle_ps(_mm_castsi128_ps(caHigh), _mm_castsi128_ps(bcHigh), _MM_SHUFFLE(3, 2, 3, 0))};
  std::memcpy(out, rows, sizeof rows);
}
#endif

// Inlined where the count is a constant, so that the loop unrolls away.
inline void writeByteTexts(const unsigned char* bytes, char* out, int from, int to) {
#pragma GCC unroll 16
  for (int index = from; index < to; ++index)
    std::memcpy(out + 3 * index, byteTexts.text[bytes[index]], 4);
}

}  // namespace

namespace {

// Every row but the full rows of words and longs: a row of other elements,
// or too short for the vector code. Kept out of line, so that the full rows
// do not pay for setting up what this one needs.
__attribute__((noinline)) int writeRowOfElements(const unsigned char* bytes, char* out,
                                                 int byteCount, int format) {
  std::memset(out, ' ', kRowWidth);
  out[kRowWidth] = '\0';
  if (byteCount <= 0) return 0;

  int wholeBytes = 0;
  switch (format) {
    case kFormatWord:
      wholeBytes = writeElements<int16_t, writeSignedWordBefore>(bytes, out, byteCount);
      break;
    case kFormatLong:
      wholeBytes = writeElements<int32_t, writeSignedLongBefore>(bytes, out, byteCount);
      break;
    case kFormatFloat:
      wholeBytes = writeElements<uint32_t, writeFloatBefore>(bytes, out, byteCount);
      break;
    case kFormatDouble:
      wholeBytes = writeElements<uint64_t, writeDoubleBefore>(bytes, out, byteCount);
      break;
    case kFormatUnsignedWord:
      wholeBytes = writeElements<uint16_t, writeUnsignedWordBefore>(bytes, out, byteCount);
      break;
    case kFormatUnsignedLong:
      wholeBytes = writeElements<uint32_t, writeUnsignedLongBefore>(bytes, out, byteCount);
      break;
    default:
      // Bytes need no element: they all take the byte text below.
      break;
  }
  // Bytes that do not fill an element are still shown, three characters each;
  // a full row of bytes, the most common row of all, without a loop to run.
  if (wholeBytes == 0 && byteCount == kMaxColumns)
    writeByteTexts(bytes, out, 0, kMaxColumns);
  else
    writeByteTexts(bytes, out, wholeBytes, byteCount);
  // The last byte's fourth character lands on the terminator of a full row.
  out[kRowWidth] = '\0';
  return 3 * byteCount;
}

}  // namespace

int formatValues(const unsigned char* bytes, char* out, int byteCount, int format) {
#if defined(__SSE2__)
  // Full rows of words and longs fill the whole line, so they need no blanks
  // first.
  if (byteCount == kMaxColumns && (format == kFormatWord || format == kFormatUnsignedWord)) {
    writeWordRow(bytes, out, format == kFormatWord);
    out[kRowWidth] = '\0';
    return 3 * byteCount;
  }
  if (byteCount == kMaxColumns && (format == kFormatLong || format == kFormatUnsignedLong)) {
    writeLongRow(bytes, out, format == kFormatLong);
    out[kRowWidth] = '\0';
    return 3 * byteCount;
  }
#endif
  return writeRowOfElements(bytes, out, byteCount, format);
}
