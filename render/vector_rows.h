// Full rows of words and of longs, every element of the row at once in
// SSE2 registers: the same text as the integer text, one row at a time.
// Inline, so that a row costs no call.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// A multiplier the compiler cannot see through: it would trade each
// multiplication by a constant for a longer chain of shifts and adds, which
// costs more than the one instruction when whole rows are at stake.
inline __m128i multiplier16(int value) {
  __m128i factor = _mm_set1_epi16(static_cast<short>(value));
  __asm__("" : "+x"(factor));
  return factor;
}

// A full row of words, the eight of them at once: the same text as
// writeWordBefore, its digits found by multiplying with reciprocals and the
// blanks and the sign chosen by masks.
inline void writeWordRow(const unsigned char* bytes, char* out, bool isSigned) {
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
inline __m128i divideLanes(__m128i n, uint32_t reciprocal) {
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
inline void writeLongRow(const unsigned char* bytes, char* out, bool isSigned) {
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
