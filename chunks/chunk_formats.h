// The chunked formats the reader knows, each as rows of small tables: how a
// file starts, how a header reads at each level, and which IDs hold chunks.
#pragma once

#include <cstdint>

#include "state/chunk_records.h"

// A kind of file, known by its first bytes.
struct ChunkFileFormat {
  const char* name;
  const char* magic;
  int magicLength;
  int64_t firstChunk;  // bytes before the first header (PNG's signature)
  int topScope;        // ChunkScope of the file's top level
};

// How one header reads at a level.
struct ChunkLayout {
  int idAt;        // the 4-byte ID's place in the header
  int sizeAt;      // the size field's place
  int sizeBytes;   // 4, or 2 for LightWave's sub-chunks
  int headerSize;  // bytes before the data
  bool littleEndian;
  bool padToEven;         // an odd size is followed by a pad byte it does not count
  int trailerBytes;       // bytes after the data that the size leaves out (PNG's CRC)
  bool checksCrc;         // the trailer is a CRC-32 of the ID and the data
  bool sizeCountsHeader;  // the size is of the whole chunk, header included
  bool sizeIsFile;        // the size must be the file's size
  int sizeMultiple;       // the size must be a multiple of this, 1 for any
};

// What a container holds before its first sub-chunk.
enum ChunkPrefix {
  kPrefixNone,
  kPrefixType,           // a 4-byte form type, shown as the chunk's detail
  kPrefixIndex,          // a 4-byte index
  kPrefixEnvelopeIndex,  // an index of 2 bytes, or 4 when its first byte is 0xFF
  kPrefixFrame,          // WebP's 16-byte frame header: place, size, duration, flags
  kPrefixName,           // one NUL-terminated name, padded to even, shown
  kPrefixTwoNames,       // two such names, the first shown
  kPrefixOrdinal,        // one such string, not shown
};

// An ID that holds chunks at a level, and how; formType narrows a row to one
// type of FORM, or is empty for any.
struct ChunkContainer {
  int scope;
  char id[5];
  char formType[5];
  int prefix;  // ChunkPrefix
  int inner;   // ChunkScope of its sub-chunks
};

extern const ChunkFileFormat kChunkFileFormats[];
extern const int kChunkFileFormatCount;
extern const ChunkLayout kChunkLayouts[kScopeCount];

// The first row for an ID at a level; with formType null, any row for the ID.
const ChunkContainer* findChunkContainer(int scope, const unsigned char* id,
                                         const unsigned char* formType);

// The row of kChunkFileFormats whose magic the file's first bytes hold, or -1.
int recogniseChunkFormat(const unsigned char* firstBytes, int64_t count);

// CRC-32 as PNG computes it; start from 0 and pass each piece's result on.
uint32_t updateCrc32(uint32_t crc, const unsigned char* bytes, int64_t count);
