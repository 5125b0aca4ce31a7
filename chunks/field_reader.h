// What the bytes at an offset mean: the record and field of the chunk that
// holds it, read by one reader over the field tables, and the moves from
// record to record.
//
// The field line: the chunk's ID, then the field, its record and its value
// at full precision; " ! " and the problem where a record is cut short.
//   PNTS point 17 of 266: y = 0.556460917
//   POLS FACE polygon 5: vertex 2 of 4 = point 118
//   VMAP TXUV "UVMap" entry 12 (point 40): v = 0.25
//   TAGS tag 3 = "Skin"
//   IHDR width = 640
//   FORM size = 4790
// Records and the indices within them count from 0, as LightWave's indices
// do, so that "point 118" of a polygon is point 118 of PNTS.
#pragma once

#include <cstdint>

// The field line at offset: the record and field there and its value, cut to
// capacity, NUL-terminated; "" where no field table applies.
void formatFieldLine(int64_t offset, char* text, int capacity);

// The first byte of the next / previous record of the chunk holding offset,
// or kNoChunkTarget (chunks/chunk_locate.h). The previous record's, from
// inside a record, is that record's own first byte.
int64_t nextRecordTarget(int64_t offset);
int64_t previousRecordTarget(int64_t offset);

// Bytes of records walked at most in one call, where a chunk's records have
// variable length and have not been walked before: the field line then tells
// how many were counted, and the next call goes on from there.
constexpr int64_t kFieldWalkBudget = 1 << 20;
