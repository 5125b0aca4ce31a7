#include "chunks/chunk_locate.h"

#include <algorithm>

#include "chunks/chunk_reader.h"
#include "state/viewer_state.h"

// A level walked this far from its start in one lookup takes the checkpoints.
constexpr int kWalkWithoutIndex = 32;

static void adoptIndex(int depth, int64_t levelStart) {
  ChunkIndex& index = viewer.chunkReader.index;
  index.depth = depth;
  index.levelStart = levelStart;
  index.stride = 1;
  index.count = 1;
  index.checkpoints[0] = levelStart;
  index.frontier = levelStart;
  index.frontierNumber = 0;
  index.frontierPrevious = -1;
}

// The sibling after the frontier was read: it becomes the frontier, and a
// checkpoint when its number is a multiple of the stride.
static void extendIndex(int64_t next) {
  ChunkIndex& index = viewer.chunkReader.index;
  index.frontierPrevious = index.frontier;
  index.frontier = next;
  if (++index.frontierNumber % index.stride != 0) return;
  if (index.count == kChunkCheckpoints) {
    for (int i = 0; i < kChunkCheckpoints / 2; ++i) index.checkpoints[i] = index.checkpoints[2 * i];
    index.count = kChunkCheckpoints / 2;
    index.stride *= 2;
    if (index.frontierNumber % index.stride != 0) return;
  }
  index.checkpoints[index.count++] = next;
}

// Where a walk of the indexed level towards position can start: the last
// checkpoint at or before it, or the frontier when that is nearer.
static void startFromIndex(int64_t position, int64_t* at, int64_t* previous) {
  const ChunkIndex& index = viewer.chunkReader.index;
  if (index.frontier <= position) {
    *at = index.frontier;
    *previous = index.frontierPrevious;
    return;
  }
  const int64_t* last =
      std::upper_bound(index.checkpoints, index.checkpoints + index.count, position);
  *at = *(last - 1);
  *previous = -1;
}

enum FindResult { kChildFound, kNoChildThere, kChildUnreadable };

// The chunk of the level that holds position, with the header of the one
// before it. The walk starts at the nearest place known: the level's start,
// a checkpoint, or the chunk the last lookup found at this level. Where no
// chunk holds position, *stop is where the level's chunks end.
static FindResult findChildAt(int depth, const ChunkLevel& level, const ChunkLevel* last,
                              int64_t position, ChunkLevel* found, int64_t* stop) {
  if (position < level.start) return kNoChildThere;
  const ChunkIndex& index = viewer.chunkReader.index;
  for (;;) {
    const bool indexed = index.depth == depth && index.levelStart == level.start;
    int64_t at = level.start;
    int64_t previous = -1;
    if (indexed) startFromIndex(position, &at, &previous);
    if (last && !last->chunk.stopsLevel && last->chunk.end <= position && last->chunk.end > at) {
      at = last->chunk.end;
      previous = last->chunk.header;
    } else if (last && last->chunk.header <= position && last->chunk.header > at) {
      at = last->chunk.header;
      previous = last->previous;
    }
    for (int steps = 0;; ++steps) {
      if (!chunkFollows(level, at)) {
        *stop = at;
        return kNoChildThere;
      }
      Chunk chunk;
      if (!readChunk(level, at, depth, false, &chunk)) return kChildUnreadable;
      if (indexed && at == index.frontier) extendIndex(chunk.end);
      if (position < chunk.end) {
        *found = level;
        found->chunk = chunk;
        found->previous = previous;
        return kChildFound;
      }
      if (chunk.stopsLevel) {
        *stop = chunk.end;
        return kNoChildThere;
      }
      previous = at;
      at = chunk.end;
      if (!indexed && steps == kWalkWithoutIndex) break;
    }
    adoptIndex(depth, level.start);
  }
}

