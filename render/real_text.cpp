#include "render/real_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "render/element_row.h"
#include "render/value_format_tables.h"

namespace {

__extension__ typedef unsigned __int128 Uint128;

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

}  // namespace

int writeFloatElements(const unsigned char* bytes, char* out, int byteCount) {
  return writeElements<uint32_t, writeFloatBefore>(bytes, out, byteCount);
}

int writeDoubleElements(const unsigned char* bytes, char* out, int byteCount) {
  return writeElements<uint64_t, writeDoubleBefore>(bytes, out, byteCount);
}
