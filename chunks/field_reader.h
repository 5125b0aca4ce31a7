// TEMPORARY stand-in until the field reader lands from its own branch: no
// field table applies anywhere, and no record lies either way.
#pragma once

#include <cstdint>

#include "chunks/chunk_locate.h"

inline void formatFieldLine(int64_t, char* text, int capacity) {
  if (capacity > 0) text[0] = '\0';
}
inline int64_t nextRecordTarget(int64_t) { return kNoChunkTarget; }
inline int64_t previousRecordTarget(int64_t) { return kNoChunkTarget; }
