// The one place where bytes become value text, shared by screen and print.
#pragma once

// Writes one row of byteCount bytes (host byte order) in the given
// DisplayFormat: three characters per byte, padded with blanks to 48 and
// terminated. Returns the length before padding (3 x byteCount, or 0).
int formatValues(const unsigned char* bytes, char* out, int byteCount, int format);
