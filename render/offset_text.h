// Row offsets as the offsets column and the print show them.
#pragma once

#include <cstdint>

// Right-aligns the decimal offset in exactly ten characters (no terminator),
// as "%10ld" would for any offset up to 9,999,999,999.
inline void formatOffset(int64_t offset, char* out) {
  uint64_t magnitude =
      offset < 0 ? 0 - static_cast<uint64_t>(offset) : static_cast<uint64_t>(offset);
  int at = 10;
  do {
    out[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0 && at > 0);
  if (offset < 0 && at > 0) out[--at] = '-';
  while (at > 0) out[--at] = ' ';
}
