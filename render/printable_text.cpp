/*
 * Builds a row's printable-text column with isPrintableByte's rule, so screen and print show the
 * same characters.
 */
#include "render/printable_text.h"

#include <cstring>

#include "state/viewer_state.h"

void formatPrintableRow(const unsigned char* row, int length, char* text) {
  unsigned char bytes[kMaxColumns];
  char shown[kMaxColumns];
  std::memcpy(bytes, row, kMaxColumns);
  for (int i = 0; i < kMaxColumns; ++i)
    shown[i] = i < length && isPrintableByte(bytes[i]) ? static_cast<char>(bytes[i]) : ' ';
  std::memcpy(text, shown, kMaxColumns);
}