bool locateChunks(int64_t position, ChunkSpot* spot) {
  *spot = ChunkSpot{};
  const int format = refreshChunkReader();
  if (format < 0) return false;
  ChunkReader& reader = viewer.chunkReader;
  ChunkLevel level = topChunkLevel(format);
  for (int depth = 0; depth < kMaxChunkDepth; ++depth) {
    ChunkLevel& cached = reader.path[depth];
    const bool sameLevel = depth < reader.pathDepth && cached.scope == level.scope &&
                           cached.start == level.start && cached.end == level.end;
    if (!sameLevel || position < cached.chunk.header || position >= cached.chunk.end) {
      int64_t stop = level.end;
      const FindResult result =
          findChildAt(depth, level, sameLevel ? &cached : nullptr, position, &cached, &stop);
      if (result != kChildFound) {
        reader.pathDepth = depth;
        if (result == kChildUnreadable) return false;
        if (depth > 0 && position >= stop) spot->leftoverHere = level.end - stop;
        break;
      }
      reader.pathDepth = depth + 1;
    }
    spot->depth = depth + 1;
    const ChunkLevel inner = innerChunkLevel(cached.chunk);
    if (!chunkHasChildren(cached.chunk) || position < inner.start || position >= inner.end) break;
    level = inner;
  }
  if (spot->depth == 0) return true;
  ChunkLevel& innermost = reader.path[spot->depth - 1];
  if (!innermost.chunk.contentChecked &&
      !readChunk(innermost, innermost.chunk.header, spot->depth - 1, true, &innermost.chunk)) {
    reader.pathDepth = spot->depth - 1;
    spot->depth = 0;
    return false;
  }
  spot->offsetInData = position - innermost.chunk.dataStart;
  spot->dataSize = innermost.chunk.dataEnd - innermost.chunk.dataStart;
  return true;
}

const Chunk& innermostChunk(const ChunkSpot& spot) {
  return viewer.chunkReader.path[spot.depth - 1].chunk;
}

// Before the first chunk (PNG's signature), the first chunk comes next.
static int64_t firstChunkAfter(int64_t position) {
  const ChunkLevel top = topChunkLevel(viewer.chunkReader.format);
  return position < top.start && chunkFollows(top, top.start) ? top.start : kNoChunkTarget;
}

static int64_t siblingAfter(const ChunkLevel& level) {
  if (level.chunk.stopsLevel || !chunkFollows(level, level.chunk.end)) return kNoChunkTarget;
  return level.chunk.end;
}

int64_t nextChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateChunks(position, &spot)) return kNoChunkTarget;
  if (spot.depth == 0) return firstChunkAfter(position);
  return siblingAfter(viewer.chunkReader.path[spot.depth - 1]);
}

int64_t followingChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateChunks(position, &spot)) return kNoChunkTarget;
  if (spot.depth == 0) return firstChunkAfter(position);
  const Chunk& chunk = innermostChunk(spot);
  if (chunkHasChildren(chunk) && position < chunk.childStart) return chunk.childStart;
  for (int depth = spot.depth - 1; depth >= 0; --depth) {
    const int64_t sibling = siblingAfter(viewer.chunkReader.path[depth]);
    if (sibling != kNoChunkTarget) return sibling;
  }
  return kNoChunkTarget;
}

int64_t previousChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateChunks(position, &spot) || spot.depth == 0) return kNoChunkTarget;
  const int depth = spot.depth - 1;
  const ChunkLevel& level = viewer.chunkReader.path[depth];
  if (position != level.chunk.header) return level.chunk.header;
  if (level.previous >= 0 || level.chunk.header == level.start) return level.previous;
  // Siblings follow each other without a gap: the one before holds the byte before.
  ChunkLevel before;
  int64_t stop;
  if (findChildAt(depth, level, nullptr, position - 1, &before, &stop) != kChildFound)
    return kNoChunkTarget;
  return before.chunk.header;
}

int64_t innerChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateChunks(position, &spot) || spot.depth == 0) return kNoChunkTarget;
  const Chunk& chunk = innermostChunk(spot);
  if (chunkHasChildren(chunk)) return chunk.childStart;
  return chunk.dataStart < viewer.fileSize ? chunk.dataStart : kNoChunkTarget;
}

int64_t outerChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateChunks(position, &spot) || spot.depth < 2) return kNoChunkTarget;
  return viewer.chunkReader.path[spot.depth - 2].chunk.header;
}
