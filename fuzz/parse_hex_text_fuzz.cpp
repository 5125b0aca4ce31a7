// The Text + Hex reading against a plain reading of its rule, character by
// character: digit pairs make bytes, a slash quotes the next character, all
// else is skipped, and a lone slash at the end adds nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/search_pattern.h"
#include "state/viewer_state.h"

static int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns the number of complete bytes; stops once the pattern is full.
static int referenceHexText(const char* text, unsigned char* out) {
  int length = 0;
  int pending = -1;  // the high half of a byte still waiting for its low half
  for (size_t i = 0; text[i] != '\0' && length < kPatternLength; ++i) {
    if (text[i] == '/') {
      if (text[i + 1] == '\0') break;
      out[length++] = static_cast<unsigned char>(text[++i]);
      pending = -1;
    } else if (digitValue(text[i]) >= 0) {
      if (pending < 0) {
        pending = digitValue(text[i]);
      } else {
        out[length++] = static_cast<unsigned char>(pending * 16 + digitValue(text[i]));
        pending = -1;
      }
    }
  }
  return length;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static char text[4096];
  if (size >= sizeof text) return 0;
  std::memcpy(text, data, size);
  text[size] = '\0';

  unsigned char expected[kPatternLength];
  const int expectedLength = referenceHexText(text, expected);
  const int length = parseHexText(text);
  if (length != expectedLength ||
      std::memcmp(viewer.searchPattern, expected, static_cast<size_t>(length)) != 0) {
    std::fprintf(stderr, "parseHexText(\"%s\") gives %d bytes, the rule %d\n", text, length,
                 expectedLength);
    std::abort();
  }
  return 0;
}
