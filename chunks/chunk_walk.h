// The whole chunk tree in file order, depth first: the order in which the
// key to the following chunk visits the headers, read one after the other
// without a lookup per chunk.
#pragma once

#include "state/chunk_records.h"

// Starts a walk at the file's first chunk; false when the file has no known
// chunks or could not be read.
bool startChunkWalk();

// The next chunk of the walk, its problems all known (PNG's CRC too), and
// its depth (0 at the top level). Null at the end of the tree, or when the
// file could not be read (chunkReadFailed tells which).
const Chunk* walkToNextChunk(int* depth);

// The chunk the walk last read at a level above the current one: the path
// down to the chunk walkToNextChunk gave.
const Chunk& walkedChunkAt(int depth);
