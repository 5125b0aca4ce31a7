// The loop every engine's elements share: each whole element of a row,
// read as its type, written into its field by the engine's own writer.
#pragma once

#include <cstring>

// Copied out, so an element is read as its type wherever in the row it
// begins, however it is aligned.
template <typename Element>
Element elementAt(const unsigned char* element) {
  Element value;
  std::memcpy(&value, element, sizeof(Element));
  return value;
}

// Writes the text of each whole element into its field of three characters
// per byte; returns how many bytes the whole elements took.
// The writer is a template argument so that it is inlined into the loop.
template <typename Element, auto writeBefore>
int writeElements(const unsigned char* bytes, char* out, int byteCount) {
  constexpr int size = sizeof(Element);
  const int wholeBytes = byteCount / size * size;
  for (int first = 0; first < wholeBytes; first += size)
    writeBefore(out + 3 * (first + size), elementAt<Element>(bytes + first));
  return wholeBytes;
}
