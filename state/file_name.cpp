#include "state/file_name.h"

#if defined(_WIN32)
#include <windows.h>
#endif

// The length of the UTF-8 sequence that starts at `at`, or 0 when it is not
// one: overlong forms, surrogates and values past U+10FFFF are refused, as
// the system's own strict conversion would.
static int utf8SequenceLength(const unsigned char* at) {
  const unsigned char lead = at[0];
  int length;
  unsigned char least = 0x80, most = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) least = 0xA0;
    if (lead == 0xED) most = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) least = 0x90;
    if (lead == 0xF4) most = 0x8F;
  } else {
    return 0;
  }
  if (at[1] < least || at[1] > most) return 0;
  for (int i = 2; i < length; ++i)
    if (at[i] < 0x80 || at[i] > 0xBF) return 0;
  return length;
}

bool readsAsUtf8(const char* name) {
  bool nonAscii = false;
  for (auto* at = reinterpret_cast<const unsigned char*>(name); *at;) {
    if (*at < 0x80) {
      ++at;
      continue;
    }
    // A terminator inside a sequence fails the continuation test above.
    const int length = utf8SequenceLength(at);
    if (length == 0) return false;
    nonAscii = true;
    at += length;
  }
  return nonAscii;
}

#if defined(_WIN32)

bool toWideName(const char* name, wchar_t* wide, int length) {
  const UINT codePage = readsAsUtf8(name) ? CP_UTF8 : CP_ACP;
  return MultiByteToWideChar(codePage, 0, name, -1, wide, length) > 0;
}

#endif
