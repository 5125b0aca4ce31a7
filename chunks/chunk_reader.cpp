#include "chunks/chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "chunks/chunk_formats.h"
#include "render/page_drawing.h"
#include "state/viewed_file.h"
#include "state/viewer_state.h"

// The first read ahead is small, since a lookup near the last one needs one
// header; each further read doubles, so a long walk reads big blocks.
constexpr int64_t kFirstReadAhead = 512;
constexpr int64_t kLargestReadAhead = sizeof viewer.scanWindow;

static void dropReadAhead() {
  viewer.chunkReader.aheadLength = 0;
  viewer.chunkReader.aheadReachesEnd = false;
  viewer.chunkReader.aheadSize = kFirstReadAhead;
}

FileRead readChunkBytes(int64_t offset, void* buffer, int64_t count) {
  // A move's new chunk starts at the position, whose page was just read.
  if (copyPageBytes(offset, buffer, count)) return FileRead{count, false};
  ChunkReader& reader = viewer.chunkReader;
  const int64_t aheadEnd = reader.aheadStart + reader.aheadLength;
  const bool held = offset >= reader.aheadStart &&
                    (offset + count <= aheadEnd || (reader.aheadReachesEnd && offset <= aheadEnd));
  if (!held) {
    if (count > kLargestReadAhead) return FileRead{0, reader.readFailed = true};
    if (reader.aheadLength > 0 && offset >= aheadEnd)
      reader.aheadSize = std::min(2 * reader.aheadSize, kLargestReadAhead);
    const int64_t wanted = std::max(reader.aheadSize, count);
    const FileRead got = readFileAt(viewer.fileDescriptor, offset, viewer.scanWindow, wanted);
    // Bytes read before a bad spot still serve what lies before it.
    if (got.failed && got.count < count) {
      dropReadAhead();
      reader.readFailed = true;
      return FileRead{0, true};
    }
    reader.aheadStart = offset;
    reader.aheadLength = got.count;
    reader.aheadReachesEnd = !got.failed && got.count < wanted;
  }
  const int64_t available = reader.aheadStart + reader.aheadLength - offset;
  const int64_t copied = std::min(count, available);
  std::memcpy(buffer, viewer.scanWindow + (offset - reader.aheadStart),
              static_cast<size_t>(copied));
  return FileRead{copied, false};
}

void forgetChunks() {
  viewer.chunkReader.known = false;
  viewer.chunkReader.pathDepth = 0;
  viewer.chunkReader.index.depth = -1;
  viewer.chunkReader.walkStop.depth = -1;
  viewer.chunkReader.checkHeader = -1;
  viewer.fieldReader.index.valid = false;
}

int refreshChunkReader() {
  ChunkReader& reader = viewer.chunkReader;
  reader.readFailed = false;
  dropReadAhead();
  // The field reader's bytes too: the file may have changed since.
  viewer.fieldReader.windowLength = 0;
  if (!viewingFile()) return -1;
  if (reader.known && sameFileIdentity(reader.fileIdentity, viewer.fileIdentity) &&
      reader.fileChanged == viewer.fileChanged && reader.fileSize == viewer.fileSize &&
      reader.fileModified == viewer.fileModified)
    return reader.format;
  forgetChunks();
  unsigned char firstBytes[8];
  const FileRead got = readChunkBytes(0, firstBytes, sizeof firstBytes);
  if (got.failed) return -1;
  reader.format = recogniseChunkFormat(firstBytes, got.count);
  reader.fileIdentity = viewer.fileIdentity;
  reader.fileChanged = viewer.fileChanged;
  reader.fileSize = viewer.fileSize;
  reader.fileModified = viewer.fileModified;
  reader.known = true;
  return reader.format;
}

bool chunkReadFailed() { return viewer.chunkReader.readFailed; }

ChunkLevel topChunkLevel(int format) {
  ChunkLevel level{};
  level.scope = kChunkFileFormats[format].topScope;
  level.start = kChunkFileFormats[format].firstChunk;
  level.end = viewer.fileSize;
  level.previous = -1;
  level.chunk.end = level.start;
  return level;
}

ChunkLevel innerChunkLevel(const Chunk& container) {
  ChunkLevel level{};
  level.scope = container.inner;
  level.start = container.childStart;
  // Sub-chunks of a container that runs past its parent end with the parent.
  level.end = container.problems & kChunkPastParent ? std::min(container.dataEnd, container.end)
                                                    : container.dataEnd;
  level.previous = -1;
  level.chunk.end = level.start;
  return level;
}

bool chunkFollows(const ChunkLevel& level, int64_t offset) {
  const int64_t fileEnd = viewer.fileSize;
  if (offset >= level.end || offset >= fileEnd) return false;
  // Too few bytes for a header at the end of a level the file holds whole are
  // left over, not a chunk; where the file ends first, they are a cut header.
  return level.end > fileEnd || level.end - offset >= kChunkLayouts[level.scope].headerSize;
}

