// Reading chunk headers from the viewed file. Only headers are read, and the
// data is skipped, except where a rule needs the data itself (a container's
// prefix, PNG's CRC).
#pragma once

#include <cstdint>

#include "state/chunk_records.h"
#include "state/file_calls.h"

// Makes the reader's records fit the viewed file: when the file is another
// one or has changed, what was cached is dropped and the format is taken
// again from the first bytes. Returns the row of kChunkFileFormats, or -1
// when the file has no known chunks, no file is open, or it cannot be read.
int refreshChunkReader();
// Drops everything cached, the field reader's records too, for a file just opened.
void forgetChunks();
// Whether a read failed since the last refreshChunkReader.
bool chunkReadFailed();
// Every byte the reader takes from the file comes through here, served from
// the bytes read ahead where they hold it. A failure is remembered for the
// caller, which reports it as every other read failure is.
FileRead readChunkBytes(int64_t offset, void* buffer, int64_t count);

// The file's top level, as a level to walk.
ChunkLevel topChunkLevel(int format);
// Whether a header could start at offset within the level: not past its end
// or the file's, nor in bytes too few for a header at the end of a level
// that the file holds whole.
bool chunkFollows(const ChunkLevel& level, int64_t offset);
// Reads the chunk whose header is at offset in the level at depth (0 for the
// top). With checkContent, the problems that need the data are looked for
// too, as far as one check reads (contentChecked tells whether it finished).
// False when the file could not be read.
bool readChunk(const ChunkLevel& level, int64_t offset, int depth, bool checkContent, Chunk* chunk);
// How many of the chunk's data bytes a content check that has not finished
// has read, or -1 when none is under way for it.
int64_t chunkCheckedSoFar(const Chunk& chunk);
// The level of a container's sub-chunks.
ChunkLevel innerChunkLevel(const Chunk& container);
// Whether the chunk has sub-chunks to walk.
bool chunkHasChildren(const Chunk& chunk);
