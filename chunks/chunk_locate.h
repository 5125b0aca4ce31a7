// The chunks at a position: the path from the file's top level down to the
// innermost chunk that holds it, and the moves between chunks. Lookups near
// the last one reuse its path, and a level of very many chunks keeps
// checkpoints of its headers, so a lookup after a jump reads few headers.
// No lookup reads more than kChunkHeadersPerLookup headers: a longer walk
// stops where it got, says so in the spot, and the next lookup goes on from
// there. The panel has no idle call, so "next" is the next key or redraw.
#pragma once

#include <cstdint>

#include "state/chunk_records.h"

struct ChunkSpot {
  int depth;             // chunks holding the position, outermost first in viewer.chunkReader.path
  int64_t offsetInData;  // from the innermost chunk's first data byte; negative in its header
  int64_t dataSize;
  int64_t leftoverHere;  // where the position lies in bytes left over: how many, else 0
  // The walk of the level below depth ran out of headers before it reached
  // the position, this many chunks into the level; the next lookup goes on.
  bool walkUnfinished;
  int64_t chunksWalked;
  // The innermost chunk's CRC check has read this many data bytes and goes
  // on at the next lookup; -1 when no check is under way.
  int64_t checkedSoFar;
};

// Finds the chunks holding position. False when the file has no known chunks
// or could not be read (chunkReadFailed tells which); spot->depth is then 0.
bool locateChunks(int64_t position, ChunkSpot* spot);

// Whether the last lookup stopped at its budget of headers, short of the
// position: a move between chunks then has no target yet, but the walk went on.
bool chunkLookupUnfinished();

// The innermost chunk of a spot found by locateChunks.
const Chunk& innermostChunk(const ChunkSpot& spot);

// Where each move between chunks goes from position, or kNoChunkTarget.
constexpr int64_t kNoChunkTarget = -1;
// The header of the next chunk at the innermost chunk's level.
int64_t nextChunkTarget(int64_t position);
// The innermost chunk's header, or the previous sibling's when at its header.
int64_t previousChunkTarget(int64_t position);
// The first sub-chunk's header, or the first data byte of a chunk without
// any; nothing for a chunk without data.
int64_t innerChunkTarget(int64_t position);
// The header of the innermost chunk's parent.
int64_t outerChunkTarget(int64_t position);
// The next header in file order at any level, depth first: a sub-chunk's, a
// sibling's, or the next one out.
int64_t followingChunkTarget(int64_t position);
