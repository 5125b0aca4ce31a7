// Full rows of words and of longs, every element of the row at once in
// SSE2 registers: the same text as the integer text, one row at a time.
#pragma once

#if defined(__SSE2__)
// The 48 characters of a row of eight words, unterminated.
void writeWordRow(const unsigned char* bytes, char* out, bool isSigned);
// The 48 characters of a row of four longs, unterminated.
void writeLongRow(const unsigned char* bytes, char* out, bool isSigned);
#endif