bool chunkHasChildren(const Chunk& chunk) {
  return chunk.inner != kScopeNone && chunkFollows(innerChunkLevel(chunk), chunk.childStart);
}

static uint32_t readNumber(const unsigned char* bytes, int count, bool littleEndian) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= static_cast<uint32_t>(bytes[littleEndian ? i : count - 1 - i]) << (8 * i);
  return value;
}

// Where the NUL-terminated, even-padded strings starting at bytes end, or
// -1 when the bytes hold no end for them.
static int64_t skipNames(const unsigned char* bytes, int64_t count, int names) {
  int64_t at = 0;
  for (int name = 0; name < names; ++name) {
    const void* nul =
        at < count ? std::memchr(bytes + at, 0, static_cast<size_t>(count - at)) : nullptr;
    if (!nul) return -1;
    const int64_t length = static_cast<const unsigned char*>(nul) - bytes - at + 1;
    at += length + (length & 1);
  }
  return at;
}

static void keepDetail(Chunk* chunk, const unsigned char* bytes, int64_t length, bool quoted) {
  chunk->detailLength = static_cast<int>(std::min<int64_t>(length, kChunkDetailLength));
  chunk->detailCut = length > kChunkDetailLength;
  chunk->detailQuoted = quoted;
  std::memcpy(chunk->detail, bytes, static_cast<size_t>(chunk->detailLength));
}

// Reads what a container holds before its sub-chunks: sets childStart, the
// detail shown, and the scope of the sub-chunks. A prefix the data cannot
// hold leaves the container with no sub-chunks.
static void readPrefix(int scope, const ChunkContainer* row, Chunk* chunk) {
  // Only the bytes the prefix can take are read: a name, at most a read's length.
  const int64_t wanted = row->prefix == kPrefixType            ? 4
                         : row->prefix == kPrefixEnvelopeIndex ? 1
                         : row->prefix >= kPrefixName          ? kChunkReadLength
                                                               : 0;
  unsigned char* bytes = viewer.chunkReader.readBuffer;
  const FileRead got =
      readChunkBytes(chunk->dataStart, bytes, std::min(wanted, chunk->dataEnd - chunk->dataStart));
  int64_t prefix = -1;
  switch (row->prefix) {
    case kPrefixNone:
      prefix = 0;
      break;
    case kPrefixType:
      if (got.count >= 4) {
        keepDetail(chunk, bytes, 4, false);
        row = findChunkContainer(scope, chunk->id, bytes);
        prefix = 4;
      }
      break;
    case kPrefixIndex:
      prefix = 4;
      break;
    case kPrefixFrame:
      prefix = 16;
      break;
    case kPrefixEnvelopeIndex:
      if (got.count >= 1) prefix = bytes[0] == 0xFF ? 4 : 2;
      break;
    case kPrefixName:
    case kPrefixTwoNames:
    case kPrefixOrdinal:
      prefix = skipNames(bytes, got.count, row->prefix == kPrefixTwoNames ? 2 : 1);
      if (prefix >= 0 && row->prefix != kPrefixOrdinal)
        keepDetail(chunk, bytes, static_cast<int64_t>(std::strlen(reinterpret_cast<char*>(bytes))),
                   true);
      break;
  }
  chunk->childStart =
      prefix < 0 ? chunk->dataEnd : std::min(chunk->dataStart + prefix, chunk->dataEnd);
  chunk->inner = row->inner;
}

enum CrcCheck { kCrcMatches, kCrcMismatch, kCrcUnfinished };

// PNG's CRC covers the type and the data, and follows the data. A check
// reads at most kChunkCheckBytesPerLookup bytes, and goes on from where the
// last check of the same chunk stopped.
static CrcCheck checkCrc(const Chunk& chunk) {
  ChunkReader& reader = viewer.chunkReader;
  unsigned char* bytes = reader.readBuffer;
  const bool resumed = reader.checkHeader == chunk.header;
  uint32_t crc = resumed ? reader.checkCrc : updateCrc32(0, chunk.id, 4);
  int64_t at = resumed ? reader.checkAt : chunk.dataStart;
  const int64_t stop = std::min(chunk.dataEnd, at + kChunkCheckBytesPerLookup);
  reader.checkHeader = -1;
  while (at < stop) {
    const FileRead got = readChunkBytes(at, bytes, std::min<int64_t>(stop - at, kChunkReadLength));
    if (got.count == 0) return kCrcMatches;  // a failure, told by chunkReadFailed, is no answer
    crc = updateCrc32(crc, bytes, got.count);
    at += got.count;
  }
  if (at < chunk.dataEnd) {
    reader.checkHeader = chunk.header;
    reader.checkAt = at;
    reader.checkCrc = crc;
    return kCrcUnfinished;
  }
  unsigned char stored[4];
  if (readChunkBytes(chunk.dataEnd, stored, 4).count < 4) return kCrcMatches;
  return readNumber(stored, 4, false) == crc ? kCrcMatches : kCrcMismatch;
}

