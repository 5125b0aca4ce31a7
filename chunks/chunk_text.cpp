#include "chunks/chunk_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "chunks/field_walk.h"
#include "render/position_values.h"
#include "state/viewer_state.h"

static void put(ChunkText* out, const char* text, int count) {
  const int room = out->capacity - 1 - out->length;
  if (count > room) count = room > 0 ? room : 0;
  std::memcpy(out->text + out->length, text, static_cast<size_t>(count));
  out->length += count;
  out->text[out->length] = '\0';
}

void putChunkText(ChunkText* out, const char* text) {
  put(out, text, static_cast<int>(std::strlen(text)));
}

void putChunkNumber(ChunkText* out, int64_t value) {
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
void putChunkBytes(ChunkText* out, const unsigned char* bytes, int count) {
  static_assert(kChunkDetailLength >= sizeof(Chunk::id), "a name holds an ID's bytes");
  char text[4 * kChunkDetailLength + 1];
  put(out, text, writeIdText(bytes, count, text));
}

static void putHex(ChunkText* out, uint32_t value, int digits) {
  static const char hexDigits[] = "0123456789ABCDEF";
  char text[11] = "0x";
  for (int i = 0; i < digits; ++i) text[2 + i] = hexDigits[(value >> (4 * (digits - 1 - i))) & 15];
  put(out, text, 2 + digits);
}

void putQuotedText(ChunkText* out, int64_t at, int64_t end, int longest) {
  const int count = static_cast<int>(std::clamp<int64_t>(end - at, 0, longest));
  const unsigned char* bytes = count > 0 ? fieldBytes(at, count, end) : nullptr;
  if (count > 0 && !bytes) return;
  const void* nul = bytes ? std::memchr(bytes, 0, static_cast<size_t>(count)) : nullptr;
  const int shown = !bytes ? 0
                    : nul  ? static_cast<int>(static_cast<const unsigned char*>(nul) - bytes)
                           : count;
  putChunkText(out, "\"");
  // In pieces that putChunkBytes takes.
  for (int piece = 0; piece < shown; piece += kChunkDetailLength)
    putChunkBytes(out, bytes + piece, std::min(shown - piece, kChunkDetailLength));
  if (!nul && end - at > shown) putChunkText(out, "...");
  putChunkText(out, "\"");
}

void putFieldValue(ChunkText* out, const FieldContext& context, const FieldHit& hit) {
  const ChunkField& row = *hit.row;
  if (row.type == kFieldS0 || row.type == kFieldZ0 || row.type == kFieldRest)
    return putQuotedText(out, hit.start, std::min(hit.start + hit.size, context.limit),
                         kFieldTextShown);
  if (hit.start + hit.size > context.limit) return;
  const unsigned char* bytes = fieldBytes(hit.start, static_cast<int>(hit.size), context.limit);
  int64_t number = 0;
  if (!bytes) return;
  switch (row.type) {
    case kFieldVec12:
    case kFieldCol12:
    case kFieldF4: {
      // The values line's own text for these bytes.
      PositionValues values;
      formatPositionValues(bytes, 4, context.littleEndian ? kIntel : kMotorola, &values);
      return putChunkText(out, values.text[kValueF32]);
    }
    case kFieldId4:
      return putChunkBytes(out, bytes, 4);
    case kFieldCrc:
      fieldNumber(context, kFieldU4, hit.start, &number);
      return putHex(out, static_cast<uint32_t>(number), 8);
    case kFieldCount10:
      fieldNumber(context, kFieldU2, hit.start, &number);
      putChunkNumber(out, number & 0x3FF);
      if (number & 0xFC00) {
        putChunkText(out, " (flag bits ");
        putHex(out, static_cast<uint32_t>(number & 0xFC00), 4);
        putChunkText(out, ")");
      }
      return;
    default:
      fieldNumber(context, row.type, hit.start, &number);
      if (row.refersTo) {
        putChunkText(out, row.refersTo);
        putChunkText(out, " ");
      }
      return putChunkNumber(out, number);
  }
}

// A detail's pattern with its value where the '#' stands, and an "s" for
// the '~' unless the number is 1.
static void putDetailPattern(ChunkText* out, const char* pattern, const FieldContext& context,
                             const FieldHit* hit, int64_t count, bool countCut) {
  if (hit && !fieldNumber(context, hit->row->type, hit->start, &count)) count = 0;
  putChunkText(out, " ");
  for (const char* at = pattern; *at; ++at) {
    if (*at == '~') {
      if (count != 1 || countCut) putChunkText(out, "s");
    } else if (*at != '#') {
      put(out, at, 1);
    } else if (hit && hit->row->type == kFieldS0) {
      // A name no longer than a container's.
      putQuotedText(out, hit->start, std::min(hit->start + hit->size, context.limit),
                    kChunkDetailLength);
    } else if (hit) {
      putFieldValue(out, context, *hit);
    } else {
      putChunkNumber(out, count);
      if (countCut) putChunkText(out, "+");
    }
  }
}

// The records counted for a detail: from the size where they are all one
// size, else walked over the first bytes only, with "+" where more follow.
static void putRecordCount(ChunkText* out, const FieldContext& context) {
  const ChunkField& row = context.rows.first[context.recordRow];
  const int64_t bytes = context.limit - context.recordsStart;
  if (context.fixedRecordSize > 0) {
    const int64_t size = context.fixedRecordSize;
    return putDetailPattern(out, row.detail, context, nullptr, (bytes + size - 1) / size, false);
  }
  const int64_t counted = std::min<int64_t>(context.limit, context.recordsStart + kChunkReadLength);
  int64_t count = 0;
  int64_t at = context.recordsStart;
  FieldHit ignored;
  while (at < counted) {
    const FieldsWalked walked =
        walkFields(context, context.recordRow, context.rows.count, at, -1, &ignored);
    if (walked.failed) return;
    at = walked.end;
    ++count;
  }
  putDetailPattern(out, row.detail, context, nullptr, count, at < context.limit);
}

static void putFieldDetails(ChunkText* out, const Chunk& chunk) {
  FieldContext context;
  if (chunk.problems & kChunkHeaderCut || !readFieldHead(chunk, &context)) return;
  for (int index = 0; index < context.recordRow; ++index) {
    const ChunkField& row = context.rows.first[index];
    if (!row.detail || context.headAt[index] < 0) continue;
    // A number the chunk cuts short tells nothing; a name tells what it holds.
    const bool whole = context.headAt[index] + context.headSize[index] <= context.limit;
    if (!whole && row.type != kFieldS0) continue;
    const FieldHit hit{&row, context.headAt[index], context.headSize[index], -1, -1, 0};
    putDetailPattern(out, row.detail, context, &hit, 0, false);
  }
  if (context.recordRow < context.rows.count && context.rows.first[context.recordRow].detail)
    putRecordCount(out, context);
}

// The detail in at most limit characters where it can be: a name too long
// keeps as many of its first bytes as fit, whole, and ends in "...".
static void putDetailWithin(ChunkText* out, const Chunk& chunk, int limit) {
  if (chunk.detailLength == 0) return;
  const char* open = chunk.detailQuoted ? " \"" : " ";
  const char* close = chunk.detailQuoted ? "\"" : "";
  char bytes[4 * kChunkDetailLength + 1];
  const int length = writeIdText(chunk.detail, chunk.detailLength, bytes);
  const int frame = static_cast<int>(std::strlen(open) + std::strlen(close));
  const int cutMark = 3;  // "..."
  bool cut = chunk.detailCut;
  int kept = length;
  if (frame + length + (cut ? cutMark : 0) > limit) {
    cut = true;
    kept = 0;
    while (kept < length) {
      const int piece = bytes[kept] != '\\' ? 1 : bytes[kept + 1] == 'x' ? 4 : 2;
      if (frame + kept + piece + cutMark > limit) break;
      kept += piece;
    }
  }
  putChunkText(out, open);
  put(out, bytes, kept);
  if (cut) putChunkText(out, "...");
  putChunkText(out, close);
}

void putChunkDetail(ChunkText* out, const Chunk& chunk) {
  putDetailWithin(out, chunk, std::numeric_limits<int>::max());
  putFieldDetails(out, chunk);
}

static void putProblem(ChunkText* out, const Chunk& chunk, int problem) {
  switch (problem) {
    case kChunkHeaderCut:
      return putChunkText(out, "header cut short by the end of the file");
    case kChunkSizeUnknown:
      return putChunkText(out, "size 0xFFFFFFFF");
    case kChunkPastParent:
      return putChunkText(out, "runs past its parent");
    case kChunkPastEnd:
      return putChunkText(out, "runs past the end of the file");
    case kChunkPadMissing:
      return putChunkText(out, "pad byte missing");
    case kChunkCrcMismatch:
      return putChunkText(out, "CRC mismatch");
    case kChunkLengthNotFour:
      return putChunkText(out, "length not a multiple of 4");
    case kChunkLengthNotFile:
      return putChunkText(out, "length is not the file's size");
    case kChunkTooDeep:
      putChunkText(out, "nested deeper than ");
      return putChunkNumber(out, kMaxChunkDepth);
    case kChunkLeftoverInside:
      putChunkNumber(out, chunk.leftoverInside);
      return putChunkText(out, " bytes left over inside");
    case kChunkLeftoverAfter:
      putChunkNumber(out, chunk.leftoverAfter);
      return putChunkText(out, " bytes left over after it");
  }
}

void putChunkProblems(ChunkText* out, const Chunk& chunk) {
  const char* separator = " ! ";
  for (int problem = 1; problem <= chunk.problems; problem <<= 1) {
    if (!(chunk.problems & problem)) continue;
    putChunkText(out, separator);
    putProblem(out, chunk, problem);
    separator = ", ";
  }
}

void putChunkTreeLine(ChunkText* out, const Chunk& chunk, int depth) {
  for (int level = 0; level < depth; ++level) putChunkText(out, "  ");
  putChunkNumber(out, chunk.header);
  putChunkText(out, " ");
  putChunkBytes(out, chunk.id, chunk.idLength);
  putChunkText(out, " ");
  if (chunk.problems & kChunkHeaderCut)
    putChunkText(out, "?");
  else
    putChunkNumber(out, chunk.sizeField);
  putChunkDetail(out, chunk);
  putChunkProblems(out, chunk);
}

constexpr int kWholeItem = std::numeric_limits<int>::max();

// A chunk of the path, its name shortened to keep within limit where it can.
static void putPathItem(ChunkText* out, int level, int limit) {
  const Chunk& chunk = viewer.chunkReader.path[level].chunk;
  const int start = out->length;
  putChunkBytes(out, chunk.id, chunk.idLength);
  putDetailWithin(out, chunk, limit - (out->length - start));
  putFieldDetails(out, chunk);
}

static int pathItemLength(int level, int limit = kWholeItem) {
  // An ID, a name, and the details of fields, with a name as long again.
  char item[4 * (sizeof(Chunk::id) + 2 * kChunkDetailLength) + 64];
  ChunkText out{item, sizeof item, 0};
  putPathItem(&out, level, limit);
  return out.length;
}

// How much shorter a level's item can be made: its name down to "...".
static int shortenable(int level) {
  return std::max(0, pathItemLength(level) - pathItemLength(level, 0));
}

static void putElided(ChunkText* out, int levels) {
  putChunkText(out, "(");
  putChunkNumber(out, levels);
  putChunkText(out, " more)");
}

static int elidedLength(int levels) {
  char text[24];
  ChunkText out{text, sizeof text, 0};
  putElided(&out, levels);
  return out.length;
}

// A count in groups of three digits, as a person reads a large one.
static void putGroupedCount(ChunkText* out, int64_t count) {
  char digits[24];
  ChunkText plain{digits, sizeof digits, 0};
  putChunkNumber(&plain, count);
  for (int at = 0; at < plain.length; ++at) {
    if (at > 0 && (plain.length - at) % 3 == 0) putChunkText(out, ",");
    put(out, digits + at, 1);
  }
}

// Where the position lies in the innermost chunk, and what is wrong there.
static void putPlace(ChunkText* out, const ChunkSpot& spot) {
  putChunkText(out, "  ");
  if (spot.offsetInData >= 0) putChunkText(out, "+");
  putChunkNumber(out, spot.offsetInData);
  putChunkText(out, " of ");
  putChunkNumber(out, spot.dataSize);
  if (spot.leftoverHere > 0) {
    putChunkText(out, " ! in ");
    putChunkNumber(out, spot.leftoverHere);
    putChunkText(out, " bytes left over");
  } else {
    putChunkProblems(out, innermostChunk(spot));
  }
  if (spot.checkedSoFar >= 0) {
    putChunkText(out, innermostChunk(spot).problems || spot.leftoverHere > 0 ? ", " : " ! ");
    putChunkText(out, "CRC checked over ");
    putGroupedCount(out, spot.checkedSoFar);
    putChunkText(out, " bytes so far");
  }
}

// The levels after the outermost that are shown: all of them when the line
// fits, else the innermost ones that fit after "(N more)".
static int firstShownLevel(const ChunkSpot& spot, int room) {
  int length = pathItemLength(0);
  for (int level = 1; level < spot.depth; ++level) length += 3 + pathItemLength(level);
  if (length <= room) return 1;
  const int elision = 3 + 9;  // " > (NN more)"
  length = pathItemLength(0) + elision;
  int first = spot.depth;
  while (first > 1 && length + 3 + pathItemLength(first - 1) <= room)
    length += 3 + pathItemLength(--first);
  return first;
}

// How far a walk that ran out of headers got, in place of the chunks below.
static void putWalkSoFar(ChunkText* out, const ChunkSpot& spot) {
  if (spot.depth > 0) putChunkText(out, " > ");
  putChunkText(out, "... chunk ");
  putGroupedCount(out, spot.chunksWalked);
  putChunkText(out, " of this level so far");
}

void formatChunkSpot(const ChunkSpot& spot, char* text, int capacity) {
  ChunkText out{text, capacity, 0};
  text[0] = '\0';
  if (spot.walkUnfinished && spot.depth == 0) return putWalkSoFar(&out, spot);
  if (spot.depth == 0) return;
  char place[256];
  ChunkText placeOut{place, sizeof place, 0};
  if (spot.walkUnfinished)
    putWalkSoFar(&placeOut, spot);
  else
    putPlace(&placeOut, spot);
  // A deep path gives up its middle levels, and then a long innermost name
  // its end, then the outermost's, rather than the place its line ends with.
  const int room = capacity - 1 - placeOut.length;
  int first = firstShownLevel(spot, room);
  if (first == spot.depth && spot.depth > 1) first = spot.depth - 1;
  const int innermost = spot.depth - 1;
  int over = pathItemLength(0) - room + (first > 1 ? 3 + elidedLength(first - 1) : 0);
  for (int level = first; level < spot.depth; ++level) over += 3 + pathItemLength(level);
  int innermostLimit = pathItemLength(innermost);
  if (over > 0 && innermost > 0) {
    const int cut = std::min(over, shortenable(innermost));
    innermostLimit -= cut;
    over -= cut;
  }
  const int outermostLimit = pathItemLength(0) - (over > 0 ? std::min(over, shortenable(0)) : 0);
  putPathItem(&out, 0, outermostLimit);
  if (first > 1) {
    putChunkText(&out, " > ");
    putElided(&out, first - 1);
  }
  for (int level = first; level < spot.depth; ++level) {
    putChunkText(&out, " > ");
    putPathItem(&out, level, level == innermost ? innermostLimit : kWholeItem);
  }
  putChunkText(&out, place);
}
