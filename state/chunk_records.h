// The records the chunk reader keeps in ViewerState: one chunk as read from
// its header, the levels of the path last looked up, and the checkpoints of
// one wide level. Their size is fixed, whatever the file holds.
#pragma once

#include <cstdint>
#include <ctime>

#include "state/file_calls.h"

// A path holds at most this many chunks; a container at the deepest level is
// shown, but its sub-chunks are not.
constexpr int kMaxChunkDepth = 16;
// Bytes of a form type or a name kept for the chunk's line.
constexpr int kChunkDetailLength = 40;
// Sibling headers remembered for one wide level.
constexpr int kChunkCheckpoints = 32768;
// Bytes read at a time where a chunk's data itself is needed (PNG's CRC, names).
constexpr int kChunkReadLength = 4096;
// Headers one lookup reads at most, so that every key answers at once: a
// level of millions of chunks (a sparse file of zeros reads as empty IFF
// chunks) is walked over many lookups, each going on where the last stopped.
constexpr int64_t kChunkHeadersPerLookup = 65536;
// Data bytes one content check reads at most (PNG's CRC of a chunk of
// gigabytes): a longer check goes on where the last one stopped.
constexpr int64_t kChunkCheckBytesPerLookup = 4 << 20;

// What can be wrong with a chunk, one bit each, in the order they are told.
enum ChunkProblem {
  kChunkHeaderCut = 1 << 0,       // the file ends inside the header
  kChunkSizeUnknown = 1 << 1,     // the size field is 0xFFFFFFFF
  kChunkPastParent = 1 << 2,      // the data runs past the parent's end
  kChunkPastEnd = 1 << 3,         // the data runs past the end of the file
  kChunkPadMissing = 1 << 4,      // an odd size with no room for the pad byte
  kChunkCrcMismatch = 1 << 5,     // PNG: the CRC is not the data's
  kChunkLengthNotFour = 1 << 6,   // GLB: a length that is not a multiple of 4
  kChunkLengthNotFile = 1 << 7,   // GLB: the header's length is not the file's size
  kChunkTooDeep = 1 << 8,         // a container below the deepest level kept
  kChunkLeftoverInside = 1 << 9,  // bytes too few for a header where sub-chunks start
  kChunkLeftoverAfter = 1 << 10,  // bytes too few for a header after this last chunk
};

// How the sub-chunks of a container, or the chunks of a file's top level, are read.
enum ChunkScope {
  kScopeNone,       // a leaf: no sub-chunks
  kScopeIff,        // IFF chunks of any FORM, LIST or CAT
  kScopeLwo2,       // the chunks of FORM LWO2
  kScopeLwob,       // the chunks of FORM LWOB
  kScopeLwo3,       // the chunks of FORM LWO3 and of every FORM inside it, at any depth
  kScopeSurface,    // sub-chunks of a SURF
  kScopeLwobSurface,  // sub-chunks of an older object's SURF
  kScopeBlock,      // sub-chunks of a BLOK
  kScopeSubLeaves,  // sub-chunks of CLIP, ENVL, IMAP, TMAP and the like
  kScopeRiff,       // RIFF chunks
  kScopeWebp,       // the chunks of RIFF WEBP, and of its frames
  kScopePng,        // PNG chunks
  kScopeGlbFile,    // a GLB file: its 12-byte header read as one chunk
  kScopeGlb,        // GLB chunks
  kScopeCount
};

struct Chunk {
  int64_t header;          // offset of the chunk's first byte
  int64_t dataStart;       // offset of its first data byte
  int64_t dataEnd;         // dataStart plus the data's size
  int64_t childStart;      // first sub-chunk header, after the container's own prefix
  int64_t end;             // where the next chunk at its level starts, kept within the level
  int64_t leftoverInside;  // bytes counted by kChunkLeftoverInside
  int64_t leftoverAfter;   // bytes counted by kChunkLeftoverAfter
  uint32_t sizeField;
  int problems;         // ChunkProblem bits
  int scope;            // ChunkScope of the level it is in
  int inner;            // ChunkScope of its sub-chunks, kScopeNone for a leaf
  int idLength;         // ID bytes the file holds: fewer than 4 only where the header is cut
  int detailLength;     // bytes in detail
  bool detailQuoted;    // a name, shown in double quotes, rather than a form type
  bool detailCut;       // the name is longer than detail holds
  bool stopsLevel;      // nothing after it at its level is read
  bool contentChecked;  // the problems found only by reading the data are known
  unsigned char id[4];
  unsigned char detail[kChunkDetailLength];
};

// One level of chunks: the sub-chunks of one container, or a file's top level.
struct ChunkLevel {
  int scope;         // ChunkScope
  int64_t start;     // the first header
  int64_t end;       // the container's declared data end, or the file's size
  int64_t previous;  // header of the sibling before chunk, -1 when there is none or not known
  int64_t number;    // chunk's place among the level's chunks, from 0
  Chunk chunk;       // the chunk of this level on the path
};

// Where a walk of one level that ran out of headers stopped: the next
// lookup into that level goes on from here.
struct ChunkWalkStop {
  int depth;  // the level walked, -1 for none
  int64_t levelStart;
  int64_t at;        // the first header not read
  int64_t previous;  // the one before it
  int64_t number;    // chunks of the level walked past
};

// Headers of every stride-th sibling of one level, for jumps into a level of
// very many chunks. Filled as the level is walked; when full, every other one
// goes and the stride doubles, so it covers any number of chunks.
struct ChunkIndex {
  int depth;  // the level it serves, -1 for none
  int64_t levelStart;
  int64_t stride;
  int count;
  int64_t frontier;          // the first sibling not yet walked past
  int64_t frontierNumber;    // its number within the level
  int64_t frontierPrevious;  // the sibling before it, -1 for none
  int64_t checkpoints[kChunkCheckpoints];
};

// A walk of the whole tree in file order, depth first, as the listing takes
// it: the chunk last read at each level down to the one the walk is in.
struct ChunkWalk {
  int depth;     // levels in use; 0 once the walk has ended
  int64_t next;  // the header to read next in the innermost level, -1 when it has no more
  ChunkLevel levels[kMaxChunkDepth];
};

struct ChunkReader {
  // The file the records below describe: the cache is dropped when the file
  // shown is another, or changed in any way the system tells.
  FileIdentity fileIdentity;
  int64_t fileChanged;
  int64_t fileSize;
  time_t fileModified;
  int format;       // row of the format table, -1 when the file has no known chunks
  bool known;       // format holds the answer for this file
  bool readFailed;  // a read of the file failed since the last call from outside
  // The path of the last lookup, reused while later lookups stay near it.
  int pathDepth;
  ChunkLevel path[kMaxChunkDepth];
  ChunkIndex index;
  ChunkWalkStop walkStop;
  // A CRC check that ran out of bytes: the chunk, the next byte, the CRC so far.
  int64_t checkHeader;  // -1 for none
  int64_t checkAt;
  uint32_t checkCrc;
  int64_t headersLeft;    // of the running lookup's budget
  bool lookupUnfinished;  // the last lookup ran out of headers before it found the chunks
  unsigned char readBuffer[kChunkReadLength];
  // The bytes last read ahead into the search's scan window, which is free
  // between searches; valid only within one call from outside.
  int64_t aheadStart;
  int64_t aheadLength;
  int64_t aheadSize;     // the next read's size, doubled while a walk goes on
  bool aheadReachesEnd;  // the file ended inside the last read
  ChunkWalk walk;
};
