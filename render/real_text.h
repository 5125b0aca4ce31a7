// Real text: floats as "%12.5g" gives them and doubles as "%24.14g", built
// exactly without printf, each right-aligned in its field before end.
#pragma once

#include <cstdint>

// A float's 32 bits, in the last 12 characters before end.
void writeFloatBefore(char* end, uint32_t bits);
// A double's 64 bits, in the last 24 characters before end.
void writeDoubleBefore(char* end, uint64_t bits);
