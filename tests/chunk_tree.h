// The chunk tree as a plain depth-first walk over the headers finds it, one
// level record each, apart from the lookups and moves the viewer makes: the
// account of a file the tests and the fuzzer hold those against. Its lines
// are those `hexlume chunks` prints:
//   0 FORM 1256 LWO2
//     1004 SURF 120 "Default"
//       1030 BLOK 62 ! 3 bytes left over after it
#pragma once

#include "chunks/chunk_reader.h"
#include "chunks/chunk_text.h"

struct ChunkWalk {
  ChunkLevel levels[kMaxChunkDepth];  // chunk.end is where the level goes on
  int depth;                          // levels in use
};

// False when the file has no known chunks.
inline bool startChunkWalk(ChunkWalk* walk) {
  const int format = refreshChunkReader();
  walk->depth = 0;
  if (format < 0) return false;
  walk->levels[0] = topChunkLevel(format);
  walk->depth = 1;
  return true;
}

// The next chunk and its depth; false at the end or when the file could not
// be read (chunkReadFailed tells which).
inline bool nextChunkInWalk(ChunkWalk* walk, Chunk* chunk, int* depth) {
  while (walk->depth > 0) {
    ChunkLevel& level = walk->levels[walk->depth - 1];
    if (level.chunk.stopsLevel || !chunkFollows(level, level.chunk.end)) {
      --walk->depth;
      continue;
    }
    if (!readChunk(level, level.chunk.end, walk->depth - 1, true, chunk)) {
      walk->depth = 0;
      return false;
    }
    level.chunk = *chunk;
    *depth = walk->depth - 1;
    if (chunkHasChildren(*chunk)) walk->levels[walk->depth++] = innerChunkLevel(*chunk);
    return true;
  }
  return false;
}

// Two spaces a level, the header's offset, the ID, the size field (all
// decimal; "?" for a cut header), the form type or name, the problems.
inline void formatChunkLine(const Chunk& chunk, int depth, char* text, int capacity) {
  ChunkText out{text, capacity, 0};
  text[0] = '\0';
  for (int level = 0; level < depth; ++level) putChunkText(&out, "  ");
  putChunkNumber(&out, chunk.header);
  putChunkText(&out, " ");
  putChunkBytes(&out, chunk.id, chunk.idLength);
  putChunkText(&out, " ");
  if (chunk.problems & kChunkHeaderCut)
    putChunkText(&out, "?");
  else
    putChunkNumber(&out, chunk.sizeField);
  putChunkDetail(&out, chunk);
  putChunkProblems(&out, chunk);
}
