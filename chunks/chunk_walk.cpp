#include "chunks/chunk_walk.h"

#include "chunks/chunk_reader.h"
#include "state/viewer_state.h"

constexpr int64_t kLevelEnded = -1;

bool startChunkWalk() {
  ChunkWalk& walk = viewer.chunkReader.walk;
  walk.depth = 0;
  const int format = refreshChunkReader();
  if (format < 0) return false;
  walk.levels[0] = topChunkLevel(format);
  walk.next = walk.levels[0].start;
  walk.depth = 1;
  return true;
}

// A level ends where the next chunk could not start, or after a chunk that
// ends it; the walk then goes on after the chunk that holds the level.
const Chunk* walkToNextChunk(int* depth) {
  ChunkWalk& walk = viewer.chunkReader.walk;
  while (walk.depth > 0) {
    ChunkLevel& level = walk.levels[walk.depth - 1];
    if (walk.next == kLevelEnded || !chunkFollows(level, walk.next)) {
      if (--walk.depth > 0) {
        const Chunk& holder = walk.levels[walk.depth - 1].chunk;
        walk.next = holder.stopsLevel ? kLevelEnded : holder.end;
      }
      continue;
    }
    if (!readChunk(level, walk.next, walk.depth - 1, true, &level.chunk)) {
      walk.depth = 0;
      return nullptr;
    }
    *depth = walk.depth - 1;
    // Below the deepest level the reader gives a container no sub-chunks.
    if (chunkHasChildren(level.chunk)) {
      walk.levels[walk.depth] = innerChunkLevel(level.chunk);
      walk.next = walk.levels[walk.depth].start;
      ++walk.depth;
    } else {
      walk.next = level.chunk.stopsLevel ? kLevelEnded : level.chunk.end;
    }
    return &level.chunk;
  }
  return nullptr;
}

const Chunk& walkedChunkAt(int depth) { return viewer.chunkReader.walk.levels[depth].chunk; }
