/*
 * Reverses the bytes of each element in place, swapping from both ends toward the middle.
 */
#include "state/byte_order.h"

void swapElements(unsigned char* buffer, int elementSize, int byteCount) {
  if (elementSize <= 1) return;
  // Rounds down: 10 bytes of 4-byte elements swap 8.
  const int wholeBytes = byteCount / elementSize * elementSize;
  for (int first = 0; first < wholeBytes; first += elementSize) {
    unsigned char* low = buffer + first;
    unsigned char* high = low + elementSize - 1;
    while (low < high) {
      const unsigned char byte = *low;
      *low++ = *high;
      *high-- = byte;
    }
  }
}
