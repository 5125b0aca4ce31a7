// The search pattern built from the search field's text.
#pragma once

// The pattern for the text under searchMode (and, for Current, the shown
// type) into searchPattern. Returns its length in bytes, 0 when empty.
int buildPattern(const char* text);

// Hex digit pairs into searchPattern; '/' takes the next character literally.
// Returns the number of complete bytes.
int parseHexText(const char* text);

// Numbers of the given type into searchPattern, reversed per element for
// Motorola order. Returns the pattern length in bytes.
int parseTypedValues(const char* text, int dataType, int unsignedInts, int byteOrder);
