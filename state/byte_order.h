// Elements whose byte order is not the host's: the values shown, printed
// and searched for are read with each element's bytes reversed.
#pragma once

// Reverses the bytes of each whole element in place; trailing bytes stay.
void swapElements(unsigned char* buffer, int elementSize, int byteCount);