int64_t chunkCheckedSoFar(const Chunk& chunk) {
  const ChunkReader& reader = viewer.chunkReader;
  return reader.checkHeader == chunk.header ? reader.checkAt - chunk.dataStart : -1;
}

// A header the file ends inside: it holds what is left of the file.
static void cutHeader(int64_t count, Chunk* chunk) {
  chunk->problems = kChunkHeaderCut;
  chunk->stopsLevel = true;
  chunk->dataStart = chunk->dataEnd = chunk->childStart = chunk->end = chunk->header + count;
}

bool readChunk(const ChunkLevel& level, int64_t offset, int depth, bool checkContent,
               Chunk* chunk) {
  const ChunkLayout& layout = kChunkLayouts[level.scope];
  const int64_t fileEnd = viewer.fileSize;
  *chunk = Chunk{};
  chunk->header = offset;
  chunk->scope = level.scope;
  chunk->inner = kScopeNone;
  chunk->contentChecked = true;
  unsigned char header[16];
  const FileRead got = readChunkBytes(offset, header, layout.headerSize);
  if (got.failed) return false;
  chunk->idLength = static_cast<int>(std::clamp<int64_t>(got.count - layout.idAt, 0, 4));
  std::memcpy(chunk->id, header + layout.idAt, static_cast<size_t>(chunk->idLength));
  if (got.count < layout.headerSize) {
    cutHeader(got.count, chunk);
    return true;
  }
  chunk->sizeField = readNumber(header + layout.sizeAt, layout.sizeBytes, layout.littleEndian);
  chunk->dataStart = offset + layout.headerSize;
  const int64_t heldEnd = std::max(chunk->dataStart, std::min(level.end, fileEnd));
  if (layout.sizeBytes == 4 && chunk->sizeField == 0xFFFFFFFFu) {
    chunk->problems = kChunkSizeUnknown;
    chunk->stopsLevel = true;
    chunk->dataEnd = chunk->childStart = chunk->end = heldEnd;
    return true;
  }
  int64_t dataSize = chunk->sizeField;
  if (layout.sizeCountsHeader) dataSize = std::max<int64_t>(0, dataSize - layout.headerSize);
  chunk->dataEnd = chunk->childStart = chunk->dataStart + dataSize;
  if (chunk->sizeField % layout.sizeMultiple != 0) chunk->problems |= kChunkLengthNotFour;
  if (layout.sizeIsFile && chunk->sizeField != fileEnd) chunk->problems |= kChunkLengthNotFile;

  const int64_t bodyEnd = chunk->dataEnd + layout.trailerBytes;
  chunk->end = bodyEnd + (layout.padToEven ? dataSize & 1 : 0);
  if (bodyEnd > level.end) {
    chunk->problems |= depth == 0 ? kChunkPastEnd : kChunkPastParent;
  } else if (bodyEnd > fileEnd) {
    chunk->problems |= kChunkPastEnd;
  } else if (chunk->end > level.end || chunk->end > fileEnd) {
    chunk->problems |= kChunkPadMissing;
    chunk->end = bodyEnd;
  }
  if (chunk->problems & (kChunkPastParent | kChunkPastEnd)) {
    chunk->stopsLevel = true;
    chunk->end = heldEnd;
  } else if (level.end <= fileEnd && level.end > chunk->end &&
             level.end - chunk->end < layout.headerSize) {
    chunk->problems |= kChunkLeftoverAfter;
    chunk->leftoverAfter = level.end - chunk->end;
  }

  if (const ChunkContainer* row = findChunkContainer(level.scope, chunk->id, nullptr)) {
    readPrefix(level.scope, row, chunk);
    if (depth + 1 >= kMaxChunkDepth) {
      chunk->problems |= kChunkTooDeep;
      chunk->inner = kScopeNone;
    } else if (chunk->dataEnd <= fileEnd) {
      const int64_t inside = chunk->dataEnd - chunk->childStart;
      if (inside > 0 && inside < kChunkLayouts[chunk->inner].headerSize) {
        chunk->problems |= kChunkLeftoverInside;
        chunk->leftoverInside = inside;
      }
    }
  }
  if (layout.checksCrc && bodyEnd <= fileEnd) {
    const CrcCheck check = checkContent ? checkCrc(*chunk) : kCrcUnfinished;
    chunk->contentChecked = check != kCrcUnfinished;
    if (check == kCrcMismatch) chunk->problems |= kChunkCrcMismatch;
  }
  return !viewer.chunkReader.readFailed;
}
