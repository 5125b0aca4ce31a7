// The jump field's number against strtoll, which reads the same grammar
// (C-locale blanks, a sign, decimal digits) and saturates at the same bounds.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "panel/page_moves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The field's text buffer holds 24 characters; longer texts still must not
  // trip the reader, so any length is tried.
  static char text[4096];
  if (size >= sizeof text) return 0;
  std::memcpy(text, data, size);
  text[size] = '\0';

  const int64_t number = readJumpNumber(text);
  const long long expected = std::strtoll(text, nullptr, 10);
  if (number != expected) {
    std::fprintf(stderr, "readJumpNumber(\"%s\") = %lld, strtoll gives %lld\n", text,
                 static_cast<long long>(number), expected);
    std::abort();
  }
  return 0;
}
