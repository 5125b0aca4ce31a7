// What the bytes of a chunk mean, one table row per field: the chunk it
// belongs to, its name, its type and how it repeats. The header of every
// chunk has rows too, and so has PNG's CRC after the data.
#pragma once

#include <cstdint>

#include "state/chunk_records.h"

enum FieldType {
  kFieldU1,
  kFieldU2,
  kFieldU4,
  kFieldI2,
  kFieldI4,
  kFieldF4,
  kFieldVec12,    // three F4: x, y, z
  kFieldCol12,    // three F4: r, g, b
  kFieldId4,      // four bytes of text
  kFieldS0,       // NUL-terminated, padded to even length
  kFieldZ0,       // NUL-terminated, not padded (PNG's keyword)
  kFieldRest,     // text to the end of the chunk, no terminator
  kFieldVx,       // an index of 2 bytes, or 4 when the first is 0xFF (then the low 24 bits)
  kFieldCount10,  // U2: a count in the low 10 bits, flags in the high 6
  kFieldCrc,      // U4 shown in hexadecimal
};

enum FieldRepeat {
  kFieldOnce,          // once, before the records, in the order of the rows
  kFieldOnceIfRoom,    // once, where the chunk has bytes left for it
  kFieldRecord,        // the first field of a record; records repeat to the end of the chunk
  kFieldInRecord,      // a further field of the record
  kFieldPerCount,      // as many as the record's field before it counts
  kFieldPerDimension,  // as many as the chunk's "dimension" field says
  kFieldIfNegative,    // once, where the record's field before it is negative
};

enum FieldPart {
  kFieldInData,     // the chunk's data (a container: its bytes before the sub-chunks)
  kFieldInHeader,   // the header, any chunk of the scopes
  kFieldInTrailer,  // after the data, any chunk of the scopes
};

// Members left out of a row take the defaults below.
struct ChunkField {
  uint32_t scopes = 0;             // a bit per ChunkScope where a chunk of this ID has the field
  char chunk[5] = "";              // its ID; empty for a header's or trailer's field
  int part = kFieldInData;         // FieldPart
  const char* name = "";           // "" where the record has nothing else to name
  int type = kFieldU1;             // FieldType
  int repeat = kFieldOnce;         // FieldRepeat
  const char* record = nullptr;    // on a kFieldRecord row: what a record is called
  const char* refersTo = nullptr;  // what an index counts, shown before it ("point 118")
  // In the chunk's line, where '#' stands for the value: a head field's
  // value, or on a record's row the number of records; '~' is an "s"
  // unless the number is 1 ("# point~").
  const char* detail = nullptr;
};

// The fields before a chunk's records (its head): no table has more.
constexpr int kMaxHeadFields = 8;

// The rows of a chunk's fields, consecutive in the table.
struct FieldRows {
  const ChunkField* first;
  int count;  // 0 where no table applies
};

// The fields of a part of a chunk with this ID at a level of this scope.
FieldRows findFieldRows(int scope, const unsigned char* id, int part);

// The bytes of a field of fixed size, 0 for one whose size the bytes decide.
int fixedFieldSize(int type);

// The name of a VMAP's or VMAD's value at index of dimension, for its type:
// "u" and "v" for TXUV, "r", "g" and "b" for RGB; null where the type names none.
const char* vertexMapValueName(const unsigned char* type, int dimension, int index);
