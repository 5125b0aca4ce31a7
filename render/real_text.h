// Real text: floats as "%12.5g" gives them and doubles as "%24.14g", built
// exactly without printf, each right-aligned in its field before end.
#pragma once

// The floats and the doubles of a row, each in its field of three
// characters per byte; both give how many bytes the whole elements took.
// The loop is here, so that each element's text is made without a call.
int writeFloatElements(const unsigned char* bytes, char* out, int byteCount);
int writeDoubleElements(const unsigned char* bytes, char* out, int byteCount);
