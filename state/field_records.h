// The records the field reader keeps in ViewerState: the record starts of one
// chunk of variable-length records, and the bytes it reads them through.
// Their size is fixed, whatever the chunk holds.
#pragma once

#include <cstdint>

// Record starts remembered for one chunk.
constexpr int kFieldCheckpoints = 32768;
// Bytes of the file the reader holds at a time; the longest record of fixed
// parts (a polygon of 1023 four-byte indices) fits.
constexpr int kFieldWindowLength = 4096;

// The first byte of every stride-th record of one chunk, filled as the
// records are walked; when full, every other one goes and the stride
// doubles, so it covers any number of records, as the chunk index does.
struct FieldIndex {
  bool valid;            // serves the chunk below
  int64_t chunkHeader;   // the chunk it serves
  int64_t recordsStart;  // its first record
  int64_t stride;
  int count;
  int64_t frontier;          // the first record not yet walked past
  int64_t frontierNumber;    // its number
  int64_t frontierPrevious;  // the record before it, -1 for none
  bool complete;             // the frontier reached the records' end
  int64_t checkpoints[kFieldCheckpoints];
};

struct FieldReader {
  FieldIndex index;
  // The bytes last read; valid only within one call from outside.
  int64_t windowStart;
  int64_t windowLength;
  unsigned char window[kFieldWindowLength];
};
