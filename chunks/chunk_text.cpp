#include "chunks/chunk_text.h"

#include <cstring>

#include "render/position_values.h"
#include "state/viewer_state.h"

// Text appended to a buffer of fixed capacity: whatever does not fit is cut.
struct TextOut {
  char* text;
  int capacity;
  int length;
};

static void put(TextOut* out, const char* text, int count) {
  const int room = out->capacity - 1 - out->length;
  if (count > room) count = room > 0 ? room : 0;
  std::memcpy(out->text + out->length, text, static_cast<size_t>(count));
  out->length += count;
  out->text[out->length] = '\0';
}

static void put(TextOut* out, const char* text) {
  put(out, text, static_cast<int>(std::strlen(text)));
}

static void putNumber(TextOut* out, int64_t value) {
  char digits[24];
  int at = sizeof digits;
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (negative) digits[--at] = '-';
  put(out, digits + at, static_cast<int>(sizeof digits) - at);
}

// An ID or a name with its blanks and NULs made visible; a name is the
// longest of them.
static void putBytes(TextOut* out, const unsigned char* bytes, int count) {
  static_assert(kChunkDetailLength >= sizeof(Chunk::id), "a name holds an ID's bytes");
  char text[4 * kChunkDetailLength + 1];
  put(out, text, writeIdText(bytes, count, text));
}

static void putDetail(TextOut* out, const Chunk& chunk) {
  if (chunk.detailLength == 0) return;
  put(out, chunk.detailQuoted ? " \"" : " ");
  putBytes(out, chunk.detail, chunk.detailLength);
  if (chunk.detailCut) put(out, "...");
  if (chunk.detailQuoted) put(out, "\"");
}

static void putProblem(TextOut* out, const Chunk& chunk, int problem) {
  switch (problem) {
    case kChunkHeaderCut:
      return put(out, "header cut short by the end of the file");
    case kChunkSizeUnknown:
      return put(out, "size 0xFFFFFFFF");
    case kChunkPastParent:
      return put(out, "runs past its parent");
    case kChunkPastEnd:
      return put(out, "runs past the end of the file");
    case kChunkPadMissing:
      return put(out, "pad byte missing");
    case kChunkCrcMismatch:
      return put(out, "CRC mismatch");
    case kChunkLengthNotFour:
      return put(out, "length not a multiple of 4");
    case kChunkLengthNotFile:
      return put(out, "length is not the file's size");
    case kChunkTooDeep:
      put(out, "nested deeper than ");
      return putNumber(out, kMaxChunkDepth);
    case kChunkLeftoverInside:
      putNumber(out, chunk.leftover);
      return put(out, " bytes left over inside");
    case kChunkLeftoverAfter:
      putNumber(out, chunk.leftover);
      return put(out, " bytes left over after it");
  }
}

static void putProblems(TextOut* out, const Chunk& chunk) {
  const char* separator = " ! ";
  for (int problem = 1; problem <= chunk.problems; problem <<= 1) {
    if (!(chunk.problems & problem)) continue;
    put(out, separator);
    putProblem(out, chunk, problem);
    separator = ", ";
  }
}

void formatChunkLine(const Chunk& chunk, int depth, char* text, int capacity) {
  TextOut out{text, capacity, 0};
  text[0] = '\0';
  for (int level = 0; level < depth; ++level) put(&out, "  ");
  putNumber(&out, chunk.header);
  put(&out, " ");
  putBytes(&out, chunk.id, chunk.idLength);
  put(&out, " ");
  if (chunk.problems & kChunkHeaderCut)
    put(&out, "?");
  else
    putNumber(&out, chunk.sizeField);
  putDetail(&out, chunk);
  putProblems(&out, chunk);
}

void formatChunkSpot(const ChunkSpot& spot, char* text, int capacity) {
  TextOut out{text, capacity, 0};
  text[0] = '\0';
  if (spot.depth == 0) return;
  for (int level = 0; level < spot.depth; ++level) {
    const Chunk& chunk = viewer.chunkReader.path[level].chunk;
    if (level > 0) put(&out, " > ");
    putBytes(&out, chunk.id, chunk.idLength);
    putDetail(&out, chunk);
  }
  put(&out, "  ");
  if (spot.offsetInData >= 0) put(&out, "+");
  putNumber(&out, spot.offsetInData);
  put(&out, " of ");
  putNumber(&out, spot.dataSize);
  if (spot.leftoverHere > 0) {
    put(&out, " ! in ");
    putNumber(&out, spot.leftoverHere);
    put(&out, " bytes left over");
  } else {
    putProblems(&out, innermostChunk(spot));
  }
}
