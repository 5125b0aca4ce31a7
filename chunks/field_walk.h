// Walking a chunk's fields by the field tables: how big each field is, what
// the fields at the start of the data (its head) tell the records after
// them, and which field holds an offset. The bytes come through a window of
// the field reader's own.
#pragma once

#include <cstdint>

#include "chunks/field_tables.h"
#include "state/chunk_records.h"

// The part of a chunk being read, and what its head tells the rest.
struct FieldContext {
  FieldRows rows;
  int recordRow;          // the first row of a record, rows.count where there are none
  int64_t limit;          // where the part's bytes end
  const char* limitName;  // what ends the part: "chunk", or "file" or "parent" before it
  bool littleEndian;
  uint32_t dimension;                // the head's "dimension", 0 without one
  int64_t headAt[kMaxHeadFields];    // where each head row's field starts, -1 where absent
  int64_t headSize[kMaxHeadFields];  // and its size, as its bytes give it
  int64_t typeAt;                    // the head's "type", -1 for none
  int64_t nameAt;                    // its "name", -1 for none
  int64_t recordsStart;
  int64_t fixedRecordSize;  // 0 where records differ in length
};

// A field found at an offset.
struct FieldHit {
  const ChunkField* row;
  int64_t start;        // its first byte (of the component, for a VEC12 or COL12)
  int64_t size;         // as its type reads; it may run past the limit
  int component;        // of a VEC12 or COL12, -1 for none
  int64_t repeatIndex;  // among its repeats, -1 where it does not repeat
  int64_t repeatCount;
};

// How a walk over fields ended.
struct FieldsWalked {
  int64_t end;  // after the last field, at most the limit
  bool cut;     // a field ran past the limit
  bool failed;  // the file could not be read
  bool hit;     // the target's field was found
};

// The bytes [at, at + count) of the file, count at most kFieldWindowLength,
// read ahead no further than reach, the end of the bytes the caller reads
// (a spot that cannot be read after them is no concern of theirs); null
// where the file does not hold them all or could not be read.
const unsigned char* fieldBytes(int64_t at, int count, int64_t reach);

// The number a field of a counting type holds (an integer of 4 bytes or
// fewer, or an index); false where it cannot be read.
bool fieldNumber(const FieldContext& context, int type, int64_t at, int64_t* value);

// Sets up the context of the chunk's data part, reading its head. False where
// no table applies or the file could not be read.
bool readFieldHead(const Chunk& chunk, FieldContext* context);
// The context of its header or trailer part, which start at start.
void outerFieldContext(const Chunk& chunk, int part, FieldContext* context);

// Walks the rows [first, last) from at, as many of each as they repeat,
// until target's field is found (hit) or the rows end.
FieldsWalked walkFields(const FieldContext& context, int first, int last, int64_t at,
                        int64_t target, FieldHit* hit);
