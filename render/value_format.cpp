#include "render/value_format.h"

#include <cstring>

int formatValues(const unsigned char*, char* out, int, int) {
  std::memset(out, ' ', 48);
  out[48] = '\0';
  return 0;
}

void swapElements(unsigned char*, int, int) {}
