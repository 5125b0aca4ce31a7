// The chunk line of a position, and the pieces it is made of, which a tree
// line of one chunk is made of too. Text goes into a caller's buffer, cut to
// its capacity, NUL-terminated.
//
// The chunk line: the path, outermost first, joined by " > ", each chunk its
// ID and its form type or name; then two spaces and the position's offset
// from the innermost chunk's first data byte "of" the data's size (negative
// in the header, at least the size in the pad byte or a trailer); then " ! "
// and the chunk's problems, separated by ", ". An ID or name byte outside
// '!'..'~' reads \xHH. A path too long for the capacity keeps its outermost
// chunk and as many of the innermost as fit, with "(N more)" between. A
// lookup that ran out of headers tells how far into its level it got.
//   FORM LWO2 > SURF "Default" > BLOK > IMAP  +12 of 34
//   PNG chunk in its header:  IDAT  -8 of 8192 ! CRC mismatch
//   LIST DEEP > (12 more) > LIST DEEP > LIST DEEP  -8 of 218
//   FORM ZERO > ... chunk 2,000,000 of this level so far
#pragma once

#include <cstdint>

#include "chunks/chunk_locate.h"
#include "chunks/field_walk.h"
#include "state/chunk_records.h"

void formatChunkSpot(const ChunkSpot& spot, char* text, int capacity);

// Text appended to a buffer of fixed capacity: whatever does not fit is cut.
struct ChunkText {
  char* text;
  int capacity;
  int length;
};

void putChunkText(ChunkText* out, const char* text);
void putChunkNumber(ChunkText* out, int64_t value);
// An ID's or a name's bytes, with blanks and NULs made visible.
void putChunkBytes(ChunkText* out, const unsigned char* bytes, int count);
// " LWO2" for a form type, " \"Default\"" for a name, and what the first
// bytes and the size of a chunk with a field table tell: " 266 points",
// " TXUV dimension 2 \"UVMap\"", " 640 x 480"; nothing without any.
void putChunkDetail(ChunkText* out, const Chunk& chunk);
// A field's value as the field line shows it, at full precision; a name in
// double quotes. Nothing where a number's bytes are not all there.
void putFieldValue(ChunkText* out, const FieldContext& context, const FieldHit& hit);
// The text in the file's bytes [at, end), up to a NUL and at most longest
// bytes of it, in double quotes, with "..." where it goes on.
void putQuotedText(ChunkText* out, int64_t at, int64_t end, int longest);
// The most of a text the field line shows: more than its row holds.
constexpr int kFieldTextShown = 256;
// " ! " and every problem of the chunk, or nothing.
void putChunkProblems(ChunkText* out, const Chunk& chunk);

// A line of the chunk tree, without its line end: two blanks a level, the
// header's offset, the ID, the size field as the header holds it ("?" where
// the header is cut short), the detail and the problems.
//   "    92 COLR 14", "12 AAAA ? ! header cut short by the end of the file"
void putChunkTreeLine(ChunkText* out, const Chunk& chunk, int depth);
