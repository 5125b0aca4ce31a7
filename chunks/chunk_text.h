// Chunks as text: one chunk's line of the tree, and the chunk line of a
// position. Both fill a caller's buffer, cut to its capacity, NUL-terminated.
//
// A tree line: two spaces per level, the header's offset, the ID, the size
// field (all decimal), then the form type or the name in double quotes, and
// after " ! " the problems, separated by ", ". An ID or name byte outside
// '!'..'~' reads \xHH; the size of a cut header reads "?".
//   0 FORM 1256 LWO2
//     1004 SURF 120 "Default"
//       1030 BLOK 62 ! 3 bytes left over after it
//
// The chunk line: the path, outermost first, joined by " > ", then two
// spaces and the position's offset from the innermost chunk's first data
// byte "of" the data's size (negative in the header, at least the size in
// the pad byte or a trailer), then the chunk's problems as in its tree line.
//   FORM LWO2 > SURF "Default" > BLOK > IMAP  +12 of 34
//   PNG chunk in its header:  IDAT  -8 of 8192 ! CRC mismatch
#pragma once

#include <cstdint>

#include "chunks/chunk_locate.h"
#include "state/chunk_records.h"

void formatChunkLine(const Chunk& chunk, int depth, char* text, int capacity);
void formatChunkSpot(const ChunkSpot& spot, char* text, int capacity);
