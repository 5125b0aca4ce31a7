// The Text column and the print's Printable field: one rule for which bytes
// stand for themselves, and one row builder, so screen and print agree.
#pragma once

// Bytes 32 to 126 are ASCII's printable characters; every other byte is
// shown as a blank.
inline bool isPrintableByte(unsigned char byte) {
  return static_cast<unsigned char>(byte - 32) < 95;
}

// Writes the 16 characters of a row of length bytes: each printable byte as
// itself, every other and every place past the row's end as a blank. A whole
// row's worth of bytes is read, so that the row is translated in one vector
// step: row must have 16 bytes readable however short the row is.
void formatPrintableRow(const unsigned char* row, int length, char* text);
