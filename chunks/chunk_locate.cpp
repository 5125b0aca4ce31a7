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

// A place a walk of a level can start from.
struct WalkStart {
  int64_t at;
  int64_t previous;  // -1 where not known
  int64_t number;
};

// Where a walk of the indexed level towards position can start: the last
// checkpoint at or before it, or the frontier when that is nearer.
static WalkStart startFromIndex(int64_t position) {
  const ChunkIndex& index = viewer.chunkReader.index;
  if (index.frontier <= position)
    return WalkStart{index.frontier, index.frontierPrevious, index.frontierNumber};
  const int64_t* last =
      std::upper_bound(index.checkpoints, index.checkpoints + index.count, position);
  const int64_t checkpoint = last - 1 - index.checkpoints;
  return WalkStart{index.checkpoints[checkpoint], -1, checkpoint * index.stride};
}

// A start nearer position than from, when candidate is one.
static void takeNearer(const WalkStart& candidate, int64_t position, WalkStart* from) {
  if (candidate.at <= position && candidate.at > from->at) *from = candidate;
}

enum FindResult { kChildFound, kNoChildThere, kChildUnreadable, kBudgetSpent };

// The chunk of the level that holds position, with the header of the one
// before it. The walk starts at the nearest place known: the level's start,
// a checkpoint, the chunk the last lookup found at this level, or where the
// last walk of the level ran out of headers. Where no chunk holds position,
// *stop is where the level's chunks end.
static FindResult findChildAt(int depth, const ChunkLevel& level, const ChunkLevel* last,
                              int64_t position, ChunkLevel* found, int64_t* stop) {
  if (position < level.start) return kNoChildThere;
  ChunkReader& reader = viewer.chunkReader;
  const ChunkIndex& index = reader.index;
  for (;;) {
    const bool indexed = index.depth == depth && index.levelStart == level.start;
    WalkStart from{level.start, -1, 0};
    if (indexed) from = startFromIndex(position);
    if (last && !last->chunk.stopsLevel)
      takeNearer(WalkStart{last->chunk.end, last->chunk.header, last->number + 1}, position, &from);
    if (last)
      takeNearer(WalkStart{last->chunk.header, last->previous, last->number}, position, &from);
    const ChunkWalkStop& walkStop = reader.walkStop;
    if (walkStop.depth == depth && walkStop.levelStart == level.start)
      takeNearer(WalkStart{walkStop.at, walkStop.previous, walkStop.number}, position, &from);
    int64_t at = from.at;
    int64_t previous = from.previous;
    for (int64_t number = from.number;; ++number) {
      if (!chunkFollows(level, at)) {
        *stop = at;
        return kNoChildThere;
      }
      if (reader.headersLeft == 0) {
        reader.walkStop = ChunkWalkStop{depth, level.start, at, previous, number};
        reader.lookupUnfinished = true;
        return kBudgetSpent;
      }
      --reader.headersLeft;
      Chunk chunk;
      if (!readChunk(level, at, depth, false, &chunk)) return kChildUnreadable;
      if (indexed && at == index.frontier) extendIndex(chunk.end);
      if (position < chunk.end) {
        *found = level;
        found->chunk = chunk;
        found->previous = previous;
        found->number = number;
        return kChildFound;
      }
      if (chunk.stopsLevel) {
        *stop = chunk.end;
        return kNoChildThere;
      }
      previous = at;
      at = chunk.end;
      if (!indexed && number - from.number == kWalkWithoutIndex) break;
    }
    adoptIndex(depth, level.start);
  }
}

bool locateChunks(int64_t position, ChunkSpot* spot) {
  *spot = ChunkSpot{};
  const int format = refreshChunkReader();
  if (format < 0) return false;
  ChunkReader& reader = viewer.chunkReader;
  reader.headersLeft = kChunkHeadersPerLookup;
  reader.lookupUnfinished = false;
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
        if (result == kBudgetSpent) {
          spot->walkUnfinished = true;
          spot->chunksWalked = reader.walkStop.number;
          return true;
        }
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
  spot->checkedSoFar = chunkCheckedSoFar(innermost.chunk);
  return true;
}

bool chunkLookupUnfinished() { return viewer.chunkReader.lookupUnfinished; }

const Chunk& innermostChunk(const ChunkSpot& spot) {
  return viewer.chunkReader.path[spot.depth - 1].chunk;
}

// The chunks at position, found whole: a move has no target before then.
static bool locateWhole(int64_t position, ChunkSpot* spot) {
  return locateChunks(position, spot) && !spot->walkUnfinished;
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
  if (!locateWhole(position, &spot)) return kNoChunkTarget;
  if (spot.depth == 0) return firstChunkAfter(position);
  return siblingAfter(viewer.chunkReader.path[spot.depth - 1]);
}

int64_t followingChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateWhole(position, &spot)) return kNoChunkTarget;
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
  if (!locateWhole(position, &spot) || spot.depth == 0) return kNoChunkTarget;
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
  if (!locateWhole(position, &spot) || spot.depth == 0) return kNoChunkTarget;
  const Chunk& chunk = innermostChunk(spot);
  if (chunkHasChildren(chunk)) return chunk.childStart;
  // A chunk without data has nothing inside to go to: its data start is
  // already the next chunk's header.
  const bool hasData = chunk.dataStart < chunk.dataEnd && chunk.dataStart < viewer.fileSize;
  return hasData ? chunk.dataStart : kNoChunkTarget;
}

int64_t outerChunkTarget(int64_t position) {
  ChunkSpot spot;
  if (!locateWhole(position, &spot) || spot.depth < 2) return kNoChunkTarget;
  return viewer.chunkReader.path[spot.depth - 2].chunk.header;
}
