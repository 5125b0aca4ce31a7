/*
 * Turns any bytes into text that is safe to show on a terminal. printableText walks the string one
 * UTF-8 character at a time, using characterLength to find where each character ends. It copies
 * each well-formed character that is not a control, and writes every other byte as \xHH with
 * uppercase hex digits.
 */
#include "sim/cli/printable_text.h"

namespace cli {

size_t characterLength(const std::string& text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  // The lead byte alone fixes the length, so "é" (C3 A9) gives 2. Continuation bytes 80–BF, C0, C1
  // and F5 upward give 0.
  size_t length = lead < 0x80                    ? 1
                  : lead >= 0xC2 && lead <= 0xDF ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF are no characters.
  unsigned char second = length > 1 ? static_cast<unsigned char>(text[at + 1]) : 0;
  // For example E0 9F BF would spell U+07FF in three bytes, and ED A0 80 would be a surrogate, so
  // both give 0.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

static bool isControl(const std::string& text, size_t at, size_t length) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  // The C1 controls U+0080–U+009F are encoded as C2 80 to C2 9F.
  return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

std::string printableText(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t length = characterLength(text, at);
    if (length > 0 && !isControl(text, at, length)) {
      shown.append(text, at, length);
      at += length;
      continue;
    }
    // A byte that starts no character is escaped alone, so a valid character right after it is
    // still shown. A control character has all of its bytes escaped: C2 85 becomes \xC2\x85.
    for (size_t end = at + (length > 0 ? length : 1); at < end; ++at) {
      unsigned char byte = static_cast<unsigned char>(text[at]);
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace cli
